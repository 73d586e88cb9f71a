#include "PictureArea.h"

#include "appshell/ExceptionEdge.h"

#include <QPainter>

namespace tvx {

PictureArea::PictureArea(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted from the picture: nothing to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureArea::present(QImage picture) {
    m_picture = std::move(picture);
    update();
}

void PictureArea::paintEvent(QPaintEvent*) {
    guarded([&] {
        QPainter painter(this);
        if (m_picture.isNull())
            painter.fillRect(rect(), palette().window());
        else
            painter.drawImage(0, 0, m_picture);
    });
}

} // namespace tvx
