// Draws the files manager's pictures from code and writes them, with the resource file that
// compiles them in, into the assets folder:
//
//     QT_QPA_PLATFORM=offscreen build/tools/manager_pictures assets
//
// The output is committed; run this again only after changing a drawing. The action icons are
// 24 x 24 with alpha; the tile pictures are those a tile shows instead of a thumbnail: 1001 a
// sound file (48 x 48), 1002 a video that cannot be read (48 x 48), 1003 a photo that cannot be
// read (32 x 32).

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

using Drawing = std::function<void(QPainter&)>;

// These colours are shared by the drawings below; Accent is used only by drawAbout.
const QColor Ink(52, 58, 66);
const QColor Paper(252, 252, 252);
const QColor Accent(255, 146, 38);

// Draws on a 24-unit grid, whatever the picture's size.
QImage picture(int size, const Drawing& draw) {
    // The premultiplied ARGB image is filled with transparency, so anything a drawing leaves
    // unpainted stays at alpha 0 in the PNG.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Every drawing uses 0..24 coordinates. A 48-pixel picture is scaled by 2 and a 32-pixel one
    // by 4/3, so line widths scale too.
    p.scale(size / 24.0, size / 24.0);
    draw(p);
    return image;
}

// This sets only the pen, with round caps and joins; callers set the brush themselves.
void pen(QPainter& p, QColor colour, double width) {
    QPen line(colour, width);
    line.setCapStyle(Qt::RoundCap);
    line.setJoinStyle(Qt::RoundJoin);
    p.setPen(line);
}

void page(QPainter& p, QRectF r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    // The top-right corner is cut 4 units in each direction. The triangle drawn below fills that
    // cut as the fold, stroked with the same Ink pen.
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    pen(p, Ink, 1);
    p.setBrush(Paper);
    p.drawPath(path);
    p.setBrush(QColor(214, 218, 224));
    p.drawPolygon(QPolygonF{QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4),
                            QPointF(r.right(), r.top() + 4)});
}

void photo(QPainter& p, QRectF frame) {
    pen(p, Ink, 1);
    p.setBrush(Paper);
    p.drawRoundedRect(frame, 1.5, 1.5);
    // The picture area sits 2 units inside the frame. For drawPhotos' 21 x 16 frame that is 17 x
    // 12.
    const QRectF view = frame.adjusted(2, 2, -2, -2);
    QLinearGradient sky(0, view.top(), 0, view.bottom());
    sky.setColorAt(0, QColor(86, 152, 228));
    sky.setColorAt(1, QColor(196, 226, 250));
    // From here on nothing has an outline: sky, sun and hills are fills only.
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(view);
    p.setBrush(QColor(255, 196, 36));
    // The sun's centre is a quarter of the width in from the right and 30% down. Its radius is 9%
    // of the width, about 1.5 units for a 17-wide view.
    p.drawEllipse(QPointF(view.right() - view.width() * 0.25, view.top() + view.height() * 0.3),
                  view.width() * 0.09, view.width() * 0.09);
    QPainterPath hills;
    // The hills start and end on the bottom edge and climb in between, so the closed path fills
    // everything under the ridge line.
    hills.moveTo(view.left(), view.bottom());
    hills.lineTo(view.left(), view.top() + view.height() * 0.7);
    hills.lineTo(view.left() + view.width() * 0.35, view.top() + view.height() * 0.35);
    hills.lineTo(view.left() + view.width() * 0.6, view.top() + view.height() * 0.7);
    hills.lineTo(view.left() + view.width() * 0.75, view.top() + view.height() * 0.55);
    hills.lineTo(view.right(), view.top() + view.height() * 0.8);
    hills.lineTo(view.right(), view.bottom());
    hills.closeSubpath();
    p.setBrush(QColor(60, 150, 56));
    p.drawPath(hills);
}

