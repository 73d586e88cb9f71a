#pragma once

#include "PictureBox.h"

#include <QPoint>
#include <QRegion>

namespace tvx {

// A picture that cuts its parent window to the picture's shape and lets the user drag the window
// by any opaque part of it. The colour of the picture's bottom-left pixel is the see-through
// colour. Several shapes on one parent each own their part of the parent's mask.
class TImageShape : public PictureBox {
    Q_OBJECT
public:
    // Marks the first shape of the process: the first one replaces its parent's mask outright,
    // every later one edits only its own part.
    static constexpr const char* ShapedFlagVariable = "TVX_IMAGE_SHAPE";

    explicit TImageShape(QWidget* parent = nullptr);

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    bool Movable() const { return m_movable; }
    void SetMovable(bool on) { m_movable = on; }

    // This control's part of its parent's mask, in the parent's coordinates.
    const QRegion& part() const { return m_part; }

protected:
    void pictureChanged() override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyShape();

    bool m_autoSize = false;
    bool m_movable = true;
    bool m_dragging = false;
    bool m_shaping = false; // resizing from inside applyShape must not start it again
    QPoint m_lastPointer;
    QRegion m_part;
};

} // namespace tvx
