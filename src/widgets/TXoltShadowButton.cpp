/*
 * Shows a glyph over a soft shadow that is built from the glyph's own alpha. buildShadow keys out
 * the transparent colour, scales the alpha into a mask two pixels in from the border, box-blurs
 * the mask and blends from the shadow colour into the background colour. It then reshapes the
 * widget and repaints. Setters that change any of those inputs rebuild the shadow; position and
 * shape setters only move the glyph offset or reshape. The paint handler draws the shadow and then
 * the glyph at its offset, or only the glyph at (2, 2) while pressed.
 */
#include "TXoltShadowButton.h"

#include "PicturePlacement.h"
#include "appshell/ExceptionEdge.h"
#include "appshell/MakerAddresses.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace tvx {

TXoltShadowButton::TXoltShadowButton(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    // 4 x 4 is the size for an empty glyph, which is the glyph's size plus 4 each way.
    resize(4, 4);
    buildShadow();
}

void TXoltShadowButton::SetBitmap(const QImage& glyph) {
    m_glyph = glyph;
    resize(glyph.width() + 4, glyph.height() + 4);
    buildShadow();
}

void TXoltShadowButton::SetAlpha(int alpha) {
    // Out-of-range values are clamped; for example, 300 becomes 255.
    m_alpha = std::clamp(alpha, 0, 255);
    buildShadow();
}

void TXoltShadowButton::SetTransparentColor(QColor colour) {
    m_transparentColor = colour;
    buildShadow();
}

void TXoltShadowButton::SetTransparentMode(TTransparentMode mode) {
    m_transparentMode = mode;
    buildShadow();
}

void TXoltShadowButton::SetShadowColor(QColor colour) {
    m_shadowColor = colour;
    buildShadow();
}

void TXoltShadowButton::SetShadowPosition(TShadowPosition position) {
    m_shadowPosition = position;
    using P = TShadowPosition;
    auto near = [position](P a, P b, P c) {
        return position == a || position == b || position == c;
    };
    // The glyph moves away from the side the shadow should show on.
    const int x = near(P::spLeft, P::spTopLeft, P::spBottomLeft)      ? 4
                  : near(P::spRight, P::spTopRight, P::spBottomRight) ? 0
                                                                      : 2;
    const int y = near(P::spTop, P::spTopLeft, P::spTopRight)            ? 4
                  : near(P::spBottom, P::spBottomLeft, P::spBottomRight) ? 0
                                                                         : 2;
    m_offset = QPoint(x, y);
    applyShape();
    update();
}

void TXoltShadowButton::SetButtonShape(TButtonShape shape) {
    m_buttonShape = shape;
    applyShape();
    update();
}

void TXoltShadowButton::SetColor(QColor colour) {
    m_color = colour;
    buildShadow();
}

QString TXoltShadowButton::Homepage() const {
    return MakerHomepage();
}

QColor TXoltShadowButton::background() const {
    if (m_color.isValid() && m_color.rgb() != qRgb(0, 0, 0)) return m_color;
    return palette().color(QPalette::Window);
}