void filmStrip(QPainter& p, QRectF r) {
    pen(p, QColor(16, 17, 19), 1);
    p.setBrush(QColor(40, 43, 48));
    p.drawRoundedRect(r, 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 238, 240));
    // A hole is added only while it fits before the right edge. For drawVideos' strip (left 1.5,
    // width 21) x runs 2.7, 5.9 … 18.7: six holes along the top and six along the bottom.
    for (double x = r.left() + 1.2; x + 1.6 < r.right(); x += 3.2) {
        p.drawRect(QRectF(x, r.top() + 0.8, 1.6, 1.4));
        p.drawRect(QRectF(x, r.bottom() - 2.2, 1.6, 1.4));
    }
    p.setBrush(QColor(120, 180, 240));
    // Two picture frames sit between the rows of holes, each half the width less 3 units. With
    // height 14 they are 7.5 x 8.
    const double inner = r.height() - 6;
    p.drawRect(QRectF(r.left() + 2, r.top() + 3, r.width() / 2 - 3, inner));
    p.drawRect(QRectF(r.center().x() + 1, r.top() + 3, r.width() / 2 - 3, inner));
}

void note(QPainter& p, QPointF at, double scale, QColor colour) {
    // The note is drawn around its own origin, the first head. save/restore keeps the translate,
    // scale, pen and brush from reaching the caller's later drawing.
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(0, 0), 3.2, 2.4);
    p.drawEllipse(QPointF(9, -2), 3.2, 2.4);
    pen(p, colour, 1.6);
    p.drawLine(QPointF(2.8, 0), QPointF(2.8, -12));
    p.drawLine(QPointF(11.8, -2), QPointF(11.8, -14));
    p.setPen(Qt::NoPen);
    QPolygonF beam{QPointF(2, -12.8), QPointF(12.6, -14.8), QPointF(12.6, -11.8), QPointF(2, -9.8)};
    p.drawPolygon(beam);
    p.restore();
}

void folder(QPainter& p, QRectF r) {
    const QColor edge(156, 104, 12);
    QPainterPath back;
    back.addRoundedRect(QRectF(r.left(), r.top() + 2, r.width(), r.height() - 2), 1.2, 1.2);
    back.addRoundedRect(QRectF(r.left(), r.top(), r.width() * 0.42, 4), 1, 1);
    pen(p, edge, 1);
    p.setBrush(QColor(222, 160, 36));
    // simplified() merges the tab and the body into one outline, so no seam is stroked where they
    // overlap. The front panel is then drawn 5 units lower, over the back.
    p.drawPath(back.simplified());
    QLinearGradient front(0, r.top() + 5, 0, r.bottom());
    front.setColorAt(0, QColor(255, 218, 102));
    front.setColorAt(1, QColor(240, 176, 44));
    p.setBrush(front);
    p.drawRoundedRect(QRectF(r.left(), r.top() + 5, r.width(), r.height() - 5), 1.2, 1.2);
}

void gear(QPainter& p, QPointF c, double outer, double inner, double hole) {
    QPainterPath path;
    const int teeth = 8;
    // The circle is split into 16 arcs of π/8, each replaced by a chord. Even ones lie at the
    // outer radius and odd ones at the inner, and the lines joining them form the flanks: 8 teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = (i - 0.5) * std::numbers::pi / teeth;
        const double a1 = (i + 0.5) * std::numbers::pi / teeth;
        const double radius = i % 2 == 0 ? outer : inner;
        const QPointF p0 = c + QPointF(std::cos(a0), std::sin(a0)) * radius;
        const QPointF p1 = c + QPointF(std::cos(a1), std::sin(a1)) * radius;
        if (i == 0)
            path.moveTo(p0);
        else
            path.lineTo(p0);
        path.lineTo(p1);
    }
    path.closeSubpath();
    QPainterPath centre;
    centre.addEllipse(c, hole, hole);
    pen(p, QColor(40, 44, 50), 0.8);
    p.setBrush(QColor(130, 138, 150));
    // The hole is cut out of the path rather than painted over, so it stays transparent.
    p.drawPath(path.subtracted(centre));
}

// A round red sign with a white cross: something could not be read.
void failedMark(QPainter& p, QPointF c, double radius) {
    pen(p, QColor(120, 14, 14), 0.8);
    p.setBrush(QColor(214, 40, 36));
    p.drawEllipse(c, radius, radius);
    // The cross's stroke width and arm length follow the radius. A radius of 5 gives a 1.75-wide
    // stroke with arms reaching 2.25 units from the centre.
    pen(p, Qt::white, radius * 0.35);
    const double d = radius * 0.45;
    p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
}

// ---- the actions ----------------------------------------------------------------------------

