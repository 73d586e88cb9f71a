/*
 * Implements a bitmap button whose picture is rebuilt in redraw on every state change. redraw lays
 * the bitmaps over a canvas filled with the transparent colour, keys that colour out for painting,
 * and reshapes the widget with a mask whenever the look changes. Group behaviour runs through
 * announce, which tells each sibling button the sender's group, so that matching ones go up and
 * adopt its AllowAllUp. Default and Cancel add window-wide Enter and Esc shortcuts that call
 * Click.
 */
#include "TImageButton.h"

#include "PicturePlacement.h"
#include "appshell/ExceptionEdge.h"
#include "appshell/MakerAddresses.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

namespace tvx {

TImageButton::TImageButton(QWidget* parent) : QWidget(parent) {
    // WA_NoSystemBackground stops Qt from filling the background, so the masked, keyed picture
    // alone shows.
    resize(35, 35);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TImageButton::SetDownBitmap(const QImage& bitmap) {
    m_down = bitmap;
    redraw();
}

void TImageButton::SetUpBitmap(const QImage& bitmap) {
    m_up = bitmap;
    redraw();
}

void TImageButton::SetNoneBitmap(const QImage& bitmap) {
    m_none = bitmap;
    redraw();
}

void TImageButton::SetOverBitmap(const QImage& bitmap) {
    m_over = bitmap;
    redraw();
}

void TImageButton::SetDisabledBitmap(const QImage& bitmap) {
    m_disabled = bitmap;
    redraw();
}

void TImageButton::SetFocusedBitmap(const QImage& bitmap) {
    m_focused = bitmap;
    redraw();
}

void TImageButton::SetGroupIndex(int index) {
    m_groupIndex = index;
    // Group 0 means no group, and an ungrouped button cannot stay down.
    if (index == 0 && m_isDown) {
        m_isDown = false;
        m_look = Look::None;
    }
    // 10 matches no Look value (0 to 3), which forces the next redraw to recompute the mask.
    m_regionLook = 10;
    announce();
    redraw();
}

void TImageButton::SetDown(bool down) {
    if (m_groupIndex == 0) down = false;
    if (down == m_isDown) return;
    // A down button comes up only when AllowAllUp allows it; otherwise it stays down until a group
    // sibling goes down and buttonPressed lifts it directly.
    if (m_isDown && !m_allowAllUp) return;
    m_isDown = down;
    m_look = down ? Look::Down : Look::None;
    // Announcing after the change lets another down button of the same group go up.
    announce();
    redraw();
}

void TImageButton::SetAllowAllUp(bool allow) {
    m_allowAllUp = allow;
    announce();
}

void TImageButton::SetTransparentMode(TTransparentMode mode) {
    m_transparentMode = mode;
    redraw();
}

void TImageButton::SetTransparentColor(QColor colour) {
    m_transparentColor = colour;
    m_transparentMode = TTransparentMode::tmFixed;
    redraw();
}

void TImageButton::SetCancel(bool on) {
    m_cancel = on;
    updateShortcuts();
}

void TImageButton::SetDefault(bool on) {
    m_default = on;
    updateShortcuts();
}

QString TImageButton::Homepage() const {
    return MakerHomepage();
}

void TImageButton::updateShortcuts() {
    // Enter and Esc reach a default or cancel button from anywhere in its window.
    auto bind = [this](QPointer<QShortcut>& shortcut, bool wanted, Qt::Key key, bool& flag) {
        if (wanted && !shortcut) {
            shortcut =
                new QShortcut(QKeySequence(key), window(), nullptr, nullptr, Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, guard([this, &flag] {
                        if (flag && canTakeFocus()) Click();
                    }));
        } else if (!wanted && shortcut) {
            delete shortcut.data();
        }
    };
    bind(m_enterShortcut, m_default, Qt::Key_Return, m_default);
    bind(m_escapeShortcut, m_cancel, Qt::Key_Escape, m_cancel);
}

bool TImageButton::canTakeFocus() const {
    return isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus;
}

void TImageButton::Click() {
    // A non-zero ModalResult closes an enclosing QDialog with that result; outside a dialog it is
    // ignored.
    if (m_modalResult != 0) {
        if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->done(m_modalResult);
    }
    if (m_groupIndex != 0) {
        // In a group a click toggles when AllowAllUp is true and otherwise asks for down, which
        // SetDown ignores when the button is already down.
        SetDown(m_allowAllUp ? !m_isDown : true);
    } else {
        // An ungrouped button falls back to the rest look after the press look.
        m_look = Look::None;
    }
    if (canTakeFocus()) setFocus(Qt::OtherFocusReason);
    redraw();
    emit clicked();
}

void TImageButton::setLook(Look look) {
    m_look = look;
    redraw();
}

void TImageButton::announce() {
    QWidget* parent = parentWidget();
    if (!parent) return;
    // The list includes this button; buttonPressed returns early for its own sender.
    for (auto* other : parent->findChildren<TImageButton*>(Qt::FindDirectChildrenOnly))
        other->buttonPressed(m_groupIndex, this);
}

void TImageButton::buttonPressed(int groupIndex, TImageButton* sender) {
    if (sender == this || groupIndex == 0 || groupIndex != m_groupIndex) return;
    // Only a sender that is down lifts the others; a sender going up leaves them as they are.
    if (sender->Down() && m_isDown) {
        m_isDown = false;
        m_look = Look::None;
        redraw();
    }
    m_allowAllUp = sender->AllowAllUp();
}

void TImageButton::redraw() {
    QColor key = m_transparentColor;
    // In automatic mode the key is the bottom-left pixel of NoneBitmap, or of UpBitmap when
    // NoneBitmap is empty.
    if (m_transparentMode == TTransparentMode::tmAuto)
        key = bottomLeftColour(m_none.isNull() ? m_up : m_none);

    QImage picture(size(), QImage::Format_ARGB32);
    // Areas no bitmap covers keep the key colour and are keyed out; with no valid key, for example
    // fixed mode without a colour, the canvas starts transparent.
    picture.fill(key.isValid() ? key : QColor(Qt::transparent));
    {
        QPainter painter(&picture);
        painter.drawImage(0, 0, m_none);
        const QImage* lookBitmap = &m_up;
        if (m_look == Look::Over && !m_over.isNull()) lookBitmap = &m_over;
        if (m_look == Look::Down && !m_down.isNull()) lookBitmap = &m_down;
        painter.drawImage(0, 0, *lookBitmap);
        // The overlays are keyed out first, so their key-coloured pixels let the layers beneath
        // show through.
        if (!isEnabled() && !m_disabled.isNull())
            painter.drawImage(0, 0, keyedOut(m_disabled, key));
        if (hasFocus() && !m_focused.isNull()) painter.drawImage(0, 0, keyedOut(m_focused, key));
    }
    m_composed = picture;
    // The mask is recomputed only when the look differs from the one it was made for, or when an
    // event has reset m_regionLook to 10.
    if (int(m_look) != m_regionLook) {
        setMask(regionOutside(m_composed, key));
        m_regionLook = int(m_look);
    }
    m_shown = keyedOut(picture, key);
    update();
}

void TImageButton::paintEvent(QPaintEvent*) {
    guarded([&] {
        QPainter painter(this);
        painter.drawImage(0, 0, m_shown);
    });
}

void TImageButton::resizeEvent(QResizeEvent* event) {
    guarded([&] {
        QWidget::resizeEvent(event);
        m_regionLook = 10;
        redraw();
    });
}

void TImageButton::enterEvent(QEnterEvent*) {
    guarded([&] {
        m_inside = true;
        // A button that is down keeps its down look while the pointer is over it.
        setLook(m_isDown ? Look::Down : Look::Over);
        emit mouseEntered();
    });
}

void TImageButton::leaveEvent(QEvent*) {
    guarded([&] {
        m_inside = false;
        setLook(m_isDown ? Look::Down : Look::None);
        emit mouseLeft();
    });
}

void TImageButton::mousePressEvent(QMouseEvent*) {
    guarded([&] { setLook(Look::Down); });
}

void TImageButton::mouseReleaseEvent(QMouseEvent* event) {
    guarded([&] {
        // A release outside the rectangle does not click; the over look also needs the pointer to
        // still be inside.
        const bool inside = rect().contains(event->position().toPoint());
        if (!m_isDown) setLook(inside && m_inside ? Look::Over : Look::None);
        if (event->button() == Qt::LeftButton && inside) Click();
    });
}

void TImageButton::keyPressEvent(QKeyEvent* event) {
    guarded([&] {
        switch (event->key()) {
        case Qt::Key_Space:
            // Auto-repeats are ignored, so holding Space shows the press once, and the click comes
            // on the release.
            if (!event->isAutoRepeat()) setLook(Look::Down);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Click();
            break;
        default:
            QWidget::keyPressEvent(event);
        }
    });
}

void TImageButton::keyReleaseEvent(QKeyEvent* event) {
    guarded([&] {
        if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
            Click();
            return;
        }
        QWidget::keyReleaseEvent(event);
    });
}

void TImageButton::focusInEvent(QFocusEvent* event) {
    guarded([&] {
        QWidget::focusInEvent(event);
        m_regionLook = 10;
        redraw();
    });
}

void TImageButton::focusOutEvent(QFocusEvent* event) {
    guarded([&] {
        QWidget::focusOutEvent(event);
        m_regionLook = 10;
        redraw();
    });
}

void TImageButton::changeEvent(QEvent* event) {
    guarded([&] {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::EnabledChange) {
            m_regionLook = 10;
            redraw();
        }
    });
}

} // namespace tvx
