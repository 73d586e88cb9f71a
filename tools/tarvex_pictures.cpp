// Draws every picture of the capture program from code and writes them, with the resource file
// that compiles them in, into the assets folder:
//
//     QT_QPA_PLATFORM=offscreen build/tools/tarvex_pictures assets
//
// The output is committed; run this again only after changing a drawing. Pictures that shape a
// window or a button (the camera, the button faces, the shutter) are opaque with fuchsia where
// nothing shows, their edges smoothed against the colour that lies beside them; pictures laid over
// others (glyphs, dial, icons) carry real alpha.

#include "tarvex/CameraLayout.h"
#include "tarvex/PopupLayout.h"

#include "PictureFiles.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {

namespace cam = tvx::camera;

// Fuchsia key colour. keyed() writes it for every pixel that is less than half covered,
// keyOutsideCircle() writes it outside a circle, and the opaque window and button bitmaps use it
// for the parts where nothing shows.
const QColor Key(255, 0, 255);
// Serves both as the camera body's outline pen and as the edge colour keyed() blends into for
// camera.png and the shutter bitmaps, so their smoothed rims fade towards the outline rather than
// towards fuchsia.
const QColor Outline(15, 17, 19);
// Fills the round sockets behind the buttons and is the edge colour for the button bitmaps, so a
// button's blended rim matches the socket it sits in.
const QColor Socket(18, 20, 23);
const QColor Accent(255, 146, 38);
const QColor AccentDark(226, 104, 14);
const QColor GlyphLight(232, 236, 241);
const QString FontFamily = QStringLiteral("DejaVu Sans");

// Premultiplied ARGB cleared to transparent: only pixels that are actually drawn gain alpha, which
// keyed() and icon() later read to decide what shows.
QImage transparentCanvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Every canvas drawn with these hints gets partial alpha along its edges. The popup frame, the
// marker and the plain tray icons skip this call so their pixels stay crisp.
void smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
}

QRectF boxRect(const cam::Box& b) {
    return QRectF(b.x, b.y, b.w, b.h);
}
// Divides by 2.0 rather than 2, so a half-pixel centre is kept as a fraction instead of being
// truncated.
QPointF boxCentre(const cam::Box& b) {
    return QPointF(b.centreX2() / 2.0, b.centreY2() / 2.0);
}

// Opaque where the drawing covers at least half a pixel (edges blended into `edge`), fuchsia
// elsewhere: the form a window mask needs.
QImage keyed(const QImage& drawing, QColor edge) {
    // Converting to non-premultiplied ARGB makes qRed/qGreen/qBlue return the true colour, which
    // the blend below needs. Premultiplied values would darken the edges twice.
    const QImage argb = drawing.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(in[x]);
            // The half-coverage threshold decides the window's outline: below alpha 128 the pixel
            // becomes key, at 128 or more it stays and is blended.
            if (a < 128) {
                o[x] = Key.rgb();
                continue;
            }
            // Straight alpha blend towards the edge colour, with integer division. Example: a =
            // 200, channel 255, edge channel 15 gives (255·200 + 15·55) / 255 = 51825 / 255 = 203.
            auto mix = [a](int c, int e) { return (c * a + e * (255 - a)) / 255; };
            o[x] = qRgb(mix(qRed(in[x]), edge.red()), mix(qGreen(in[x]), edge.green()),
                        mix(qBlue(in[x]), edge.blue()));
        }
    }
    // RGB32 carries no alpha, so the key colour is the only sign of where the picture is empty.
    return out;
}

// Fuchsia outside a circle of the given radius around the picture's centre.
void keyOutsideCircle(QImage& image, double radius) {
    // Distances are measured from the image's exact centre to each pixel's centre (x + 0.5). In a
    // 28-pixel-wide image, the pixel at x = 1 on the middle row lies hypot(12.5, 0.5) ≈ 12.51 away
    // and survives a radius of 12.6.
    const double cx = image.width() / 2.0;
    const double cy = image.height() / 2.0;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > radius) line[x] = Key.rgb();
        }
    }
}

// ---- the camera body ---------------------------------------------------------------------

QPainterPath bodyPath() {
    // The main body starts at y = 12 and the hump at y = 1, and both are inset a pixel from the
    // canvas so the 1.6-pixel outline drawn later is not cut off at the edges.
    QPainterPath body;
    body.addRoundedRect(QRectF(1, 12, cam::Width - 2, cam::Height - 13), 18, 18);
    QPainterPath hump;
    hump.addRoundedRect(QRectF(116, 1, 100, 30), 9, 9);
    // The union turns the two rounded rectangles into one outline, so drawBody strokes only the
    // outer edge and not the line where the hump meets the body.
    return body.united(hump).simplified();
}

void drawBody(QPainter& p) {
    const QPainterPath body = bodyPath();
    // The gradient runs over the full canvas height, so the hump at the top gets the lightest
    // shade.
    QLinearGradient fill(0, 0, 0, cam::Height);
    fill.setColorAt(0.0, QColor(74, 80, 89));
    fill.setColorAt(0.45, QColor(46, 50, 56));
    fill.setColorAt(1.0, QColor(31, 34, 39));
    p.fillPath(body, fill);
    // A faint top light along the upper edge.
    QLinearGradient rim(0, 0, 0, 60);
    rim.setColorAt(0.0, QColor(255, 255, 255, 70));
    rim.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(QPen(QBrush(rim), 1.2));
    p.setBrush(Qt::NoBrush);
    // The highlight path is shifted 0.8 down, and the outline is stroked after it, so the light
    // reads as a line just inside the top edge rather than on it.
    p.drawPath(body.translated(0, 0.8));
    p.setPen(QPen(Outline, 1.6));
    p.drawPath(body);
    // The seam between the screen side and the control side.
    p.setPen(QPen(QColor(20, 22, 25), 1.0));
    // Half-pixel x coordinates centre each 1-pixel line on a single pixel column, so the dark seam
    // (column 237) and its highlight (column 238) stay one pixel wide under antialiasing instead
    // of smearing over two.
    p.drawLine(QPointF(237.5, 40), QPointF(237.5, 226));
    p.setPen(QPen(QColor(255, 255, 255, 22), 1.0));
    p.drawLine(QPointF(238.5, 40), QPointF(238.5, 226));
}

void drawScreen(QPainter& p) {
    const QRectF screen = boxRect(cam::DisplayPhoto);
    // The bezel extends the screen box by 5 pixels on every side, and the glass is then painted
    // over its middle.
    const QRectF bezel = screen.adjusted(-5, -5, 5, 5);
    QLinearGradient bezelFill(bezel.topLeft(), bezel.bottomLeft());
    bezelFill.setColorAt(0, QColor(22, 24, 27));
    bezelFill.setColorAt(1, QColor(10, 11, 13));
    p.setPen(QPen(QColor(6, 7, 8), 1.2));
    p.setBrush(bezelFill);
    p.drawRoundedRect(bezel, 8, 8);
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0, QColor(24, 30, 38));
    glass.setColorAt(1, QColor(8, 10, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(glass);
    p.drawRect(screen);
    // A soft reflection across the upper left of the glass.
    QPainterPath shine;
    // The reflection is a quadrilateral whose top edge spans the left 62% of the glass and whose
    // bottom edge spans the left 30%, which gives its right side a slant.
    shine.moveTo(screen.topLeft());
    shine.lineTo(screen.left() + screen.width() * 0.62, screen.top());
    shine.lineTo(screen.left() + screen.width() * 0.30, screen.bottom());
    shine.lineTo(screen.left(), screen.bottom());
    shine.closeSubpath();
    QLinearGradient shineFill(screen.topLeft(), screen.bottomLeft());
    shineFill.setColorAt(0, QColor(255, 255, 255, 18));
    shineFill.setColorAt(1, QColor(255, 255, 255, 3));
    p.fillPath(shine, shineFill);
}

void drawViewfinder(QPainter& p) {
    // The rubber eyecup lies within the x range of the hump (116 to 216) that bodyPath adds.
    const QRectF rubber(128, 6, 76, 38);
    p.setPen(QPen(QColor(8, 9, 10), 1.0));
    QLinearGradient fill(rubber.topLeft(), rubber.bottomLeft());
    fill.setColorAt(0, QColor(36, 38, 42));
    fill.setColorAt(1, QColor(17, 18, 20));
    p.setBrush(fill);
    p.drawRoundedRect(rubber, 11, 11);
    const QRectF glass(142, 14, 48, 22);
    QLinearGradient glassFill(glass.topLeft(), glass.bottomRight());
    glassFill.setColorAt(0, QColor(22, 40, 62));
    glassFill.setColorAt(1, QColor(4, 6, 9));
    p.setPen(QPen(QColor(70, 76, 86), 1.0));
    p.setBrush(glassFill);
    p.drawRoundedRect(glass, 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.2));
    // Qt arc angles are in sixteenths of a degree. This draws a 70° glint starting at 100°, in the
    // upper left of a rectangle shrunk inside the glass.
    p.drawArc(glass.adjusted(3, 3, -20, -8), 100 * 16, 70 * 16);
}

