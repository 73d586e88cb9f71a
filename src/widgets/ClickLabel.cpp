/*
 * Turns mouse and hover events into the label's signals, emitting each one inside guarded. Enter
 * and leave run the base handler first.
 */
#include "ClickLabel.h"

#include "appshell/ExceptionEdge.h"

#include <QMouseEvent>

namespace tvx {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    guarded([&] { emit pressed(event->button()); });
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    guarded([&] {
        emit released(event->button());
        // A click needs the left button released inside the label, so dragging off before
        // releasing gives no click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
    });
}

void ClickLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    guarded([&] { emit entered(); });
}

void ClickLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    guarded([&] { emit left(); });
}

} // namespace tvx
