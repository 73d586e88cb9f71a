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
    m_fitted = QImage();
    update();
}

const QImage& PictureBox::fittedPicture(const QSize& size) {
    if (m_drawn.size() == size) return m_drawn;
    // A painter's smooth transform samples only the four nearest pixels, so a desktop photo shrunk
    // to the camera's small screen loses whole rows and columns and its text turns to noise. A
    // smooth scale averages every source pixel; it is made once per picture and size.
    if (m_fitted.size() != size)
        m_fitted = m_drawn.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_fitted;
}

void PictureBox::paintEvent(QPaintEvent*) {
    guarded([&] {
        if (m_drawn.isNull()) return;
        const QRect target = placement();
        if (target.isEmpty()) return;
        QPainter painter(this);
        painter.drawImage(target.topLeft(), fittedPicture(target.size()));
    });
}

} // namespace tvx