void drawGrille(QPainter& p) {
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 8; ++col) {
            // Odd rows are shifted by half the 5.5-pixel spacing, so the holes are staggered. The
            // first hole of row 1 sits at x = 80.75.
            const QPointF c(78 + col * 5.5 + (row % 2) * 2.75, 29 + row * 5);
            p.setBrush(QColor(16, 17, 19));
            p.drawEllipse(c, 1.4, 1.4);
            p.setBrush(QColor(255, 255, 255, 25));
            // A small pale ellipse 0.9 below each hole gives the impression of a lit lower lip.
            p.drawEllipse(c + QPointF(0, 0.9), 1.0, 0.5);
        }
    }
}

void drawBrand(QPainter& p) {
    QFont font(FontFamily, 9, QFont::Bold);
    // Setting the pixel size overrides the point size passed to the constructor, which fixes the
    // text height regardless of screen DPI. The same pattern is used for every font below.
    font.setPixelSize(12);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    p.setFont(font);
    p.setPen(QColor(205, 210, 217));
    // These QPointF positions are text baselines. The "3" and the caption sit at fixed x positions
    // that are not measured from the word before them.
    p.drawText(QPointF(20, 236), QStringLiteral("TARVEX"));
    QFont small(FontFamily, 7, QFont::Bold);
    small.setPixelSize(10);
    p.setFont(small);
    p.setPen(Accent);
    p.drawText(QPointF(88, 236), QStringLiteral("3"));
    QFont caption(FontFamily, 6);
    caption.setPixelSize(8);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(caption);
    p.setPen(QColor(140, 147, 156));
    p.drawText(QPointF(152, 235), QStringLiteral("SCREEN CAMERA"));
}

void drawThumbRest(QPainter& p) {
    const QRectF rest(244, 26, 54, 64);
    p.setPen(QPen(QColor(18, 19, 22), 1.0));
    p.setBrush(QColor(36, 39, 44));
    p.drawRoundedRect(rest, 9, 9);
    p.setPen(Qt::NoPen);
    // This is a staggered 9 × 7 grid of dots, and any dot whose centre falls outside the rest
    // inset by 3 is skipped. For example, on an odd row, column 6 lands at x = 295.5, past the
    // inset right edge at 295, so it is dropped.
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 7; ++col) {
            const QPointF c(rest.left() + 6 + col * 7 + (row % 2) * 3.5,
                            rest.top() + 6 + row * 6.5);
            if (!rest.adjusted(3, 3, -3, -3).contains(c)) continue;
            p.setBrush(QColor(24, 26, 29));
            p.drawEllipse(c, 1.3, 1.3);
        }
    }
}

void drawSockets(QPainter& p) {
    p.setPen(QPen(QColor(255, 255, 255, 30), 1.0));
    p.setBrush(Socket);
    // The sockets have radius 14 and the button faces radius 11.5, so a ring of socket about 2.5
    // pixels wide shows around each resting or pressed face.
    for (const auto& b : {cam::SaveButton, cam::CopyButton, cam::OptionsButton, cam::ManagerButton})
        p.drawEllipse(boxCentre(b), 14.0, 14.0);
    // Adds the dial's own centre offsets to the dial image's position. dial() draws around those
    // same offsets, so its 30.5 ring lands inside this 32.5 socket once cameraSkin pastes it at
    // CircleImg.x, CircleImg.y.
    const QPointF dial(cam::CircleImg.x + cam::DialCentreX, cam::CircleImg.y + cam::DialCentreY);
    p.drawEllipse(dial, 32.5, 32.5);
}

// The small camera and film marks beside the mode switch.
void drawCameraMark(QPainter& p, QRectF r, QColor colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath body;
    // The body fills the lower 78% of the mark, and a rectangle across the top 30% (from 30% to
    // 65% of the width) forms the finder bump.
    body.addRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.22, r.width(), r.height() * 0.78),
                        1.5, 1.5);
    body.addRect(QRectF(r.left() + r.width() * 0.3, r.top(), r.width() * 0.35, r.height() * 0.3));
    QPainterPath lens;
    lens.addEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.6), r.height() * 0.24,
                    r.height() * 0.24);
    // The lens is cut out of the shape rather than painted over it, so the slot colour shows
    // through the hole.
    p.drawPath(body.subtracted(lens));
}

void drawVideoMark(QPainter& p, QRectF r, QColor colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The camera box takes the left 68% of the width, and the cone runs from 70% of the width to
    // the right edge.
    p.drawRoundedRect(QRectF(r.left(), r.top() + 1, r.width() * 0.68, r.height() - 2), 1.5, 1.5);
    QPolygonF cone;
    cone << QPointF(r.left() + r.width() * 0.7, r.center().y()) << QPointF(r.right(), r.top() + 1)
         << QPointF(r.right(), r.bottom() - 1);
    p.drawPolygon(cone);
}

void drawModeSlot(QPainter& p) {
    // drawModeKnob uses the same inset of VideoBtn, which keeps the knob exactly inside the slot
    // drawn here.
    const QRectF slot = boxRect(cam::VideoBtn).adjusted(2, 1, -2, -1);
    p.setPen(QPen(QColor(8, 9, 10), 1.0));
    p.setBrush(QColor(14, 15, 18));
    p.drawRoundedRect(slot, 7, 7);
    // The two marks use fixed coordinates rather than positions derived from VideoBtn.
    drawCameraMark(p, QRectF(304, 35, 11, 9), QColor(170, 176, 184));
    drawVideoMark(p, QRectF(304, 66, 11, 8), QColor(170, 176, 184));
}

void drawModeKnob(QPainter& p, bool video) {
    const QRectF slot = boxRect(cam::VideoBtn).adjusted(2, 1, -2, -1);
    // The knob is 20 pixels tall and sits 1 pixel inside the slot: at the bottom for video, at the
    // top for photo.
    const QRectF knob = video ? QRectF(slot.left() + 1, slot.bottom() - 21, slot.width() - 2, 20)
                              : QRectF(slot.left() + 1, slot.top() + 1, slot.width() - 2, 20);
    QLinearGradient fill(knob.topLeft(), knob.topRight());
    fill.setColorAt(0, QColor(214, 218, 223));
    fill.setColorAt(1, QColor(134, 140, 148));
    p.setPen(QPen(QColor(40, 43, 48), 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(knob, 6, 6);
    p.setPen(QPen(QColor(90, 95, 102), 1.0));
    // Three grip lines are drawn, at the knob's centre and 3.5 pixels above and below it.
    for (int i = -1; i <= 1; ++i) {
        const double y = knob.center().y() + i * 3.5;
        p.drawLine(QPointF(knob.left() + 4, y), QPointF(knob.right() - 4, y));
    }
    if (video) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(229, 57, 53));
        // The red dot sits 5 pixels above the knob. It only appears when the knob is down, so it
        // falls in the empty upper part of the slot.
        p.drawEllipse(QPointF(knob.center().x(), knob.top() - 5), 2.4, 2.4);
    }
}

