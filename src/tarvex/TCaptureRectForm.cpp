/*
 * Builds and drives the target frame window. FrameRegion turns a FrameLayout into the window's
 * shape, and RefTimTimer recomputes that layout from TargetFrameLayout on each refresh. FormCreate
 * turns the marker picture once into a region made of its non-key pixels, which FrameRegion adds
 * wherever the layout puts the marker. RefTim calls RefTimTimer every 100 ms while the window
 * shows; RefTimTimer places and masks the window and picks the colour, and paintEvent fills
 * whatever the mask leaves with that colour. Mouse and key events go to m_editor, which changes
 * the target in m_state, and every edit it reports is emitted as edited.
 */
#include "TCaptureRectForm.h"

#include "PopupLayout.h"
#include "TarvexSteps.h"
#include "appshell/ExceptionEdge.h"
#include "capture/CaptureEngine.h"
#include "core/settings/SettingsStore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

namespace tvx {

namespace {

// Rect stores edges, so the size comes from width() and height(), not from Right and Bottom.
QRect qrect(const Rect& r) {
    return QRect(r.Left, r.Top, int(r.width()), int(r.height()));
}

Point pointOf(const QPointF& p) {
    const QPoint q = p.toPoint();
    return {q.x(), q.y()};
}

// 0x00BBGGRR, as the settings keep colours.
QColor colorOfValue(std::uint32_t value) {
    // The red byte is the lowest. For 0x00FF8000, red is 0x00, green is 0x80 and blue is 0xFF.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The switch covers every FrameCursor; the return after it only satisfies the compiler.
Qt::CursorShape shapeOf(FrameCursor cursor) {
    switch (cursor) {
    case FrameCursor::Arrow:
        return Qt::ArrowCursor;
    case FrameCursor::SizeHorizontal:
        return Qt::SizeHorCursor;
    case FrameCursor::SizeVertical:
        return Qt::SizeVerCursor;
    case FrameCursor::SizeAll:
        return Qt::SizeAllCursor;
    case FrameCursor::SizeFallingDiagonal:
        return Qt::SizeFDiagCursor;
    case FrameCursor::SizeRisingDiagonal:
        return Qt::SizeBDiagCursor;
    }
    return Qt::ArrowCursor;
}

// Every key other than the four arrows becomes Other, and the editor is still asked about it.
FrameKey frameKeyOf(int key) {
    switch (key) {
    case Qt::Key_Left:
        return FrameKey::Left;
    case Qt::Key_Right:
        return FrameKey::Right;
    case Qt::Key_Up:
        return FrameKey::Up;
    case Qt::Key_Down:
        return FrameKey::Down;
    default:
        return FrameKey::Other;
    }
}

} // namespace

// The window starts as its full rectangle with the hole cut out, so only the frame is opaque to
// the pointer and the screen. The ring and the marker are then added on top.
QRegion FrameRegion(const FrameLayout& layout, const QRegion& marker) {
    QRegion region(0, 0, int(layout.window.width()), int(layout.window.height()));
    region -= QRegion(qrect(layout.hole));
    if (layout.ring) {
        // Discs centred on the pixel of the control point: the point itself stays open.
        const QPoint c(layout.ringCentre.X, layout.ringCentre.Y);
        const int outer = FrameLayout::RingOuter;
        const int inner = FrameLayout::RingInner;
        // For a radius r, the box starts at c−r and is 2r+1 wide, so c is its middle pixel. The
        // inner disc is subtracted from the outer one, which leaves an annulus.
        region += QRegion(QRect(c.x() - outer, c.y() - outer, 2 * outer + 1, 2 * outer + 1),
                          QRegion::Ellipse) -
                  QRegion(QRect(c.x() - inner, c.y() - inner, 2 * inner + 1, 2 * inner + 1),
                          QRegion::Ellipse);
    }
    // The marker region is in the picture's own coordinates, so it is shifted to where paintEvent
    // draws the picture.
    if (layout.marker) region += marker.translated(layout.markerAt.X, layout.markerAt.Y);
    return region;
}

TCaptureRectForm::TCaptureRectForm(CaptureState& state, CaptureEngine& engine,
                                   const SettingsStore& store, QWidget* parent)
    // Placed by the program itself, exactly, above the other windows: no window manager.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint),
      m_state(state), m_engine(engine), m_editor(state) {
    // setMouseTracking lets mouseMoveEvent run without a pressed button, so the cursor shape can
    // follow the edges. StrongFocus lets the arrow keys arrive.
    setWindowTitle(QStringLiteral("CaptureRectForm"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    RefTim = new QTimer(this);
    RefTim->setInterval(100);
    // The timer is only started by showEvent; until then the window does not refresh itself.
    connect(RefTim, &QTimer::timeout, this, guard(this, &TCaptureRectForm::RefTimTimer));
    FormCreate(store);
}

TCaptureRectForm::~TCaptureRectForm() = default;

void TCaptureRectForm::FormCreate(const SettingsStore& store) {
    RecordStep(CaptureRectFormStep::FormCreate);
    m_marker = QImage(QStringLiteral(":/tarvex/4001.png")).convertToFormat(QImage::Format_RGB32);
    // RGB32 scanlines hold 0xFF in the alpha byte, so the key must carry it too for the comparison
    // to match.
    const QRgb key = 0xFF000000u | popup::MarkerKey;
    for (int y = 0; y < m_marker.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(m_marker.constScanLine(y));
        int x = 0;
        while (x < m_marker.width()) {
            // Runs of shown pixels, one rectangle each.
            if (line[x] == key) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < m_marker.width() && line[x] != key)
                ++x;
            // A row that reads key, shown, shown, key, shown gives the rectangles (1,y,2,1) and
            // (4,y,1,1).
            m_markerRegion += QRegion(start, y, x - start, 1);
        }
    }
    // The target's stored values are read into the shared settings here.
    m_state.Settings.ReadTargetFrame(store);
    applyColor();
    // The window is parked off screen at 1×1 until the first refresh places it.
    move(-1000, 0);
    resize(1, 1);
}

void TCaptureRectForm::applyColor() {
    // A flashing frame is left alone here; RefTimTimer picks its colour on each tick.
    if (!m_state.Settings.FlashCaptureRect) {
        m_color = colorOfValue(std::uint32_t(m_state.Settings.CaptureRectColor));
        update();
    }
}

void TCaptureRectForm::showFrame() {
    // The refresh runs before show(), so the window appears already placed and shaped rather than
    // at its parked spot.
    RefTimTimer();
    show();
    raise();
    activateWindow();
}

Rect TCaptureRectForm::controlRect() {
    // Only a control target that is not being recorded gets a window rectangle. Every other case
    // passes an empty rectangle to the layout.
    if (m_state.CaptureType != CaptureType::Control || m_state.recording()) return {};
    try {
        return m_engine.desktop().windows().windowRectAt(m_state.Settings.CapturePoint);
    } catch (const Error&) {
        return {}; // no screen to ask: an empty target, as for a point with no window
    }
}

void TCaptureRectForm::RefTimTimer() {
    m_editor.follow(pointOf(QCursor::pos()));
    if (m_state.Settings.FlashCaptureRect)
        m_color = colorOfValue(QRandomGenerator::global()->bounded(0xFFFFFFu));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect();
    // The virtual desktop is passed as edges: left plus width gives the exclusive right edge.
    m_layout = TargetFrameLayout(m_state, controlRect(),
                                 {desktop.left(), desktop.top(), desktop.left() + desktop.width(),
                                  desktop.top() + desktop.height()});
    const QRect place = qrect(m_layout.window);
    // Geometry and mask are set only when they differ, so the 100 ms refresh does not reshape an
    // unchanged native window each time.
    if (geometry() != place) setGeometry(place);
    const QRegion region = FrameRegion(m_layout, m_markerRegion);
    if (mask() != region) setMask(region);
    update();
}

void TCaptureRectForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    guarded([&] {
        RecordStep(CaptureRectFormStep::FormShow);
        RefTim->start();
    });
}

void TCaptureRectForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    guarded([&] {
        RecordStep(CaptureRectFormStep::FormHide);
        // Stopping the timer first means no refresh moves the window back on screen after the park
        // below.
        RefTim->stop();
        // A drag does not outlive the window.
        m_editor.release();
        move(-1000, 0);
    });
}

void TCaptureRectForm::closeEvent(QCloseEvent* event) {
    RecordStep(CaptureRectFormStep::FormClose);
    QWidget::closeEvent(event);
}

void TCaptureRectForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    RecordStep(CaptureRectFormStep::FormKeyDown);
    // Every key goes to the editor first. Only an edit it reports is emitted, and it triggers an
    // immediate refresh so the frame follows the key without waiting for the timer.
    const FrameEdit edit = m_editor.key(frameKeyOf(key), modifiers.testFlag(Qt::ControlModifier),
                                        modifiers.testFlag(Qt::ShiftModifier));
    if (edit == FrameEdit::None) return;
    emit edited(edit);
    RefTimTimer();
}