void TXoltShadowButton::buildShadow() {
    // tmAuto keys on the colour of the glyph's bottom-left pixel.
    const QColor key = m_transparentMode == TTransparentMode::tmAuto ? bottomLeftColour(m_glyph)
                                                                     : m_transparentColor;
    m_keyedGlyph = keyedOut(m_glyph, key);
    const int w = m_glyph.width();
    const int h = m_glyph.height();
    const int mw = w + 4;
    const int mh = h + 4;

    // Alpha under every glyph pixel that shows, two pixels in from the border.
    std::vector<int> mask(std::size_t(mw) * std::size_t(mh), 0);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(m_keyedGlyph.constScanLine(y));
        // Glyph pixel (x, y) lands at (x + 2, y + 2). Its value is m_alpha scaled by the pixel's
        // alpha, so an opaque pixel at the default alpha 100 gives 100.
        int* out = mask.data() + std::size_t(y + 2) * std::size_t(mw) + 2;
        for (int x = 0; x < w; ++x)
            out[x] = m_alpha * qAlpha(line[x]) / 255;
    }
    // 3 x 3 box blur; the outermost ring stays 0.
    std::vector<int> blurred(mask.size(), 0);
    // The loops skip the outer ring, so the blur spreads at most one pixel into the two-pixel
    // margin. A lone 100 becomes 11 in each of its nine cells.
    for (int y = 1; y < mh - 1; ++y) {
        const int* above = mask.data() + std::size_t(y - 1) * std::size_t(mw);
        const int* here = above + mw;
        const int* below = here + mw;
        int* out = blurred.data() + std::size_t(y) * std::size_t(mw);
        for (int x = 1; x < mw - 1; ++x) {
            const int sum = above[x - 1] + above[x] + above[x + 1] + here[x - 1] + here[x] +
                            here[x + 1] + below[x - 1] + below[x] + below[x + 1];
            out[x] = sum / 9;
        }
    }

    const QColor bg = background();
    const int sr = m_shadowColor.red(), sg = m_shadowColor.green(), sb = m_shadowColor.blue();
    const int br = bg.red(), bgg = bg.green(), bb = bg.blue();
    m_shadow = QImage(mw, mh, QImage::Format_RGB32);
    for (int y = 0; y < mh; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_shadow.scanLine(y));
        const int* a = blurred.data() + std::size_t(y) * std::size_t(mw);
        for (int x = 0; x < mw; ++x) {
            const int v = a[x];
            // A v of 0 gives exactly the background and a v of 255 gives exactly the shadow
            // colour. For example, a black shadow on white with v 100 gives 155 in each channel.
            line[x] = qRgb((sr * v + br * (255 - v)) / 255, (sg * v + bgg * (255 - v)) / 255,
                           (sb * v + bb * (255 - v)) / 255);
        }
    }
    // The remembered background feeds changeEvent's comparison and is the colour that applyShape
    // gives to regionOutside.
    m_builtFor = bg;
    applyShape();
    update();
}

void TXoltShadowButton::applyShape() {
    if (m_buttonShape == TButtonShape::bsRectangle) {
        clearMask();
        return;
    }
    QImage face = m_shadow;
    {
        QPainter painter(&face);
        painter.drawImage(m_offset, m_keyedGlyph);
    }
    // The face is composited as paintEvent draws it when not pressed, so the region is taken from
    // what is actually shown.
    const QRegion region = regionOutside(face, m_builtFor);
    // An empty mask would mean "no mask at all": a region outside the control hides it instead.
    setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

void TXoltShadowButton::changeEvent(QEvent* event) {
    guarded([&] {
        QWidget::changeEvent(event);
        // A palette change rebuilds the shadow only when the effective background actually
        // differs.
        if (event->type() == QEvent::PaletteChange && background() != m_builtFor) buildShadow();
    });
}

void TXoltShadowButton::paintEvent(QPaintEvent*) {
    guarded([&] {
        QPainter painter(this);
        if (m_pressed) {
            painter.drawImage(2, 2, m_keyedGlyph);
            return;
        }
        painter.drawImage(0, 0, m_shadow);
        painter.drawImage(m_offset, m_keyedGlyph);
    });
}

void TXoltShadowButton::mousePressEvent(QMouseEvent* event) {
    guarded([&] {
        m_pressed = true;
        // repaint paints at once, so the pressed face is on screen before the TMouseDown handlers
        // run.
        repaint();
        emit TMouseDown(event->button());
    });
}

void TXoltShadowButton::mouseReleaseEvent(QMouseEvent* event) {
    guarded([&] {
        m_pressed = false;
        repaint();
        emit TMouseUp(event->button());
        // Clicked fires only for a left-button release inside the control; a release anywhere else
        // still emits TMouseUp.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
    });
}

} // namespace tvx