// ---- shutter and buttons -----------------------------------------------------------------

void drawShutter(QPainter& p, QPointF origin, bool lit) {
    // The painter state is saved and the origin translated, so the same drawing can land at
    // ShutButton on the full camera or at (0, 0) on a cropped bitmap. restore() then gives the
    // caller back an untouched painter.
    p.save();
    p.translate(origin);
    // The collar joining the button to the top plate.
    p.setPen(QPen(Outline, 1.2));
    QLinearGradient collar(0, 6, 0, 17);
    collar.setColorAt(0, QColor(52, 56, 62));
    collar.setColorAt(1, QColor(28, 30, 34));
    p.setBrush(collar);
    // The collar is wider (78) and lower than the pill, and the pill is drawn afterwards, so the
    // pill covers the collar's top and appears to sit in it.
    p.drawRoundedRect(QRectF(1.5, 7.5, 78, 11), 5, 5);
    const QRectF pill(6.5, 1.0, 68, 12);
    QLinearGradient fill(pill.topLeft(), pill.bottomLeft());
    if (lit) {
        fill.setColorAt(0, QColor(255, 138, 92));
        fill.setColorAt(0.5, QColor(236, 72, 44));
        fill.setColorAt(1, QColor(168, 34, 22));
    } else {
        fill.setColorAt(0, QColor(240, 242, 245));
        fill.setColorAt(0.5, QColor(188, 193, 200));
        fill.setColorAt(1, QColor(128, 134, 142));
    }
    p.setPen(QPen(QColor(30, 32, 36), 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(pill, 6, 6);
    // The accent stripe marks the resting button. When lit, it is replaced by a pale line against
    // the red.
    p.setPen(QPen(lit ? QColor(255, 214, 190) : Accent, 1.4));
    p.drawLine(QPointF(pill.left() + 9, pill.top() + 3.5),
               QPointF(pill.right() - 9, pill.top() + 3.5));
    p.setPen(QPen(QColor(255, 255, 255, lit ? 120 : 150), 1.0));
    p.drawLine(QPointF(pill.left() + 7, pill.top() + 1.2),
               QPointF(pill.right() - 7, pill.top() + 1.2));
    p.restore();
}

void drawButtonFace(QPainter& p, QPointF c, bool down) {
    // The gradient spans the face from 12 above to 12 below its centre. The pressed state reverses
    // it (dark at the top) and adds an accent ring instead of the upper glint.
    QLinearGradient face(c.x(), c.y() - 12, c.x(), c.y() + 12);
    if (down) {
        face.setColorAt(0, QColor(22, 24, 27));
        face.setColorAt(1, QColor(44, 48, 54));
    } else {
        face.setColorAt(0, QColor(70, 76, 85));
        face.setColorAt(1, QColor(34, 37, 42));
    }
    p.setPen(QPen(QColor(8, 9, 10), 1.0));
    p.setBrush(face);
    p.drawEllipse(c, 11.5, 11.5);
    p.setBrush(Qt::NoBrush);
    if (down) {
        p.setPen(QPen(Accent, 1.2));
        p.drawEllipse(c, 10.2, 10.2);
    } else {
        p.setPen(QPen(QColor(255, 255, 255, 70), 1.0));
        // The glint is an arc from 30° to 150°, which covers the upper part of the face.
        p.drawArc(QRectF(c.x() - 10, c.y() - 10, 20, 20), 30 * 16, 120 * 16);
    }
}

// ---- glyphs ------------------------------------------------------------------------------

void strokeStyle(QPainter& p, QColor colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

void drawGear(QPainter& p, QPointF c, double outer, double inner, double hole, QColor colour) {
    const int teeth = 8;
    QPainterPath gear;
    for (int i = 0; i < teeth * 4; ++i) {
        // There are 32 vertices, each π/16 (11.25°) apart, offset by half a step. Vertices 0 and 1
        // sit on the outer radius at −5.625° and +5.625° and form the first tooth's tip, vertices
        // 2 and 3 form the valley, and the pattern repeats for 8 teeth.
        const double angle = (i - 0.5) * std::numbers::pi / (teeth * 2);
        const double r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        const QPointF pt(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    QPainterPath centre;
    centre.addEllipse(c, hole, hole);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The hole is subtracted from the path, not painted, so whatever lies beneath shows through
    // the gear's centre.
    p.drawPath(gear.subtracted(centre));
}

QImage glyphSave() {
    QImage image = transparentCanvas(25, 25);
    QPainter p(&image);
    smooth(p);
    strokeStyle(p, GlyphLight, 1.8);
    p.drawLine(QPointF(12.5, 6.5), QPointF(12.5, 14.5));
    // The arrowhead's point (12.5, 15) lies half a pixel below the end of the shaft, so the round
    // caps join into one tip above the tray line.
    p.drawPolyline(QPolygonF({QPointF(9, 11.5), QPointF(12.5, 15), QPointF(16, 11.5)}));
    p.drawPolyline(
        QPolygonF({QPointF(7, 14.5), QPointF(7, 18), QPointF(18, 18), QPointF(18, 14.5)}));
    return image;
}

QImage glyphCopy() {
    QImage image = transparentCanvas(25, 25);
    QPainter p(&image);
    smooth(p);
    strokeStyle(p, GlyphLight, 1.5);
    p.drawRoundedRect(QRectF(10, 9.5, 8, 9.5), 1.6, 1.6);
    QPainterPath back;
    back.moveTo(7.5, 15.5);
    back.lineTo(7.5, 7.6);
    // A quadratic curve rounds the back sheet's corner with a radius of about 1.1, close to the
    // 1.6 rounding of the front sheet.
    back.quadTo(7.5, 6.5, 8.6, 6.5);
    back.lineTo(14.5, 6.5);
    p.drawPath(back);
    return image;
}

QImage glyphOptions() {
    QImage image = transparentCanvas(25, 25);
    QPainter p(&image);
    smooth(p);
    drawGear(p, QPointF(12.5, 12.5), 7.2, 5.2, 2.3, GlyphLight);
    return image;
}

QImage glyphManager() {
    QImage image = transparentCanvas(25, 25);
    QPainter p(&image);
    smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(GlyphLight);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawRoundedRect(QRectF(6.5 + col * 6.5, 6.5 + row * 6.5, 5.2, 5.2), 1.2, 1.2);
    return image;
}

QImage disc(int size, QColor colour, const std::function<void(QPainter&, QPointF)>& mark) {
    QImage image = transparentCanvas(size, size);
    QPainter p(&image);
    smooth(p);
    const QPointF c(size / 2.0, size / 2.0);
    // The light source is a quarter of the size above the centre, with a radius of 0.7 of the
    // size. lighter(130) and darker(115) make the top brighter and the rim darker than the base
    // colour.
    QRadialGradient fill(c - QPointF(0, size * 0.25), size * 0.7);
    fill.setColorAt(0, colour.lighter(130));
    fill.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(170), 0.8));
    p.setBrush(fill);
    // The radius is half the size minus 0.5, so the 0.8-pixel outline stays almost entirely inside
    // the canvas. For size 11 the disc has radius 5 around (5.5, 5.5).
    p.drawEllipse(c, size / 2.0 - 0.5, size / 2.0 - 0.5);
    // The mark is called with the disc's pen and brush still set. Each mark resets them, through
    // strokeStyle or its own setPen.
    mark(p, c);
    return image;
}

QImage glyphClose() {
    return disc(11, QColor(229, 72, 77), [](QPainter& p, QPointF c) {
        strokeStyle(p, Qt::white, 1.4);
        p.drawLine(c + QPointF(-2.2, -2.2), c + QPointF(2.2, 2.2));
        p.drawLine(c + QPointF(-2.2, 2.2), c + QPointF(2.2, -2.2));
    });
}

QImage glyphMinimize() {
    return disc(11, QColor(245, 165, 36), [](QPainter& p, QPointF c) {
        strokeStyle(p, Qt::white, 1.5);
        p.drawLine(c + QPointF(-2.6, 0.5), c + QPointF(2.6, 0.5));
    });
}

QImage glyphHelp() {
    return disc(13, QColor(59, 130, 246), [](QPainter& p, QPointF c) {
        QFont font(FontFamily, 7, QFont::Bold);
        font.setPixelSize(10);
        p.setFont(font);
        p.setPen(Qt::white);
        // A 12 × 12.5 box around the centre, with centred alignment, places the "?" in the middle
        // of the 13-pixel disc.
        p.drawText(QRectF(c.x() - 6, c.y() - 6, 12, 12.5), Qt::AlignCenter, QStringLiteral("?"));
    });
}

// ---- the target dial ---------------------------------------------------------------------

void drawMonitor(QPainter& p, QPointF c, QColor colour) {
    strokeStyle(p, colour, 1.3);
    p.drawRoundedRect(QRectF(c.x() - 5, c.y() - 4, 10, 7), 1, 1);
    p.drawLine(QPointF(c.x() - 2.5, c.y() + 5), QPointF(c.x() + 2.5, c.y() + 5));
}

void drawDashedFrame(QPainter& p, QPointF c, QColor colour) {
    QPen pen(colour, 1.3);
    // Qt measures dash patterns in pen widths, so with a 1.3 pen this gives dashes of about 2.1
    // pixels and gaps of about 1.8.
    pen.setDashPattern({1.6, 1.4});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(c.x() - 4, c.y() - 4.5, 8, 9));
}

void drawWindowMark(QPainter& p, QPointF c, QColor colour) {
    strokeStyle(p, colour, 1.2);
    const QRectF frame(c.x() - 5, c.y() - 4, 10, 8);
    p.drawRect(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // A filled strip 2.4 high along the top of the frame stands for the window's title bar.
    p.drawRect(QRectF(frame.left(), frame.top(), frame.width(), 2.4));
}

void drawPointerMark(QPainter& p, QPointF c, QColor colour) {
    QPolygonF arrow;
    arrow << QPointF(c.x() - 3, c.y() - 5) << QPointF(c.x() - 3, c.y() + 4)
          << QPointF(c.x() - 0.8, c.y() + 2) << QPointF(c.x() + 1, c.y() + 5.5)
          << QPointF(c.x() + 2.4, c.y() + 4.8) << QPointF(c.x() + 0.7, c.y() + 1.4)
          << QPointF(c.x() + 3.6, c.y() + 1.2);
    // An outline three times darker than the fill keeps the arrow readable on both the lit and the
    // unlit segment.
    p.setPen(QPen(colour.darker(300), 0.6));
    p.setBrush(colour);
    p.drawPolygon(arrow);
}

// Dial picture for target type 1 (desktop, top) to 4 (around the mouse, right).
QImage dial(int selected) {
    // The canvas is the size of CircleImg, and the centre is the DialCentre offset inside it.
    // drawSockets relies on the same numbers to place its socket.
    QImage image = transparentCanvas(cam::CircleImg.w, cam::CircleImg.h);
    QPainter p(&image);
    smooth(p);
    const QPointF c(cam::DialCentreX, cam::DialCentreY);
    QLinearGradient ring(0, 0, 0, image.height());
    ring.setColorAt(0, QColor(66, 72, 80));
    ring.setColorAt(1, QColor(30, 33, 37));
    p.setPen(QPen(Outline, 1.2));
    p.setBrush(ring);
    p.drawEllipse(c, 30.5, 30.5);

    // Segments: desktop at the top, rectangle left, control bottom, around-mouse right.
    const double centreAngles[4] = {90, 180, 270, 0};
    const QPointF markAt[4] = {c + QPointF(0, -21), c + QPointF(-21, 0), c + QPointF(0, 21),
                               c + QPointF(21, 0)};
    for (int i = 0; i < 4; ++i) {
        // selected counts from 1. Any value outside 1 to 4 leaves every segment unlit.
        const bool on = i + 1 == selected;
        QPainterPath segment;
        const QRectF outer(c.x() - 28, c.y() - 28, 56, 56);
        const QRectF inner(c.x() - 14.5, c.y() - 14.5, 29, 29);
        // Each segment covers 84° centred on its direction, leaving 6° gaps (4 × 84 = 336). For i
        // = 1 the outer arc runs from 138° to 222°, and the inner arc runs back from 222° to 138°.
        // arcTo joins the two arcs with straight radial edges.
        const double start = centreAngles[i] - 42;
        segment.arcMoveTo(outer, start);
        segment.arcTo(outer, start, 84);
        segment.arcTo(inner, start + 84, -84);
        segment.closeSubpath();
        // The segments span radii 14.5 to 28, which is about 0.52 to 1.0 of this gradient, so only
        // the stops at 0.5 and 1.0 matter.
        QRadialGradient fill(c, 28);
        if (on) {
            fill.setColorAt(0.5, Accent.lighter(115));
            fill.setColorAt(1.0, AccentDark);
        } else {
            fill.setColorAt(0.5, QColor(52, 57, 64));
            fill.setColorAt(1.0, QColor(38, 41, 46));
        }
        p.setPen(QPen(QColor(12, 13, 15), 1.0));
        p.setBrush(fill);
        p.drawPath(segment);
        // The mark is dark on the lit orange segment and light on the dark unlit ones.
        const QColor mark = on ? QColor(30, 22, 12) : QColor(196, 202, 210);
        switch (i) {
        case 0:
            drawMonitor(p, markAt[i], mark);
            break;
        case 1:
            drawDashedFrame(p, markAt[i], mark);
            break;
        case 2:
            drawWindowMark(p, markAt[i], mark);
            break;
        default:
            drawPointerMark(p, markAt[i], mark);
            break;
        }
    }
    // The hub the scale label is written on.
    QRadialGradient hub(c - QPointF(0, 5), 16);
    hub.setColorAt(0, QColor(44, 48, 54));
    hub.setColorAt(1, QColor(18, 20, 23));
    p.setPen(QPen(QColor(96, 103, 112), 1.0));
    p.setBrush(hub);
    p.drawEllipse(c, 12.5, 12.5);
    return image;
}

QImage zoomDown() {
    QImage image = transparentCanvas(cam::ZoomDown.w, cam::ZoomDown.h);
    QPainter p(&image);
    smooth(p);
    // The same 12.5 hub is used as in dial(), but with the light source moved 4 below the centre,
    // a darker fill and an accent rim, so it reads as pressed.
    const QPointF c(cam::ZoomDown.w / 2.0, cam::ZoomDown.h / 2.0);
    QRadialGradient hub(c + QPointF(0, 4), 15);
    hub.setColorAt(0, QColor(30, 32, 36));
    hub.setColorAt(1, QColor(8, 9, 10));
    p.setPen(QPen(Accent, 1.3));
    p.setBrush(hub);
    p.drawEllipse(c, 12.5, 12.5);
    return image;
}

// ---- icons -------------------------------------------------------------------------------

// The icons are drawn on a 16 x 16 grid laid over their square, whatever its size.
class SixteenGrid {
public:
    // The width is used for both scale factors, so a non-square rectangle still gets a square grid
    // sized by its width. A 64-pixel square gives a scale of 4.
    SixteenGrid(QPainter& p, QRectF square) : m_p(p) {
        p.save();
        p.translate(square.topLeft());
        p.scale(square.width() / 16.0, square.width() / 16.0);
    }
    // Restoring in the destructor undoes the translate and scale as soon as the grid object goes
    // out of scope. This is why drawFolderWithCamera closes its own block before drawing the
    // camera.
    ~SixteenGrid() { m_p.restore(); }
    // Copying is disabled, so each save() has exactly one matching restore().
    SixteenGrid(const SixteenGrid&) = delete;
    SixteenGrid& operator=(const SixteenGrid&) = delete;

private:
    QPainter& m_p;
};

void drawCameraIcon(QPainter& p, QRectF r) {
    // From here, coordinates are in sixteenths of the square, and pen widths scale with them: a
    // 0.9 pen is 0.9 pixels at size 16 and 3.6 pixels at size 64.
    const SixteenGrid grid(p, r);
    p.setPen(QPen(QColor(20, 22, 25), 0.9));
    QLinearGradient body(0, 4, 0, 15);
    body.setColorAt(0, QColor(92, 99, 110));
    body.setColorAt(1, QColor(44, 48, 54));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(0.8, 4.2, 14.4, 10.3), 2.2, 2.2);
    p.setBrush(Accent);
    p.drawRoundedRect(QRectF(10.2, 2.3, 3.6, 2.3), 0.8, 0.8);
    p.setBrush(QColor(36, 40, 46));
    p.drawRoundedRect(QRectF(2.4, 2.6, 4.6, 2.2), 0.8, 0.8);
    QRadialGradient lens(QPointF(7.4, 8.6), 4.5);
    lens.setColorAt(0, QColor(90, 150, 220));
    lens.setColorAt(1, QColor(12, 18, 30));
    p.setPen(QPen(QColor(200, 205, 212), 0.9));
    p.setBrush(lens);
    // The lens is drawn last so it overlaps the body, and its gradient's light point (7.4, 8.6) is
    // up and to the left of its centre (8, 9.4).
    p.drawEllipse(QPointF(8, 9.4), 3.4, 3.4);
}

void drawClockIcon(QPainter& p, QRectF r) {
    const SixteenGrid grid(p, r);
    p.setPen(QPen(QColor(30, 33, 38), 1.0));
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(QPointF(8, 8), 7, 7);
    strokeStyle(p, QColor(30, 33, 38), 1.3);
    // The hands point to 12 and roughly 4 o'clock, and are drawn before the accent pin so the pin
    // covers where they meet.
    p.drawLine(QPointF(8, 8), QPointF(8, 3.6));
    p.drawLine(QPointF(8, 8), QPointF(11.2, 9.6));
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawEllipse(QPointF(8, 8), 1.1, 1.1);
}

void drawRecordIcon(QPainter& p, QRectF r) {
    const SixteenGrid grid(p, r);
    QRadialGradient fill(QPointF(6.5, 5.5), 8);
    fill.setColorAt(0, QColor(255, 120, 110));
    fill.setColorAt(1, QColor(200, 30, 30));
    p.setPen(QPen(QColor(110, 14, 14), 1.0));
    p.setBrush(fill);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
}

// This drawing uses no grid: its sizes come straight from the rectangle. For a 22-wide rectangle,
// outer = 10 and inner = 5.
void drawLifeBuoy(QPainter& p, QRectF r) {
    const QPointF c = r.center();
    const double outer = r.width() / 2 - 1;
    const double inner = outer * 0.5;
    QPainterPath ring;
    ring.addEllipse(c, outer, outer);
    QPainterPath hole;
    hole.addEllipse(c, inner, inner);
    ring = ring.subtracted(hole);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 245, 245));
    p.drawPath(ring);
    // Four 40° wedges are centred on 45°, 135°, 225° and 315°. Each starts at the centre, so
    // intersecting it with the ring leaves only the red band on the ring itself.
    for (int i = 0; i < 4; ++i) {
        QPainterPath band;
        band.moveTo(c);
        band.arcTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), 45 + i * 90 - 20,
                   40);
        band.closeSubpath();
        p.setBrush(QColor(226, 56, 48));
        p.drawPath(band.intersected(ring));
    }
    // The outlines are stroked after the bands so the red does not cover the ring's edges.
    p.setPen(QPen(QColor(60, 64, 70), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, outer, outer);
    p.drawEllipse(c, inner, inner);
}