void drawView(QPainter& p) {
    QPainterPath eye;
    eye.moveTo(2, 12);
    // Two quadratic curves through (2,12) and (22,12), bulging up and down, make the eye's
    // outline.
    eye.quadTo(12, 1, 22, 12);
    eye.quadTo(12, 23, 2, 12);
    pen(p, Ink, 1.2);
    p.setBrush(Paper);
    p.drawPath(eye);
    // The gradient's centre is one unit up and left of the circle's centre, so the light part sits
    // off-centre.
    QRadialGradient iris(QPointF(11, 11), 5);
    iris.setColorAt(0, QColor(90, 160, 230));
    iris.setColorAt(1, QColor(20, 70, 140));
    p.setBrush(iris);
    p.drawEllipse(QPointF(12, 12), 4.6, 4.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 14, 20));
    p.drawEllipse(QPointF(12, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(10.6, 10.6), 0.9, 0.9);
}

void drawSave(QPainter& p) {
    pen(p, QColor(20, 40, 80), 1);
    p.setBrush(QColor(52, 96, 170));
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 1.5, 1.5);
    p.setBrush(Paper);
    p.drawRect(QRectF(6, 3, 12, 7));
    p.setBrush(QColor(200, 206, 214));
    p.drawRect(QRectF(7, 14, 10, 7));
    p.setBrush(QColor(52, 96, 170));
    p.drawRect(QRectF(14, 4.5, 2.2, 4));
}

void drawCopy(QPainter& p) {
    page(p, QRectF(3, 2, 11, 14));
    page(p, QRectF(9, 8, 11, 14));
    pen(p, QColor(150, 156, 166), 1);
    // Lines at y = 13, 15.5, 18 and 20.5 fall inside the front page, which spans y 8..22.
    for (double y = 13; y < 21; y += 2.5)
        p.drawLine(QPointF(11.5, y), QPointF(17.5, y));
}

void drawDelete(QPainter& p) {
    pen(p, QColor(120, 14, 14), 1);
    QLinearGradient body(4, 0, 20, 0);
    body.setColorAt(0, QColor(240, 90, 80));
    body.setColorAt(1, QColor(180, 30, 26));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(6, 7, 12, 14), 1.2, 1.2);
    p.drawRoundedRect(QRectF(4, 4, 16, 3), 1, 1);
    p.drawRect(QRectF(10, 2, 4, 2));
    pen(p, QColor(255, 220, 216), 1.2);
    // Three stripes at x = 9, 12 and 15, inside the 6..18 body.
    for (double x = 9; x <= 15; x += 3)
        p.drawLine(QPointF(x, 10), QPointF(x, 18));
}

void drawProperties(QPainter& p) {
    page(p, QRectF(4, 2, 16, 20));
    pen(p, QColor(36, 98, 180), 1.4);
    // Four rows at y = 8, 11.5, 15 and 18.5, each a dot followed by a line.
    for (double y = 8; y < 20; y += 3.5) {
        p.drawPoint(QPointF(7.5, y));
        p.drawLine(QPointF(10, y), QPointF(17, y));
    }
}

void drawOptions(QPainter& p) {
    gear(p, QPointF(12, 12), 10, 7.4, 3.4);
}

void drawHelp(QPainter& p) {
    QRadialGradient ball(QPointF(9, 8), 12);
    ball.setColorAt(0, QColor(110, 170, 240));
    ball.setColorAt(1, QColor(24, 84, 170));
    pen(p, QColor(14, 50, 110), 1);
    p.setBrush(ball);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    p.setPen(Qt::white);
    // If this family is not installed, Qt substitutes another, so the glyph can differ between
    // machines.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(15);
    p.setFont(font);
    // The rectangle is the ball's bounding square, so the mark is centred on the ball.
    p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
}

void drawAbout(QPainter& p) {
    QRadialGradient ball(QPointF(9, 8), 12);
    ball.setColorAt(0, QColor(255, 190, 110));
    ball.setColorAt(1, Accent);
    pen(p, QColor(150, 80, 10), 1);
    p.setBrush(ball);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 7), 1.7, 1.7);
    p.drawRoundedRect(QRectF(10.5, 10, 3, 8.5), 1, 1);
}

void drawExit(QPainter& p) {
    pen(p, Ink, 1);
    p.setBrush(QColor(150, 100, 60));
    p.drawRect(QRectF(4, 2, 11, 20));
    p.setBrush(QColor(230, 230, 230));
    p.drawEllipse(QPointF(12.5, 12), 1, 1);
    pen(p, QColor(24, 128, 40), 2.2);
    p.drawLine(QPointF(14, 12), QPointF(22, 12));
    p.drawLine(QPointF(19, 9), QPointF(22, 12));
    p.drawLine(QPointF(19, 15), QPointF(22, 12));
}

