#pragma once

#include "TImageButton.h"

#include <QColor>
#include <QImage>
#include <QWidget>

namespace tvx {

enum class TShadowPosition {
    spLeft,
    spRight,
    spTop,
    spBottom,
    spTopLeft,
    spTopRight,
    spBottomLeft,
    spBottomRight,
    spCenter
};
enum class TButtonShape { bsRectangle, bsImage };

// A glyph with a soft shadow computed from its own outline: the glyph's opaque pixels, blurred
// by a 3 x 3 box and blended from ShadowColor into the background. Shaped to glyph and shadow.
// The control takes the shadow picture's size (glyph + 4 each way).
class TXoltShadowButton : public QWidget {
    Q_OBJECT
public:
    explicit TXoltShadowButton(QWidget* parent = nullptr);

    const QImage& Bitmap() const { return m_glyph; }
    void SetBitmap(const QImage& glyph);
    int Alpha() const { return m_alpha; }
    void SetAlpha(int alpha);
    QColor TransparentColor() const { return m_transparentColor; }
    void SetTransparentColor(QColor colour);
    TTransparentMode TransparentMode() const { return m_transparentMode; }
    void SetTransparentMode(TTransparentMode mode);
    QColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(QColor colour);
    TShadowPosition ShadowPosition() const { return m_shadowPosition; }
    void SetShadowPosition(TShadowPosition position);
    TButtonShape ButtonShape() const { return m_buttonShape; }
    void SetButtonShape(TButtonShape shape);
    // The colour the shadow fades into. Invalid (the default) or black means "whatever the
    // control's own background is": its palette's window colour.
    QColor Color() const { return m_color; }
    void SetColor(QColor colour);
    QString Homepage() const;

    const QImage& shadow() const { return m_shadow; }
    QPoint glyphOffset() const { return m_offset; }
    bool pressed() const { return m_pressed; }

signals:
    void TMouseDown(Qt::MouseButton button);
    void TMouseUp(Qt::MouseButton button);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildShadow();
    void applyShape();
    QColor background() const;

    QImage m_glyph;
    QImage m_keyedGlyph;
    int m_alpha = 100;
    QColor m_transparentColor = Qt::white;
    TTransparentMode m_transparentMode = TTransparentMode::tmAuto;
    QColor m_shadowColor = Qt::black;
    TShadowPosition m_shadowPosition = TShadowPosition::spBottomRight;
    TButtonShape m_buttonShape = TButtonShape::bsImage;
    QColor m_color;
    QImage m_shadow;
    QPoint m_offset{2, 2};
    QColor m_builtFor; // the background the shadow was last blended into
    bool m_pressed = false;
};

} // namespace tvx