void TCaptureRectForm::keyPressEvent(QKeyEvent* event) {
    guarded([&] {
        FormKeyDown(event->key(), event->modifiers());
        if (event->key() == Qt::Key_Escape) {
            RecordStep(CaptureRectFormStep::FormKeyPress);
            // Esc still passes through FormKeyDown first, where it counts as Other. It then only
            // flags the running save for cancelling.
            m_state.CancelSave = true;
        }
    });
}

void TCaptureRectForm::mousePressEvent(QMouseEvent* event) {
    guarded([&] {
        RecordStep(CaptureRectFormStep::FormMouseDown);
        // Nothing gives a window of its own placing the focus: a press on it does.
        activateWindow();
        // The press takes both the screen position and the position inside the window, along with
        // the window size, so the editor can tell which edge, corner or band was hit.
        m_editor.press(event->button() == Qt::LeftButton, pointOf(event->globalPosition()),
                       pointOf(event->position()), Size{width(), height()});
    });
}

void TCaptureRectForm::mouseMoveEvent(QMouseEvent* event) {
    guarded([&] {
        const Point cursor = pointOf(event->globalPosition());
        // The cursor shape is set before the move, from the position the pointer has now.
        setCursor(shapeOf(
            m_editor.cursorAt(cursor, pointOf(event->position()), Size{width(), height()})));
        m_editor.move(cursor);
    });
}

void TCaptureRectForm::mouseReleaseEvent(QMouseEvent* event) {
    guarded([&] {
        RecordStep(CaptureRectFormStep::FormMouseUp);
        // Other buttons leave any drag in progress.
        if (event->button() != Qt::LeftButton) return;
        const FrameEdit edit = m_editor.release();
        if (edit != FrameEdit::None) emit edited(edit);
    });
}

void TCaptureRectForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole rectangle is filled; the mask decides what of it is seen. Pixels of the marker's
    // key colour lie outside the mask and stay see-through.
    painter.fillRect(rect(), m_color);
    if (m_layout.marker) painter.drawImage(m_layout.markerAt.X, m_layout.markerAt.Y, m_marker);
}

} // namespace tvx
