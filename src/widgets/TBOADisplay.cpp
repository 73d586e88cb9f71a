#include "TBOADisplay.h"

#include "ResourceStream.h"
#include "appshell/ExceptionEdge.h"

#include "core/io/FileStream.h"

#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace tvx {

namespace {

// The picture with every pixel of its bottom-left pixel's colour made fully transparent. The key
// becomes alpha before any scaling, so that smooth scaling blends edges with what lies behind the
// control and not with the key colour.
QImage keyedImage(const tvx::Bitmap& picture) {
    const int width = picture.width();
    const int height = picture.height();
    QImage keyed(width, height, QImage::Format_ARGB32_Premultiplied);
    const std::uint8_t* key = picture.pixel(0, height - 1);
    const std::uint8_t kb = key[0], kg = key[1], kr = key[2];
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = picture.row(y);
        auto* dst = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < width; ++x, src += 3) {
            const bool isKey = src[0] == kb && src[1] == kg && src[2] == kr;
            dst[x] = isKey ? 0 : qRgb(src[2], src[1], src[0]);
        }
    }
    return keyed;
}

} // namespace

TBOADisplay::TBOADisplay(QWidget* parent) : QWidget(parent) {
    // paintEvent covers every pixel, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TBOADisplay::~TBOADisplay() = default;

void TBOADisplay::OpenData() {
    m_stream->setPosition(0);
    m_decoder.OpenRead();
    m_animationWidth = m_decoder.Width();
    m_animationHeight = m_decoder.Height();
    m_interval = m_decoder.Interval();
    m_title = m_decoder.Title();
    if (OnOpen) OnOpen(*this);
}

void TBOADisplay::CloseData() {
    enableTimer(false);
    m_decoder.CloseRead();
    m_animationWidth = 0;
    m_animationHeight = 0;
    m_interval = 0;
    m_title.clear();
    if (OnClose) OnClose(*this);
}

void TBOADisplay::StartPlaying() {
    if (!isOpen()) return;
    if (m_repetitions != 0) {
        if (m_playCount == m_repetitions) {
            SetActivate(false);
            return;
        }
        ++m_playCount;
    }
    // The decoder only goes forwards: every (re)start decodes frames 0 to StartFrame.
    while (m_decoder.ReadFrame() >= 0 && m_decoder.FrameIndex() != m_startFrame) {
    }
    showDecodedFrame();
    enableTimer(true);
    DrawFrame();
}

void TBOADisplay::restart() {
    CloseData();
    OpenData();
    StartPlaying();
}

void TBOADisplay::showDecodedFrame() {
    // The one copy of a decoded frame; painting reads it in place.
    m_picture = m_decoder.Bitmap();
    if (OnFrame) OnFrame(*this);
}

void TBOADisplay::enableTimer(bool on) {
    // A Qt timer of interval 0 would fire on every pass of the event loop; an animation without an
    // interval shows its first frame only.
    if (on && isOpen() && m_interval > 0) {
        if (!m_timer.isActive()) m_timer.start(m_interval, Qt::PreciseTimer, this);
    } else {
        m_timer.stop();
    }
}

void TBOADisplay::SetActivate(bool value) {
    m_activate = value;
    m_playCount = 0;
    const std::int64_t index = m_decoder.FrameIndex();
    if (value && isOpen() && (index == -1 || index == m_stopFrame)) {
        restart();
        return;
    }
    enableTimer(value);
}

void TBOADisplay::SetCenter(bool value) {
    m_center = value;
    DrawFrame();
}

void TBOADisplay::SetProportional(bool value) {
    m_proportional = value;
    DrawFrame();
}

void TBOADisplay::SetStretch(bool value) {
    m_stretch = value;
    DrawFrame();
}

void TBOADisplay::SetTransparent(bool value) {
    m_transparent = value;
    DrawFrame();
}

void TBOADisplay::SetStartFrame(std::uint32_t value) {
    m_startFrame = value;
    if (m_decoder.FrameIndex() < std::int64_t(value) && m_activate && isOpen()) restart();
}

void TBOADisplay::SetStopFrame(std::int32_t value) {
    m_stopFrame = value;
    if (value < m_decoder.FrameIndex() && m_activate && isOpen()) restart();
}

void TBOADisplay::release() {
    if (!m_stream) return;
    CloseData();
    m_decoder.SetStream(nullptr);
    m_stream.reset();
    m_picture = tvx::Bitmap();
    DrawFrame();
}

void TBOADisplay::openStream(std::unique_ptr<tvx::Stream> stream) {
    // A stream whose header fails stays until the next source is set or the control goes, as
    // the decoder's stream; nothing is open meanwhile.
    m_stream = std::move(stream);
    m_decoder.SetStream(m_stream.get());
    OpenData();
    if (m_autoSize) {
        int width = 0, height = 0;
        if (CanAutoSize(width, height)) resize(width, height);
    }
    updateGeometry();
    if (m_activate) StartPlaying();
}

void TBOADisplay::SetFileName(const QString& value) {
    m_fileName = value;
    release();
    if (value.isEmpty()) return;
    m_resourceInstance.clear();
    m_resourceID = 0;
    m_resourceName.clear();
    openStream(std::make_unique<FileStream>(QFile::encodeName(value).toStdString(),
                                            FileStream::Mode::OpenRead));
}

void TBOADisplay::SetResourceInstance(const QString& value) {
    m_resourceInstance = value;
    if (!value.isEmpty()) {
        m_fileName.clear();
        LoadResource();
    }
}

void TBOADisplay::SetResourceID(std::int32_t value) {
    m_resourceID = value;
    if (value != 0) {
        m_fileName.clear();
        LoadResource();
    }
}

void TBOADisplay::LoadResource() {
    release();
    if (m_resourceInstance.isEmpty() || (m_resourceID <= 0 && m_resourceName.isEmpty())) return;
    const QString name = m_resourceName.isEmpty() ? QString::number(m_resourceID) : m_resourceName;
    openStream(std::make_unique<ResourceStream>(m_resourceInstance, QStringLiteral("BOA"), name));
}

void TBOADisplay::SetAutoSize(bool value) {
    m_autoSize = value;
    int width = 0, height = 0;
    if (value && CanAutoSize(width, height)) resize(width, height);
    updateGeometry();
}

QColor TBOADisplay::Color() const {
    return palette().color(backgroundRole());
}

void TBOADisplay::SetColor(const QColor& value) {
    QPalette colours = palette();
    colours.setColor(backgroundRole(), value);
    setPalette(colours);
    DrawFrame();
}

void TBOADisplay::GoToFrame(std::uint32_t n) {
    if (!isOpen()) return;
    CloseData();
    OpenData();
    m_playCount = 0;
    std::int64_t target = n;
    if (target < m_startFrame) target = m_startFrame;
    if (m_stopFrame != -1 && m_stopFrame < target) target = m_startFrame;
    while (m_decoder.ReadFrame() >= 0 && m_decoder.FrameIndex() != target) {
    }
    showDecodedFrame();
    m_activate = true;
    enableTimer(true);
    DrawFrame();
}

void TBOADisplay::NextFrame() {
    if (!isOpen()) return;
    if (m_stopFrame == std::int64_t(m_startFrame)) {
        DrawFrame(); // the range is one still frame
        return;
    }
    if (m_decoder.FrameIndex() == m_stopFrame) {
        // The stop frame stayed on show for one interval; the range starts again.
        restart();
        return;
    }
    if (m_decoder.ReadFrame() < 0)
        restart();
    else
        showDecodedFrame();
    DrawFrame();
}

void TBOADisplay::DrawFrame() {
    update();
}

bool TBOADisplay::CanAutoSize(int& newWidth, int& newHeight) const {
    if (m_animationWidth == 0) return false;
    newWidth = m_animationWidth;
    newHeight = m_animationHeight;
    return true;
}

QSize TBOADisplay::sizeHint() const {
    int width = 0, height = 0;
    if (m_autoSize && CanAutoSize(width, height)) return {width, height};
    return QWidget::sizeHint();
}

QRect TBOADisplay::frameRect(QSize control, QSize picture, bool center, bool proportional,
                             bool stretch) {
    if (picture.width() <= 0 || picture.height() <= 0) return {};
    QSize copy = stretch && !proportional ? control : picture;
    if (proportional) {
        const double scale = std::min(double(control.width()) / copy.width(),
                                      double(control.height()) / copy.height());
        // A proportional picture only ever shrinks, unless Stretch lets it grow.
        if (scale <= 1.0 || stretch)
            copy = QSize(int(std::lround(copy.width() * scale)),
                         int(std::lround(copy.height() * scale)));
    }
    QPoint position;
    if (center) // integer division rounds towards zero, also when the copy is the larger
        position = {(control.width() - copy.width()) / 2, (control.height() - copy.height()) / 2};
    return {position, copy};
}

void TBOADisplay::paintEvent(QPaintEvent* event) {
    guarded([&] {
        // The widget paints into Qt's backing store, an off-screen buffer that reaches the screen
        // in one flush, so a frame never flickers.
        QPainter painter(this);
        painter.fillRect(event->rect(), Color());
        if (m_picture.isEmpty()) return;
        const QSize pictureSize(m_picture.width(), m_picture.height());
        const QRect target = frameRect(size(), pictureSize, m_center, m_proportional, m_stretch);
        if (target.isEmpty()) return;
        const QImage image =
            m_transparent ? keyedImage(m_picture)
                          : QImage(m_picture.data(), pictureSize.width(), pictureSize.height(),
                                   qsizetype(m_picture.stride()), QImage::Format_BGR888);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != pictureSize);
        painter.drawImage(target, image);
    });
}

void TBOADisplay::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    guarded([this] {
        try {
            NextFrame();
        } catch (...) {
            // Paused on the last good frame, so that damaged data is reported once and not again
            // on every tick; the program's handler receives the error at this handler's edge.
            m_activate = false;
            m_timer.stop();
            throw;
        }
    });
}

} // namespace tvx
