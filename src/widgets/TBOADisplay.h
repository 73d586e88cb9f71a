#pragma once

#include "core/image/Bitmap.h"
#include "core/formats/TBOA.h"

#include <QBasicTimer>
#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace tvx {

class Stream;

// Plays BOA data from a file or from a compiled-in resource of type "BOA", one frame per tick of
// a timer at the animation's own interval, looping over the range StartFrame..StopFrame
// (StopFrame -1: to the end of the data), Repetitions times (0: without end).
//
// BOA has no key frames, so every restart (end of the data, stop frame reached, GoToFrame, a
// range change) reopens the data and decodes from frame 0.
//
// Errors met while opening (a missing file or resource, "Data is not BOA", ...) are thrown to
// whoever set the property. Errors met while playing (damaged data) stop the timer, leave the
// control paused on the last good frame with Activate false, and then leave timerEvent, so that
// they reach the program's handler in its QApplication::notify. A program that plays files must
// have that handler: an exception that leaves notify ends the process.
//
// A decoded frame is copied once, into the picture; painting reads the picture in place.
class TBOADisplay : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Activate READ Activate WRITE SetActivate)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(bool Proportional READ Proportional WRITE SetProportional)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(quint32 Repetitions READ Repetitions WRITE SetRepetitions)
    Q_PROPERTY(quint32 StartFrame READ StartFrame WRITE SetStartFrame)
    Q_PROPERTY(qint32 StopFrame READ StopFrame WRITE SetStopFrame)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

public:
    // A notification event; the argument is the control that sends it.
    using TNotifyEvent = std::function<void(TBOADisplay& sender)>;

    explicit TBOADisplay(QWidget* parent = nullptr);
    // Closes open data without firing OnClose: by now the owner may be half destroyed.
    ~TBOADisplay() override;
    TBOADisplay(const TBOADisplay&) = delete;
    TBOADisplay& operator=(const TBOADisplay&) = delete;

    // Fired after data has been opened and its header read (also on every restart).
    TNotifyEvent OnOpen;
    // Fired after data has been closed (also on every restart).
    TNotifyEvent OnClose;
    // Fired each time a newly decoded frame has been copied into the picture, before it is painted.
    TNotifyEvent OnFrame;

    bool Activate() const { return m_activate; }
    // True resumes from the frame on show, or restarts the range when nothing has been decoded
    // yet or the stop frame is on show; false pauses on the frame on show. Resets the play count.
    void SetActivate(bool value);
    bool Center() const { return m_center; }
    void SetCenter(bool value);
    bool Proportional() const { return m_proportional; }
    void SetProportional(bool value);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool value);
    // Leaves out every pixel of the colour of the picture's bottom-left pixel.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    std::uint32_t Repetitions() const { return m_repetitions; }
    void SetRepetitions(std::uint32_t value) { m_repetitions = value; }
    std::uint32_t StartFrame() const { return m_startFrame; }
    // Restarts when playing and the decoder is before the new start.
    void SetStartFrame(std::uint32_t value);
    std::int32_t StopFrame() const { return m_stopFrame; }
    // Restarts when playing and the decoder is past the new stop.
    void SetStopFrame(std::int32_t value);
    const QString& FileName() const { return m_fileName; }
    // Closes what is open; a non-empty name opens that file, takes its size (AutoSize) and plays
    // it when Activate is true. Throws the file's open error or the decoder's header error.
    void SetFileName(const QString& value);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    // The background, painted where the picture is not.
    QColor Color() const;
    void SetColor(const QColor& value);

    // The module whose resources hold the animation: the root of its Qt resources, such as
    // ResourceStream::ProgramResources (":"); empty for none. A non-empty value forgets FileName
    // and loads the resource.
    const QString& ResourceInstance() const { return m_resourceInstance; }
    void SetResourceInstance(const QString& value);
    std::int32_t ResourceID() const { return m_resourceID; }
    // A non-zero value forgets FileName and loads the resource ":/boa/ID" of ResourceInstance.
    // Throws "Resource ID not found".
    void SetResourceID(std::int32_t value);
    // When not empty, LoadResource opens this name instead of ResourceID; it takes effect at the
    // next load.
    const QString& ResourceName() const { return m_resourceName; }
    void SetResourceName(const QString& value) { m_resourceName = value; }

    // Reopens the data, shows frame n (StartFrame when n lies outside the range) and plays on from
    // there with Activate true and no repetitions counted yet.
    void GoToFrame(std::uint32_t n);
    // The timer's handler: shows the next frame of the range. Public so that an owner can step.
    void NextFrame();
    // Asks for a repaint of the frame on show; the paint composes it over the background.
    void DrawFrame();
    // Proposes the animation's size when data is open.
    bool CanAutoSize(int& newWidth, int& newHeight) const;

    std::int64_t FrameIndex() const { return m_decoder.FrameIndex(); }
    std::uint16_t AnimationWidth() const { return m_animationWidth; }
    std::uint16_t AnimationHeight() const { return m_animationHeight; }
    std::int32_t Interval() const { return m_interval; }
    const std::string& Title() const { return m_title; }
    // The frame on show; empty when nothing is.
    const tvx::Bitmap& Picture() const { return m_picture; }
    // Whether the timer runs (never for an interval of 0 or less).
    bool IsPlaying() const { return m_timer.isActive(); }

    // Where a picture of the given size is drawn in a control of the given size.
    static QRect frameRect(QSize control, QSize picture, bool center, bool proportional,
                           bool stretch);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool isOpen() const { return m_animationWidth != 0; }
    void OpenData();
    void CloseData();
    void StartPlaying();
    void LoadResource();
    void restart();
    // Closes open data and frees its stream, showing only the background.
    void release();
    void openStream(std::unique_ptr<tvx::Stream> stream);
    void showDecodedFrame();
    void enableTimer(bool on);

    // The stream is declared before the decoder that reads it, so it outlives it.
    std::unique_ptr<tvx::Stream> m_stream;
    TBOA m_decoder;
    tvx::Bitmap m_picture;
    QBasicTimer m_timer;

    bool m_activate = true;
    bool m_center = false;
    bool m_proportional = false;
    bool m_stretch = false;
    bool m_transparent = false;
    bool m_autoSize = true;
    std::uint32_t m_startFrame = 0;
    std::uint32_t m_repetitions = 0;
    std::int32_t m_interval = 0;
    std::uint32_t m_playCount = 0; // plays started since Activate was last set
    std::int32_t m_stopFrame = -1;
    std::int32_t m_resourceID = 0;
    QString m_fileName;
    QString m_resourceInstance;
    QString m_resourceName;
    std::string m_title;
    std::uint16_t m_animationWidth = 0;
    std::uint16_t m_animationHeight = 0;
};

} // namespace tvx