void drawPageWithCamera(QPainter& p, QRectF r) {
    QPainterPath page;
    // The page's top-right corner is cut 5 pixels each way, and the grey fold triangle drawn below
    // fills that cut.
    page.moveTo(r.left() + 3, r.top() + 1);
    page.lineTo(r.right() - 8, r.top() + 1);
    page.lineTo(r.right() - 3, r.top() + 6);
    page.lineTo(r.right() - 3, r.bottom() - 1);
    page.lineTo(r.left() + 3, r.bottom() - 1);
    page.closeSubpath();
    p.setPen(QPen(QColor(70, 76, 84), 1.0));
    p.setBrush(QColor(252, 252, 252));
    p.drawPath(page);
    p.setBrush(QColor(214, 218, 224));
    QPolygonF fold;
    fold << QPointF(r.right() - 8, r.top() + 1) << QPointF(r.right() - 8, r.top() + 6)
         << QPointF(r.right() - 3, r.top() + 6);
    p.drawPolygon(fold);
    // The camera sits in a 13-pixel square starting 5 in and 8 down. On a 24-pixel menu icon that
    // is 5 to 18 across and 8 to 21 down, inside the page's 3 to 21 and 1 to 23.
    drawCameraIcon(p, QRectF(r.left() + 5, r.top() + 8, 13, 13));
}

