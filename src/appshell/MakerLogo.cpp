/*
 * Paints the logo on a transparent 33 x 33 pixmap: an antialiased filled circle with a bold white
 * letter centred on it.
 */
#include "MakerLogo.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace tvx {

QPixmap MakerLogo() {
    QPixmap logo(33, 33);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 64, 160));
    // The half-pixel offset with a 32-pixel diameter keeps the circle inside the bitmap.
    painter.drawEllipse(QRectF(0.5, 0.5, 32, 32));
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("X"));
    return logo;
}

} // namespace tvx