void drawPhotos(QPainter& p) {
    photo(p, QRectF(1.5, 4, 21, 16));
}

void drawVideos(QPainter& p) {
    filmStrip(p, QRectF(1.5, 5, 21, 14));
}

void drawAudio(QPainter& p) {
    note(p, QPointF(5, 19), 1.0, QColor(36, 98, 180));
}

void drawBrowse(QPainter& p) {
    folder(p, QRectF(1.5, 4, 19, 15));
    pen(p, QColor(24, 128, 40), 2);
    p.drawLine(QPointF(12, 15), QPointF(21, 6));
    p.drawLine(QPointF(16, 6), QPointF(21, 6));
    p.drawLine(QPointF(21, 6), QPointF(21, 11));
}

void drawSelectAll(QPainter& p) {
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            const QRectF tile(2.5 + col * 10, 2.5 + row * 10, 9, 9);
            pen(p, QColor(36, 98, 180), 1);
            p.setBrush(QColor(190, 214, 246));
            p.drawRect(tile);
        }
}

// ---- the tiles' own pictures ----------------------------------------------------------------

void drawSoundTile(QPainter& p) {
    page(p, QRectF(3, 1, 18, 22));
    note(p, QPointF(7, 18), 0.8, QColor(36, 98, 180));
}

void drawBrokenVideoTile(QPainter& p) {
    filmStrip(p, QRectF(1.5, 4, 21, 14));
    failedMark(p, QPointF(17, 17), 5);
}

void drawBrokenPhotoTile(QPainter& p) {
    photo(p, QRectF(1, 3, 20, 16));
    failedMark(p, QPointF(17, 17), 5.5);
}

// The program's icon: a tile of a photo over a folder.
void drawProgram(QPainter& p) {
    folder(p, QRectF(1, 3, 22, 18));
    photo(p, QRectF(7, 8, 15, 12));
}

} // namespace

using tvx::tools::save;

int main(int argc, char** argv) {
    // Painting text in drawHelp needs a GUI application to exist first; the offscreen platform
    // lets it run without a display.
    QGuiApplication app(argc, argv);
    QDir assets, dir;
    // A non-zero status means the command line was wrong (2) or the folder could not be made (1);
    // the message has already been printed.
    if (const int status = tvx::tools::openPictureFolders(argc, argv, "manager_pictures",
                                                          QStringLiteral("manager"), assets, dir))
        return status;

    // Each name becomes its file name with ".png" and its alias in the resource list, in this
    // order.
    const std::pair<const char*, Drawing> actions[] = {
        {"view", drawView},
        {"save", drawSave},
        {"copy", drawCopy},
        {"delete", drawDelete},
        {"properties", drawProperties},
        {"options", drawOptions},
        {"help", drawHelp},
        {"about", drawAbout},
        {"exit", drawExit},
        {"photos", drawPhotos},
        {"videos", drawVideos},
        {"audio", drawAudio},
        {"browse", drawBrowse},
        {"selectall", drawSelectAll},
    };
    QStringList files;
    bool ok = true;
    // The &= keeps drawing and saving after a failure, so every bad file is reported before the
    // tool exits.
    for (const auto& [name, draw] : actions)
        ok &=
            save(picture(24, draw), dir, QString::fromLatin1(name) + QStringLiteral(".png"), files);
    // Tiles 1001 and 1002 are 48 pixels and 1003 is 32; the program icon is also drawn at 48.
    ok &= save(picture(48, drawSoundTile), dir, QStringLiteral("1001.png"), files);
    ok &= save(picture(48, drawBrokenVideoTile), dir, QStringLiteral("1002.png"), files);
    ok &= save(picture(32, drawBrokenPhotoTile), dir, QStringLiteral("1003.png"), files);
    ok &= save(picture(48, drawProgram), dir, QStringLiteral("program.png"), files);
    // files names only pictures that saved. On any failure the tool stops before writing the list,
    // leaving any earlier .qrc unchanged.
    if (!ok) return 1;

    // This writes assets/manager.qrc under the prefix /manager.
    if (!tvx::tools::writeResourceList(assets, QStringLiteral("manager"), files,
                                       "manager_pictures"))
        return 1;
    return 0;
}