// ---- the options dialog's tab pictures -----------------------------------------------------

void drawPictureIcon(QPainter& p, QRectF r) {
    const SixteenGrid grid(p, r);
    const QRectF frame(0.8, 2.3, 14.4, 11.4);
    p.setPen(QPen(QColor(70, 76, 84), 0.9));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(frame, 1.2, 1.2);
    // The view is inset 1.7 units inside the frame, leaving a white border around the picture.
    const QRectF view = frame.adjusted(1.7, 1.7, -1.7, -1.7);
    QLinearGradient sky(0, view.top(), 0, view.bottom());
    sky.setColorAt(0, QColor(86, 152, 228));
    sky.setColorAt(1, QColor(196, 226, 250));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(view);
    p.setBrush(QColor(255, 196, 36));
    p.drawEllipse(QPointF(10.9, 6.4), 1.4, 1.4);
    // Two hills, cut to the view.
    QPainterPath hills;
    hills.moveTo(view.left(), view.bottom());
    hills.lineTo(view.left(), 10.4);
    hills.lineTo(5.6, 6.9);
    hills.lineTo(8.6, 10.0);
    hills.lineTo(10.6, 8.4);
    hills.lineTo(view.right(), 11.2);
    hills.lineTo(view.right(), view.bottom());
    hills.closeSubpath();
    QPainterPath inside;
    inside.addRect(view);
    QLinearGradient grass(0, 7, 0, view.bottom());
    grass.setColorAt(0, QColor(104, 186, 72));
    grass.setColorAt(1, QColor(42, 122, 40));
    p.setBrush(grass);
    // The hill polygon's ends lie on the view's edges. Intersecting it with the view keeps the
    // grass inside the picture and off the frame's border.
    p.drawPath(hills.intersected(inside));
}

