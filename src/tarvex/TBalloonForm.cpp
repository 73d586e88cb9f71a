/*
 * A balloon-style notice window: frameless, kept on top, outside the window manager's control, in
 * tooltip colours, with rounded corners, a drawn close cross and a ten-second hide timer.
 * ShowNotice sizes the window to its text, places it with NoticePlace, shows it and starts the
 * timer; the cross or the timer closes it. Key presses are passed on to the capture-rectangle form
 * it was given, which must outlive the balloon.
 */
#include "TBalloonForm.h"

#include "PopupPlacement.h"
#include "TCaptureRectForm.h"
#include "TarvexSteps.h"
#include "appshell/ExceptionEdge.h"
#include "widgets/ClickLabel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace tvx {

namespace {

// The designed width, and the cross's distance from the right edge.
constexpr int DesignWidth = 257;
// The cross's left edge at the design width; at 257 that leaves 21 pixels to the right edge.
constexpr int CloseLeft = 236;
// Ellipses 20 wide give rounded corners of radius 10.
constexpr int Corner = 20; // the corners' ellipses are this wide and high

// The cross of the close button, drawn: no font of this desktop is sure to have one.
QPixmap cross(const QColor& colour) {
    QPixmap pixmap(13, 13);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(QPointF(3, 3), QPointF(10, 10));
    p.drawLine(QPointF(10, 3), QPointF(3, 10));
    return pixmap;
}

// The window's mask, so nothing is shown outside the rounded corners.
QRegion roundedRegion(int width, int height) {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width, height), Corner / 2.0, Corner / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

} // namespace

TBalloonForm::TBalloonForm(TCaptureRectForm& frame, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint),
      m_frame(frame) {
    setWindowTitle(QStringLiteral("BalloonForm"));
    setFocusPolicy(Qt::StrongFocus);
    QPalette colours = palette();
    // Window and text take the tooltip colours of the current palette.
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    setAutoFillBackground(true);
    QFont face(QStringLiteral("Sans Serif"));
    face.setPointSize(8);
    setFont(face);
    // The design size; ShowNotice sets the real one from the text.
    resize(DesignWidth, 88);

    Img = new QLabel(this);
    Img->setGeometry(16, 8, 16, 16);
    TitleLbl = new QLabel(this);
    TitleLbl->move(40, 8);
    QFont bold = face;
    bold.setBold(true);
    TitleLbl->setFont(bold);
    TextLbl = new QLabel(this);
    TextLbl->move(8, 32);
    CloseBtn = new ClickLabel(this);
    CloseBtn->setGeometry(CloseLeft, 2, 16, 16);
    CloseBtn->setAlignment(Qt::AlignCenter);
    CloseBtn->setCursor(Qt::PointingHandCursor);
    CloseBtn->setPixmap(cross(colours.color(QPalette::ToolTipText)));
    connect(CloseBtn, &ClickLabel::clicked, this, guard(this, &TBalloonForm::CloseBtnClick));
    HideTimer = new QTimer(this);
    HideTimer->setInterval(10000);
    connect(HideTimer, &QTimer::timeout, this, guard(this, &TBalloonForm::HideTimerTimer));
    FormCreate();
}

TBalloonForm::~TBalloonForm() = default;

void TBalloonForm::FormCreate() {
    RecordStep(BalloonFormStep::FormCreate);
    Img->setPixmap(QPixmap::fromImage(QImage(QStringLiteral(":/tarvex/6001.png"))));
}

void TBalloonForm::ShowNotice(const QString& title, const QString& text) {
    TitleLbl->setText(title);
    TitleLbl->adjustSize();
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    TextLbl->setText(lines);
    TextLbl->adjustSize();
    // TextLbl sits at x 8 and y 32, so 16 and 40 leave an 8-pixel margin around it: text of 200 by
    // 30 gives a window of 216 by 70.
    const int w = TextLbl->width() + 16;
    const int h = TextLbl->height() + 40;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, an area of the notice's own size at the origin stands in for the
    // work area.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, w, h);
    const Point at = NoticePlace(
        {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()}, {w, h});
    setGeometry(at.X, at.Y, w, h);
    // The cross keeps its distance from the right edge.
    CloseBtn->move(w - (DesignWidth - CloseLeft), 2);
    // The mask is rebuilt for each size, so the corners fit every notice.
    setMask(roundedRegion(w, h));
    show();
    raise();
    activateWindow();
    update();
    // Starting again restarts the ten seconds for each new notice.
    HideTimer->start();
}

void TBalloonForm::CloseBtnClick() {
    RecordStep(BalloonFormStep::CloseBtnClick);
    close();
}

void TBalloonForm::HideTimerTimer() {
    RecordStep(BalloonFormStep::HideTimerTimer);
    // The timer repeats, so it is stopped to close only once.
    HideTimer->stop();
    close();
}

void TBalloonForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(palette().color(QPalette::WindowText));
    // Half-pixel offsets put the one-pixel border on pixel centres, inside the mask.
    painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0), Corner / 2.0,
                            Corner / 2.0);
}

void TBalloonForm::keyPressEvent(QKeyEvent* event) {
    // Keys go to the capture-rectangle form's key handler, so they act on the camera while the
    // balloon has focus.
    guarded([&] { m_frame.FormKeyDown(event->key(), event->modifiers()); });
}

} // namespace tvx
