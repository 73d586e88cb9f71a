#include "PictureBox.h"

#include "PicturePlacement.h"
#include "appshell/ExceptionEdge.h"

#include <QPainter>

namespace tvx {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::SetPicture(const QImage& picture) {
    m_picture = picture;
    pictureChanged();
}

void PictureBox::SetCenter(bool on) {
    m_center = on;
    pictureChanged();
}

void PictureBox::SetStretch(bool on) {
    m_stretch = on;
    pictureChanged();
}

void PictureBox::SetProportional(bool on) {
    m_proportional = on;
    pictureChanged();
}

void PictureBox::SetTransparent(bool on) {
    m_transparent = on;
    pictureChanged();
}

QRect PictureBox::placement() const {
    return placePicture(m_picture.size(), size(), m_stretch, m_proportional, m_center);
}

void PictureBox::pictureChanged() {
    m_drawn = m_transparent ? keyedOut(m_picture, bottomLeftColour(m_picture)) : m_picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    guarded([&] {
        if (m_drawn.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(placement(), m_drawn);
    });
}

} // namespace tvx
