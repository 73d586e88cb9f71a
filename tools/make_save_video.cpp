// Draws the saving animation that the files manager plays while it exports (resource 2001 of type
// "BOA"): a document travels from the left through three turning gears and leaves on the right,
// over a pure green background that the player leaves out. 400 x 84 pixels, 43 frames of 100 ms,
// title "Xolt Save Video".
//
//     build/tools/make_save_video assets/boa/save_video.boa
//
// The output is checked in; the drawing is deterministic, so running it again gives the same file.

#include "core/image/Bitmap.h"
#include "core/Error.h"
#include "core/io/FileStream.h"
#include "core/formats/TBOA.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <exception>
#include <numbers>

namespace {

constexpr int Width = 400;
constexpr int Height = 84;
constexpr int Frames = 43;
constexpr int IntervalMs = 100;
constexpr std::uint32_t KeyGreen = 0x00FF00;
// The colour of the dialog the animation sits in. Edge pixels are blended with it rather than with
// the green, which would leave a green fringe once the green is left out.
constexpr std::uint32_t FormColour = 0xF0F0F0;
// Edge pixels less covered than this become background.
constexpr int MinAlpha = 80;

constexpr double Pi = std::numbers::pi;
constexpr double PageWidth = 34;
constexpr double PageHeight = 44;

struct GearStyle {
    QColor light, dark, outline, hub;
};

struct Gear {
    QPointF centre;
    double pitchRadius;
    int teeth;
    GearStyle style;
    double angle = 0; // of tooth 0, radians
    double pitch() const { return 2 * Pi / teeth; }
};

QPointF polar(QPointF centre, double radius, double angle) {
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

void addCircle(QPainterPath& path, QPointF centre, double radius) {
    path.addEllipse(centre, radius, radius);
}

// Tooth outline with trapezoid teeth around the axle hole.
QPainterPath gearPath(const Gear& gear) {
    constexpr double Addendum = 4.2;
    constexpr double Dedendum = 4.8;
    const double outer = gear.pitchRadius + Addendum;
    const double root = gear.pitchRadius - Dedendum;
    const double p = gear.pitch();
    QPainterPath path;
    for (int i = 0; i < gear.teeth; ++i) {
        const double a = gear.angle + i * p;
        const double points[][2] = {
            {root, a - 0.5 * p},   {root, a - 0.27 * p}, {outer, a - 0.14 * p},
            {outer, a + 0.14 * p}, {root, a + 0.27 * p},
        };
        for (const auto& [radius, angle] : points) {
            const QPointF point = polar(gear.centre, radius, angle);
            if (path.elementCount() == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
    }
    path.closeSubpath();
    path.setFillRule(Qt::OddEvenFill);
    addCircle(path, gear.centre, gear.pitchRadius * 0.24);
    return path;
}

void drawGear(QPainter& painter, const Gear& gear) {
    // The shading stays put while the gear turns, as light from the top left would.
    QLinearGradient shade(gear.centre - QPointF(gear.pitchRadius, gear.pitchRadius),
                          gear.centre + QPointF(gear.pitchRadius, gear.pitchRadius));
    shade.setColorAt(0, gear.style.light);
    shade.setColorAt(1, gear.style.dark);
    painter.setPen(QPen(gear.style.outline, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(shade);
    painter.drawPath(gearPath(gear));
    // An inset ring, so the gear reads as a part and not as a flat star.
    painter.setPen(QPen(gear.style.hub, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(gear.centre, gear.pitchRadius * 0.58, gear.pitchRadius * 0.58);
}

// The page, drawn either as it arrives (grey placeholder lines) or as it leaves (written lines and
// a check badge); the gear in the middle is where one turns into the other.
void drawDocument(QPainter& painter, QPointF topLeft, bool saved) {
    constexpr double W = PageWidth, H = PageHeight, Fold = 10;
    const QPointF o = topLeft;
    QPainterPath page;
    page.moveTo(o);
    page.lineTo(o + QPointF(W - Fold, 0));
    page.lineTo(o + QPointF(W, Fold));
    page.lineTo(o + QPointF(W, H));
    page.lineTo(o + QPointF(0, H));
    page.closeSubpath();
    painter.setPen(QPen(QColor(0x64748B), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xFFFFFF));
    painter.drawPath(page);

    QPainterPath fold;
    fold.moveTo(o + QPointF(W - Fold, 0));
    fold.lineTo(o + QPointF(W - Fold, Fold));
    fold.lineTo(o + QPointF(W, Fold));
    fold.closeSubpath();
    painter.setBrush(QColor(0xCBD5E1));
    painter.drawPath(fold);

    painter.setPen(Qt::NoPen);
    const QColor heading = saved ? QColor(0x1E40AF) : QColor(0xCBD5E1);
    const QColor text = saved ? QColor(0x3B82F6) : QColor(0xE2E8F0);
    painter.setBrush(heading);
    painter.drawRoundedRect(QRectF(o + QPointF(5, 7), QSizeF(15, 3.4)), 1.7, 1.7);
    painter.setBrush(text);
    const double lengths[] = {24, 20, 24, 22, 13};
    for (int i = 0; i < 5; ++i)
        painter.drawRoundedRect(QRectF(o + QPointF(5, 16 + i * 5.5), QSizeF(lengths[i], 2.6)), 1.3,
                                1.3);
    if (saved) {
        const QPointF c = o + QPointF(W - 2, H - 3);
        painter.setPen(QPen(QColor(0xFFFFFF), 1.5));
        painter.setBrush(QColor(0x2563EB));
        painter.drawEllipse(c, 7.0, 7.0);
        painter.setPen(QPen(QColor(0xFFFFFF), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        const QPointF tick[] = {c + QPointF(-3.2, 0.2), c + QPointF(-0.9, 2.5),
                                c + QPointF(3.3, -2.3)};
        painter.drawPolyline(tick, 3);
    }
}

QImage drawFrame(int frame) {
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const GearStyle slate{QColor(0x94A3B8), QColor(0x475569), QColor(0x334155), QColor(0xCBD5E1)};
    const GearStyle amber{QColor(0xFCD34D), QColor(0xD97706), QColor(0x92400E), QColor(0xFEF3C7)};
    // Meshing gears share the tooth size, so the pitch radius grows with the tooth count.
    constexpr double ToothArc = 2 * Pi * 30.0 / 12;
    Gear left{{0, 42}, 8 * ToothArc / (2 * Pi), 8, slate};
    Gear middle{{200, 42}, 12 * ToothArc / (2 * Pi), 12, amber};
    Gear right{{0, 42}, 8 * ToothArc / (2 * Pi), 8, slate};
    left.centre.setX(middle.centre.x() - middle.pitchRadius - left.pitchRadius);
    right.centre.setX(middle.centre.x() + middle.pitchRadius + right.pitchRadius);

    // Four teeth of the small gears go by in one loop, so the last frame leads into the first. A
    // gear that meshes with one on its left turns the other way, a gap facing the other's tooth.
    left.angle = 4 * left.pitch() * frame / Frames;
    auto mesh = [](const Gear& driver, Gear& driven) {
        driven.angle = Pi - driven.pitch() / 2 - driver.angle * driver.teeth / double(driven.teeth);
    };
    mesh(left, middle);
    mesh(middle, right);

    // The page runs behind the gears from just outside the left edge to just outside the right
    // edge, and comes out written where it passes the middle gear's axle.
    const double x = -PageWidth - 6 + frame * (Width + PageWidth + 6) / double(Frames);
    const QPointF topLeft(x, 42 - PageHeight / 2);
    const double seam = middle.centre.x();
    painter.save();
    painter.setClipRect(QRectF(0, 0, seam, Height));
    drawDocument(painter, topLeft, false);
    painter.setClipRect(QRectF(seam, 0, Width - seam, Height));
    drawDocument(painter, topLeft, true);
    painter.restore();

    for (const Gear* gear : {&left, &middle, &right})
        drawGear(painter, *gear);
    return image;
}

// Puts the antialiased drawing on the key green: covered pixels are blended with the dialog's
// colour, barely covered ones become key green, and nothing drawn may turn out key green itself.
tvx::Bitmap flatten(const QImage& image) {
    tvx::Bitmap bitmap(Width, Height);
    const int fr = (FormColour >> 16) & 0xFF, fg = (FormColour >> 8) & 0xFF, fb = FormColour & 0xFF;
    for (int y = 0; y < Height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* dst = bitmap.row(y);
        for (int x = 0; x < Width; ++x, dst += 3) {
            const QRgb p = src[x];
            const int a = qAlpha(p);
            std::uint32_t rgb = KeyGreen;
            if (a >= MinAlpha) {
                const int r = qRed(p) + (255 - a) * fr / 255;
                const int g = qGreen(p) + (255 - a) * fg / 255;
                const int b = qBlue(p) + (255 - a) * fb / 255;
                rgb = std::uint32_t(r << 16 | g << 8 | b);
                if (rgb == KeyGreen) rgb -= 0x000100;
            }
            dst[0] = std::uint8_t(rgb);
            dst[1] = std::uint8_t(rgb >> 8);
            dst[2] = std::uint8_t(rgb >> 16);
        }
    }
    return bitmap;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_save_video OUT.boa\n");
        return 2;
    }
    try {
        tvx::FileStream file(argv[1], tvx::FileStream::Mode::Create);
        tvx::TBOA boa;
        boa.SetWidth(Width);
        boa.SetHeight(Height);
        boa.SetInterval(IntervalMs);
        boa.SetTitle("Xolt Save Video");
        boa.SetCompressionLevel(tvx::TBOA::TCompressionLevel::Best);
        boa.SetStream(&file);
        boa.OpenWrite();
        for (int frame = 0; frame < Frames; ++frame)
            boa.WriteFrame(flatten(drawFrame(frame)));
        boa.CloseWrite();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
