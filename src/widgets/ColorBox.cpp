/*
 * Fills a combo box with the standard named colours, each item carrying its 0x00BBGGRR value as
 * item data, and selects or reads items by that value.
 */
#include "widgets/ColorBox.h"

#include "core/image/NamedColors.h"

#include <QPainter>
#include <QPixmap>

namespace tvx {

namespace {

QColor qtColor(std::int32_t bgr) {
    // Unpacks 0x00BBGGRR: 0x0000FF gives red (255, 0, 0) and 0xFF0000 gives blue.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

QIcon ColorBox::swatch(std::int32_t bgr) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(qtColor(bgr));
    painter.drawRect(1, 1, 13, 13);
    return QIcon(picture);
}

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent) {
    for (const NamedColor& color : StandardColors)
        addItem(swatch(color.value), QString::fromLatin1(color.name), int(color.value));
}

void ColorBox::setSelected(std::int32_t color) {
    // findData returns -1 for a colour not in the list, and index -1 clears the selection.
    setCurrentIndex(findData(int(color)));
}

std::int32_t ColorBox::selected() const {
    const QVariant value = currentData();
    return value.isValid() ? std::int32_t(value.toInt()) : 0;
}

} // namespace tvx
