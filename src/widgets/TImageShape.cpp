/*
 * Cuts the parent widget's mask to the part of this picture that regionOutside leaves when given
 * the picture's bottom-left colour, and lets the user drag the top-level window with the mouse.
 * applyShape does all the shaping and runs after every picture change, AutoSize change, resize and
 * move. A process-wide environment variable decides whether a call replaces the parent's mask or
 * only swaps this control's old part (m_part) for the new one. The press, move and release
 * handlers share the dragging flag and the last global pointer position.
 */
#include "TImageShape.h"

#include "PicturePlacement.h"
#include "appshell/ExceptionEdge.h"

#include <QMouseEvent>
#include <QPainter>

namespace tvx {

TImageShape::TImageShape(QWidget* parent) : PictureBox(parent) {
    resize(105, 105);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TImageShape::SetAutoSize(bool on) {
    m_autoSize = on;
    applyShape();
}

void TImageShape::pictureChanged() {
    PictureBox::pictureChanged();
    applyShape();
}

void TImageShape::resizeEvent(QResizeEvent* event) {
    guarded([&] {
        PictureBox::resizeEvent(event);
        applyShape();
    });
}

void TImageShape::moveEvent(QMoveEvent* event) {
    guarded([&] {
        PictureBox::moveEvent(event);
        applyShape();
    });
}

void TImageShape::applyShape() {
    // The resize below re-enters through resizeEvent; the flag makes that nested call return at
    // once, and this outer call then carries on with the new size.
    if (m_shaping) return;
    m_shaping = true;
    const QImage& picture = Picture();
    if (m_autoSize && !picture.isNull()) resize(picture.size());
    m_shaping = false;

    QWidget* parent = parentWidget();
    if (!parent) return;

    // The picture stretched into the client area exactly as it is painted, but with plain pixel
    // repetition so the see-through colour stays exact; outside the placement nothing shows.
    QImage client(size(), QImage::Format_ARGB32);
    client.fill(Qt::transparent);
    if (!picture.isNull()) {
        QPainter painter(&client);
        painter.drawImage(placement(), picture);
    }
    // Translating by pos() puts the shape in parent coordinates, the same ones the parent's mask
    // and m_part use.
    const QRegion shape = regionOutside(client, bottomLeftColour(picture)).translated(pos());

    QRegion region;
    // Once set, the variable stays for the rest of the process, so later calls on any parent take
    // the else branch.
    if (qgetenv(ShapedFlagVariable) != "set") {
        region = shape;
        qputenv(ShapedFlagVariable, "set");
    } else {
        // Removes this control's previous part and adds its new one, so parts that other shapes
        // added stay in the mask.
        region = parent->mask().subtracted(m_part).united(shape);
    }
    m_part = shape;
    parent->setMask(region);
}

void TImageShape::mousePressEvent(QMouseEvent* event) {
    guarded([&] {
        m_dragging = true;
        m_lastPointer = event->globalPosition().toPoint();
    });
}

void TImageShape::mouseMoveEvent(QMouseEvent* event) {
    guarded([&] {
        if (!m_dragging || !m_movable) return;
        const QPoint pointer = event->globalPosition().toPoint();
        QWidget* target = window();
        // Global positions keep the delta right even though the widget moves under the pointer.
        target->move(target->pos() + pointer - m_lastPointer);
        m_lastPointer = pointer;
    });
}

void TImageShape::mouseReleaseEvent(QMouseEvent*) {
    guarded([&] { m_dragging = false; });
}

} // namespace tvx
