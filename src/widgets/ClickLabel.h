#pragma once

#include <QLabel>

namespace tvx {

// A label that reports presses, releases and clicks: the scale label of the camera window and
// the transparent hot spots over its target dial and the preview popup's words, which also light
// up while the pointer is on them.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);

signals:
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);
    void clicked();
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace tvx