// A bar with the slanted black and white stripes of a clapperboard.
void drawStripedBar(QPainter& p, QRectF bar) {
    QPainterPath shape;
    shape.addRect(bar);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 32, 36));
    p.drawPath(shape);
    QPainterPath stripes;
    // Stripes start one bar height before the left edge because each one slants by the bar's
    // height from top to bottom, so the first must begin further left to cover the left end. With
    // a period of 3.4 and a width of 1.7, half of the bar is white.
    for (double x = bar.left() - bar.height(); x < bar.right(); x += 3.4) {
        QPolygonF stripe;
        stripe << QPointF(x + bar.height(), bar.top()) << QPointF(x + bar.height() + 1.7, bar.top())
               << QPointF(x + 1.7, bar.bottom()) << QPointF(x, bar.bottom());
        stripes.addPolygon(stripe);
        stripes.closeSubpath();
    }
    p.setBrush(QColor(244, 246, 248));
    // Clipping the stripes to the bar's rectangle removes the parts of the parallelograms that
    // stick out past either end.
    p.drawPath(stripes.intersected(shape));
    p.setPen(QPen(QColor(16, 17, 19), 0.8));
    p.setBrush(Qt::NoBrush);
    // The outline is drawn last, over the stripe ends.
    p.drawRect(bar);
}

void drawClapperIcon(QPainter& p, QRectF r) {
    const SixteenGrid grid(p, r);
    const QRectF slate(1.2, 6.6, 13.6, 8.4);
    p.setPen(QPen(QColor(16, 17, 19), 0.9));
    QLinearGradient body(0, slate.top(), 0, slate.bottom());
    body.setColorAt(0, QColor(70, 76, 85));
    body.setColorAt(1, QColor(36, 39, 44));
    p.setBrush(body);
    p.drawRoundedRect(slate, 1.0, 1.0);
    drawStripedBar(p, QRectF(slate.left(), slate.top(), slate.width(), 2.4));
    // The chalk lines of the slate.
    strokeStyle(p, QColor(214, 218, 224), 0.8);
    p.drawLine(QPointF(3.0, 11.0), QPointF(13.0, 11.0));
    p.drawLine(QPointF(3.0, 13.2), QPointF(9.4, 13.2));
    // The stick, opened up around its hinge on the left.
    p.save();
    // The hinge is at (1.3, 6.3). The stick is drawn from y = −2.4 to 0, so its lower edge passes
    // through the hinge, and rotating by −16° lifts its right end away from the slate.
    p.translate(1.3, 6.3);
    p.rotate(-16);
    drawStripedBar(p, QRectF(0, -2.4, 13.4, 2.4));
    p.restore();
    p.setPen(QPen(QColor(16, 17, 19), 0.6));
    p.setBrush(QColor(200, 205, 212));
    // The pin is drawn after restore(), in unrotated grid coordinates, so it marks the hinge
    // without following the stick's angle.
    p.drawEllipse(QPointF(1.9, 6.5), 0.8, 0.8);
}

void drawGuitarIcon(QPainter& p, QRectF r) {
    const SixteenGrid grid(p, r);
    // Drawn upright around the waist, then laid with the neck towards the top right.
    p.save();
    // The guitar is drawn upright about (7.4, 8.6) with the neck at negative y, and the 45°
    // rotation turns the neck towards the upper right.
    p.translate(7.4, 8.6);
    p.rotate(45);
    const QColor edge(84, 42, 14);
    p.setPen(QPen(edge, 0.7));
    p.setBrush(QColor(58, 36, 22));
    p.drawRoundedRect(QRectF(-1.3, -10.0, 2.6, 2.9), 0.7, 0.7);
    p.setBrush(QColor(120, 70, 34));
    p.drawRect(QRectF(-0.7, -7.4, 1.4, 6.6));
    QPainterPath body;
    body.addEllipse(QPointF(0, 3.1), 3.6, 3.4);
    body.addEllipse(QPointF(0, -0.9), 2.7, 2.5);
    body = body.simplified();
    QRadialGradient wood(QPointF(-1.0, 1.0), 5.5);
    wood.setColorAt(0, QColor(250, 184, 92));
    wood.setColorAt(1, QColor(196, 108, 32));
    p.setBrush(wood);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 24, 12));
    p.drawEllipse(QPointF(0, 0.3), 1.15, 1.15);
    p.drawRoundedRect(QRectF(-1.4, 3.9, 2.8, 0.8), 0.3, 0.3);
    // The fingerboard over the top of the body, and the strings.
    p.setBrush(QColor(70, 40, 20));
    // The fingerboard is drawn after the body, so it covers the body's top where the neck joins.
    p.drawRect(QRectF(-0.55, -7.4, 1.1, 6.2));
    strokeStyle(p, QColor(236, 232, 222, 200), 0.3);
    // The strings run from inside the headstock (−8.2) past the bridge bar (3.9 to 4.7) so they
    // visibly cross both.
    p.drawLine(QPointF(-0.25, -8.2), QPointF(-0.25, 4.3));
    p.drawLine(QPointF(0.25, -8.2), QPointF(0.25, 4.3));
    p.restore();
}

void drawFolderWithCamera(QPainter& p, QRectF r) {
    {
        // This grid lives in its own block, so it is restored before drawCameraIcon sets up its
        // own. Otherwise the camera's rectangle would be scaled a second time.
        const SixteenGrid grid(p, r);
        const QColor edge(156, 104, 12);
        QPainterPath back;
        back.addRoundedRect(QRectF(0.7, 2.8, 13.0, 10.2), 1.0, 1.0);
        back.addRoundedRect(QRectF(0.7, 1.4, 5.4, 2.6), 0.8, 0.8);
        p.setPen(QPen(edge, 0.8));
        p.setBrush(QColor(222, 160, 36));
        p.drawPath(back.simplified());
        QLinearGradient front(0, 4.6, 0, 13);
        front.setColorAt(0, QColor(255, 218, 102));
        front.setColorAt(1, QColor(240, 176, 44));
        p.setBrush(front);
        p.drawRoundedRect(QRectF(0.7, 4.6, 13.0, 8.4), 1.0, 1.0);
    }
    // The camera takes the lower-right 10.4/16 of the square. On a 16-pixel tab that is the
    // rectangle (5.6, 5.6, 10.4, 10.4).
    drawCameraIcon(p, QRectF(r.left() + r.width() * 5.6 / 16, r.top() + r.height() * 5.6 / 16,
                             r.width() * 10.4 / 16, r.height() * 10.4 / 16));
}

// The files manager: two photo tiles on each other and the camera that took them.
void drawManagerIcon(QPainter& p, QRectF r) {
    // No grid is used here. Each part is mapped to its own sub-square and then sets up its own
    // grid. For a 32-pixel icon, unit = 2, the second tile is at (7, 5) with size 22, and the
    // camera at (16, 16) with size 16.
    const double unit = r.width() / 16.0;
    const auto part = [&](double left, double top, double size) {
        return QRectF(r.left() + left * unit, r.top() + top * unit, size * unit, size * unit);
    };
    drawPictureIcon(p, part(0, 0, 11));
    drawPictureIcon(p, part(3.5, 2.5, 11));
    drawCameraIcon(p, part(8, 8, 8));
}

QImage icon(int size, const std::function<void(QPainter&, QRectF)>& draw, bool antialiased) {
    QImage image = transparentCanvas(size, size);
    QPainter p(&image);
    if (antialiased) smooth(p);
    draw(p, QRectF(0, 0, size, size));
    // Painting must end before the pixels are converted and read back below.
    p.end();
    if (!antialiased) {
        // Plain icons: every pixel fully shown or fully hidden.
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qAlpha(line[x]) < 128 ? 0 : (line[x] | 0xFF000000u);
        }
    }
    return image;
}

// ---- whole pictures ----------------------------------------------------------------------

// The camera as layers with alpha, without the mode switch's knob and the shutter.
QImage cameraBase() {
    // Layers are painted bottom to top: the body first, then the parts that sit on it, with the
    // sockets and mode slot last.
    QImage image = transparentCanvas(cam::Width, cam::Height);
    QPainter p(&image);
    smooth(p);
    drawBody(p);
    drawScreen(p);
    drawViewfinder(p);
    drawGrille(p);
    drawBrand(p);
    drawThumbRest(p);
    drawSockets(p);
    drawModeSlot(p);
    return image;
}

QImage cameraSkin(const QImage& base) {
    // The base is copied so it stays free of the knob and shutter. shutterBitmap, buttonBitmap and
    // modeSwitchVideo draw their own states over crops of it.
    QImage image = base;
    QPainter p(&image);
    smooth(p);
    drawModeKnob(p, false);
    // The shutter is drawn at the same ShutButton origin that its cropped bitmaps use as (0, 0),
    // so the lit and unlit states line up with the resting picture.
    drawShutter(p, QPointF(cam::ShutButton.x, cam::ShutButton.y), false);
    // The resting buttons and the dial, so the window looks whole before its controls paint.
    for (const auto& b : {cam::SaveButton, cam::CopyButton, cam::OptionsButton, cam::ManagerButton})
        drawButtonFace(p, boxCentre(b), false);
    // The resting dial shows target type 1 (desktop) selected.
    p.drawImage(cam::CircleImg.x, cam::CircleImg.y, dial(1));
    p.end();
    return image;
}

QImage crop(const QImage& image, const cam::Box& b) {
    return image.copy(b.x, b.y, b.w, b.h);
}

QImage shutterBitmap(const QImage& base, bool lit) {
    // The crop comes from the base without a shutter, so each state is drawn over the same
    // background the window has. Transparent parts of the crop become key through keyed().
    QImage image = crop(base, cam::ShutButton);
    QPainter p(&image);
    smooth(p);
    drawShutter(p, QPointF(0, 0), lit);
    p.end();
    return keyed(image, Outline);
}

QImage buttonBitmap(const QImage& base, bool down) {
    // Both button states are cut from the Save button's box, and the face is drawn at that box's
    // middle.
    QImage image = crop(base, cam::SaveButton);
    QPainter p(&image);
    smooth(p);
    drawButtonFace(p, QPointF(cam::SaveButton.w / 2.0, cam::SaveButton.h / 2.0), down);
    p.end();
    QImage out = keyed(image, Socket);
    // The face reaches a radius of 12 (11.5 plus half the pen), so cutting at 12.6 keeps it and
    // about half a pixel of socket, and turns the rest of the socket ring into key.
    keyOutsideCircle(out, 12.6);
    return out;
}

QImage modeSwitchVideo(const QImage& base) {
    QImage image = base;
    QPainter p(&image);
    smooth(p);
    drawModeKnob(p, true);
    p.end();
    // The crop is converted to RGB32, so this piece is fully opaque. It carries no key and no
    // alpha.
    return crop(image, cam::VideoBtn).convertToFormat(QImage::Format_RGB32);
}

QImage splash(const QImage& skin) {
    // The image starts uninitialised, so the gradient fill over the whole rectangle must come
    // first.
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter p(&image);
    smooth(p);
    QRadialGradient back(QPointF(200, 110), 260);
    back.setColorAt(0, QColor(52, 62, 78));
    back.setColorAt(1, QColor(14, 16, 21));
    p.fillRect(image.rect(), back);
    // The camera, a little smaller, with a soft shadow under it.
    const QRectF place(200 - 119, 26, 238, 170);
    p.setPen(Qt::NoPen);
    QRadialGradient shade(QPointF(200, 196), 120);
    shade.setColorAt(0, QColor(0, 0, 0, 110));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shade);
    // The shadow is a flat ellipse centred at y = 198, just below the camera's box, which ends at
    // 196.
    p.drawEllipse(QPointF(200, 198), 130, 14);
    p.drawImage(place, skin);
    QFont title(FontFamily, 20, QFont::Bold);
    title.setPixelSize(30);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(title);
    p.setPen(QColor(240, 243, 247));
    p.drawText(QRectF(0, 212, 400, 36), Qt::AlignCenter, QStringLiteral("TARVEX 3"));
    QFont line(FontFamily, 9);
    line.setPixelSize(12);
    p.setFont(line);
    p.setPen(QColor(172, 181, 194));
    p.drawText(QRectF(0, 248, 400, 18), Qt::AlignCenter,
               QStringLiteral("Capture photo and video from screen"));
    p.setPen(QPen(Accent, 2));
    p.drawLine(QPointF(170, 272), QPointF(230, 272));
    QFont version(FontFamily, 7);
    version.setPixelSize(10);
    p.setFont(version);
    p.setPen(QColor(120, 128, 140));
    // The right alignment in a 392-wide box leaves an 8-pixel margin from the splash's right edge.
    p.drawText(QRectF(0, 278, 392, 16), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Version 3.0"));
    p.end();
    return image;
}

// ---- the preview popup, the target marker, the notice's mark --------------------------------

namespace pop = tvx::popup;

const QColor PopupFace(178, 182, 188);
const QColor PopupLight(236, 238, 241);
const QColor PopupShade(96, 100, 106);
const QColor PopupWord(44, 47, 52);

// The popup's frame: a grey bevelled border around a black viewing area, and the four words
// along the bottom; the word numbered `lit` (0 Camera ... 3 Exit) drawn light on blue, as the
// pointer shows it.
QImage popupFrame(int lit) {
    // The frame is opaque RGB32 drawn without the smoothing hints, so its bevel and borders stay
    // one-pixel crisp. Only the text is antialiased.
    QImage image(pop::Width, pop::Height, QImage::Format_RGB32);
    image.fill(PopupFace);
    QPainter p(&image);
    // The light top and left edges and the shaded bottom and right edges give the raised bevel.
    p.setPen(PopupLight);
    p.drawLine(0, 0, pop::Width - 1, 0);
    p.drawLine(0, 0, 0, pop::Height - 1);
    p.setPen(PopupShade);
    p.drawLine(1, pop::Height - 1, pop::Width - 1, pop::Height - 1);
    p.drawLine(pop::Width - 1, 1, pop::Width - 1, pop::Height - 1);
    const QRect display(pop::Display.x, pop::Display.y, pop::Display.w, pop::Display.h);
    p.setPen(PopupShade);
    // A stroked QRect covers its size plus the pen. Growing it by one on the top and left puts the
    // 1-pixel border just outside the display on all four sides, and the black fill then covers
    // exactly the display.
    p.drawRect(display.adjusted(-1, -1, 0, 0));
    p.fillRect(display, Qt::black);
    QFont font(FontFamily);
    font.setPixelSize(9);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(font);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The array order is what lit counts along. popupFrame(-1) matches no index, so no word is
    // highlighted.
    const std::pair<pop::Box, const char*> words[] = {
        {pop::Camera, "Camera"}, {pop::Save, "Save"}, {pop::Copy, "Copy"}, {pop::Exit, "Exit"}};
    for (int i = 0; i < 4; ++i) {
        const QRect box(words[i].first.x, words[i].first.y, words[i].first.w, words[i].first.h);
        // The blue is filled before the text is drawn, so the white word sits on top of it.
        if (i == lit) p.fillRect(box, QColor(40, 88, 168));
        p.setPen(i == lit ? QColor(255, 255, 255) : PopupWord);
        p.drawText(box, Qt::AlignCenter, QString::fromLatin1(words[i].second));
    }
    return image;
}

// A highlighted word (resources 2001 to 2004): its place cut from the frame with it lit.
QImage popupWord(int index) {
    const pop::Box boxes[] = {pop::Camera, pop::Save, pop::Copy, pop::Exit};
    const pop::Box b = boxes[index];
    // The whole frame is rendered with the word lit and only its box copied, so the piece matches
    // the frame's pixels around it exactly.
    return popupFrame(index).copy(b.x, b.y, b.w, b.h);
}

// The around-mouse target's marker (resource 4001): a mouse arrow on purple, opaque, so that its
// purple pixels can be left out of the window region.
QImage marker() {
    const int n = pop::MarkerSize;
    QImage image(n, n, QImage::Format_RGB32);
    // The key fill stays wherever the pattern has a space.
    image.fill(QColor::fromRgb(pop::MarkerKey));
    // The arrow row by row: '#' outline, '.' fill; crisp pixels, as a region needs.
    static const char* const rows[] = {
        "#               ", "##              ", "#.#             ", "#..#            ",
        "#...#           ", "#....#          ", "#.....#         ", "#......#        ",
        "#.......#       ", "#........#      ", "#.....#####     ", "#..#..#         ",
        "#.# #..#        ", "##  #..#        ", "#    #..#       ", "     ####       "};
    // Each pattern row has 16 characters. '#' pixels become black and '.' pixels white, set one by
    // one with no blending.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (rows[y][x] == '#') image.setPixel(x, y, qRgb(0, 0, 0));
            if (rows[y][x] == '.') image.setPixel(x, y, qRgb(255, 255, 255));
        }
    return image;
}

// The notice's information mark (resource 6001): a blue disc with a white "i".
void drawInformationMark(QPainter& p, QRectF r) {
    // The dot of the "i" (y = 4.6) and its stem (from y = 6.7) leave a gap of about 0.85 units
    // between them.
    const SixteenGrid grid(p, r);
    QRadialGradient fill(QPointF(6, 5), 9);
    fill.setColorAt(0, QColor(110, 170, 240));
    fill.setColorAt(1, QColor(20, 80, 180));
    p.setPen(QPen(QColor(12, 50, 120), 0.9));
    p.setBrush(fill);
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.6), 1.25, 1.25);
    p.drawRoundedRect(QRectF(6.9, 6.7, 2.2, 6.3), 0.6, 0.6);
}

} // namespace

using tvx::tools::save;

int main(int argc, char** argv) {
    // The application object has to exist before QPainter lays out any text with QFont.
    QGuiApplication app(argc, argv);
    QDir assets, dir;
    // A non-zero status from openPictureFolders ends the program with that status. Otherwise
    // assets and dir are the folders the pictures go into.
    if (const int status = tvx::tools::openPictureFolders(argc, argv, "tarvex_pictures",
                                                          QStringLiteral("tarvex"), assets, dir))
        return status;

    // The base is drawn once and reused for the skin and every cropped state.
    const QImage base = cameraBase();
    const QImage skinLayers = cameraSkin(base);
    QStringList files;
    bool ok = true;
    // Using &= means every picture is still attempted after a failure, and failures are reported
    // together at the end. files collects the names for the resource list.
    ok &= save(keyed(skinLayers, Outline), dir, QStringLiteral("camera.png"), files);
    ok &= save(shutterBitmap(base, false), dir, QStringLiteral("shutter_up.png"), files);
    ok &= save(shutterBitmap(base, true), dir, QStringLiteral("shutter_down.png"), files);
    ok &= save(buttonBitmap(base, false), dir, QStringLiteral("button_up.png"), files);
    ok &= save(buttonBitmap(base, true), dir, QStringLiteral("button_down.png"), files);
    ok &= save(glyphSave(), dir, QStringLiteral("1004.png"), files);
    ok &= save(glyphCopy(), dir, QStringLiteral("1005.png"), files);
    ok &= save(glyphOptions(), dir, QStringLiteral("1006.png"), files);
    ok &= save(glyphManager(), dir, QStringLiteral("1007.png"), files);
    ok &= save(modeSwitchVideo(base), dir, QStringLiteral("3001.png"), files);
    // Target types 1 to 4 are saved as 5001.png to 5004.png.
    for (int type = 1; type <= 4; ++type)
        ok &= save(dial(type), dir, QStringLiteral("%1.png").arg(5000 + type), files);
    ok &= save(zoomDown(), dir, QStringLiteral("zoom_down.png"), files);
    ok &= save(glyphClose(), dir, QStringLiteral("close.png"), files);
    ok &= save(glyphMinimize(), dir, QStringLiteral("minimize.png"), files);
    ok &= save(glyphHelp(), dir, QStringLiteral("help.png"), files);
    ok &= save(splash(skinLayers), dir, QStringLiteral("splash.png"), files);

    const std::function<void(QPainter&, QRectF)> trayDrawings[3] = {drawCameraIcon, drawClockIcon,
                                                                    drawRecordIcon};
    // Each tray picture is saved twice: tray0 to tray2 with soft edges, and tray98_0 to tray98_2
    // with the all-or-nothing alpha from icon().
    for (int i = 0; i < 3; ++i) {
        ok &=
            save(icon(16, trayDrawings[i], true), dir, QStringLiteral("tray%1.png").arg(i), files);
        ok &= save(icon(16, trayDrawings[i], false), dir, QStringLiteral("tray98_%1.png").arg(i),
                   files);
    }
    // The camera and life buoy are inset a pixel inside the 24-pixel square. The gear is given in
    // pixels: radius 10 about the centre (12, 12).
    const std::function<void(QPainter&, QRectF)> menuDrawings[4] = {
        [](QPainter& p, QRectF r) { drawCameraIcon(p, r.adjusted(1, 1, -1, -1)); },
        [](QPainter& p, QRectF r) { drawLifeBuoy(p, r.adjusted(1, 1, -1, -1)); },
        [](QPainter& p, QRectF r) { drawGear(p, r.center(), 10, 7.4, 3.4, QColor(58, 64, 74)); },
        drawPageWithCamera};
    for (int i = 0; i < 4; ++i)
        ok &=
            save(icon(24, menuDrawings[i], true), dir, QStringLiteral("menu%1.png").arg(i), files);
    ok &= save(icon(64, drawCameraIcon, true), dir, QStringLiteral("tarvex.png"), files);
    // The options dialog's tabs: Program, Photo, Video, Audio, Auto Save.
    const std::function<void(QPainter&, QRectF)> tabDrawings[5] = {
        drawCameraIcon, drawPictureIcon, drawClapperIcon, drawGuitarIcon, drawFolderWithCamera};
    for (int i = 0; i < 5; ++i)
        ok &= save(icon(16, tabDrawings[i], true), dir, QStringLiteral("tab%1.png").arg(i), files);
    ok &= save(popupFrame(-1), dir, QStringLiteral("popup.png"), files);
    for (int i = 0; i < 4; ++i)
        ok &= save(popupWord(i), dir, QStringLiteral("%1.png").arg(2001 + i), files);
    ok &= save(marker(), dir, QStringLiteral("4001.png"), files);
    ok &= save(icon(16, drawInformationMark, true), dir, QStringLiteral("6001.png"), files);
    // The desktop's icons of the two programs, installed into the hicolor theme (not compiled in).
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("icons/hicolor/%1x%1/apps").arg(size);
        // If a folder cannot be created, the program exits at once with 1, before any later size
        // and before the resource list is written.
        if (!assets.mkpath(folder)) {
            std::fprintf(stderr, "could not create %s/%s\n", argv[1], qPrintable(folder));
            return 1;
        }
        QDir apps(assets.filePath(folder));
        QStringList installed;
        ok &= save(icon(size, drawCameraIcon, true), apps, QStringLiteral("tarvex.png"), installed);
        ok &= save(icon(size, drawManagerIcon, true), apps, QStringLiteral("tarvex-manager.png"),
                   installed);
    }
    // The resource list is only written when every save succeeded.
    if (!ok) return 1;

    if (!tvx::tools::writeResourceList(assets, QStringLiteral("tarvex"), files, "tarvex_pictures"))
        return 1;
    return 0;
}
