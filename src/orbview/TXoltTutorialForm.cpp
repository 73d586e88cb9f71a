/*
 * Runs the tutorial player's window from start to end. FormCreate subscribes to messages from
 * other programs, sends Started, then loads the lesson and reads the layout record from the
 * program's own file. Any failure ends the start through StopAtStart. Once started, three timers
 * drive playback: the screen and mouse ticks advance their animations and restart everything when
 * one ends, and the draw tick composes a picture. Launcher messages can close the window, and
 * copied data replaces the lesson in place while keeping the layout. The destructor reports the
 * end only for a player that started.
 */
#include "TXoltTutorialForm.h"

#include "LayoutColour.h"
#include "LayoutGeometry.h"
#include "PictureArea.h"

#include "appshell/ExceptionEdge.h"
#include "appshell/Prompts.h"
#include "core/Error.h"
#include "core/formats/TExeStream.h"
#include "platform/services/sound/SoundPlayer.h"
#include "widgets/BitmapImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

#include <filesystem>
#include <functional>
#include <iostream>

namespace tvx {

namespace {

// InvalidFile covers a lesson that cannot be read, cannot be arranged or breaks during play.
// InvalidData covers a layout record that cannot be read from the program.
constexpr const char* InvalidFile = "Invalid file.";
constexpr const char* InvalidData = "Invalid data.";

// Paths come from the command line or from a launcher's copied data, so they are read in the local
// 8-bit encoding.
QString missingFileText(const std::string& path) {
    return QStringLiteral("\"") + QString::fromLocal8Bit(path.c_str()) +
           QStringLiteral("\" does not exists.");
}

// Texts of the record and the lesson are 8-bit characters of the Western code page.
QString eightBit(const std::string& text) {
    // Latin-1 turns each byte into exactly one character, so no byte is rejected and the length is
    // kept.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QRect toQRect(const Rect& rect) {
    return QRect(rect.Left, rect.Top, int(rect.width()), int(rect.height()));
}

void startTicking(QTimer& timer, std::int32_t interval) {
    // An interval of 0 or less never ticks (it would only spin).
    if (interval > 0) {
        timer.setInterval(interval);
        timer.start();
    }
}

} // namespace

// The picture area and description are children of the window. The timers are connected here but
// start only in StartPlayback.
TXoltTutorialForm::TXoltTutorialForm(PlayerCommandLine commandLine, std::string programFile,
                                     Messenger& messenger, Prompts& prompts, SoundPlayer* sound)
    : m_commandLine(std::move(commandLine)), m_programFile(std::move(programFile)),
      m_messenger(messenger), m_prompts(prompts), m_sound(sound), m_disp(new PictureArea(this)),
      m_desc(new QPlainTextEdit(this)) {
    // The description is for reading only, so keyboard focus never lands on it.
    m_desc->setReadOnly(true);
    m_desc->setFocusPolicy(Qt::NoFocus);
    // This is the window's own font. ApplyLayout later gives the description the layout's font.
    setFont(QFont(QStringLiteral("MS Sans Serif")));
    connect(&m_scrTimer, &QTimer::timeout, this, guard(this, &TXoltTutorialForm::ScrTimerTimer));
    connect(&m_mosTimer, &QTimer::timeout, this, guard(this, &TXoltTutorialForm::MosTimerTimer));
    connect(&m_drwTimer, &QTimer::timeout, this, guard(this, &TXoltTutorialForm::Draw));
}

// A player that stopped at start has already sent Ending through StopAtStart, and this check keeps
// it from being sent twice. The order is: playback stops (Stopped), the lesson goes, the
// subscription is dropped so no more launcher messages arrive, then Ending is sent. Nothing may
// leave the destructor.
TXoltTutorialForm::~TXoltTutorialForm() {
    if (!m_started) return;
    try {
        StopPlayback();
        UnloadLesson();
        m_subscription.reset();
        notify(Ending);
    } catch (...) {
        HandleEscapedException();
    }
}

WindowHandle TXoltTutorialForm::handle() const {
    return m_handle;
}

void TXoltTutorialForm::notify(Notice code) {
    // Notices go out only when the command line named both the launcher's window and the message
    // number. Each notice carries that number, this window's handle and the code.
    if (!m_commandLine.notifies()) return;
    // The launcher's answer does not matter; a launcher that is gone or hangs is not waited for
    // longer than the limit.
    m_messenger.send(WindowHandle(m_commandLine.launcher),
                     {std::uint32_t(m_commandLine.message), handle(), code}, NoticeLimit);
}

bool TXoltTutorialForm::FormCreate() {
    // The window is made now, so that the launcher learns its handle before anything else; it
    // keeps that handle for its whole life (the layout changes nothing that would make it anew).
    m_handle = WindowHandle(winId());
    // A failed subscription is only printed, and the start goes on.
    try {
        m_subscription = m_messenger.receive(m_handle, *this);
    } catch (const Error& error) {
        // Without messages between programs the lesson still plays; only launchers cannot
        // switch or close it.
        std::cerr << "Orbview: " << error.what() << '\n';
    }
    // Started is sent before any check, so a launcher always sees Started and then Ending, even
    // when the start fails.
    notify(Started);
    // An empty path ends the start with no error box. The comma expression runs StopAtStart and
    // then returns false.
    if (m_commandLine.path.empty()) return StopAtStart(), false;
    if (fileMissing(m_commandLine.path)) return StopAtStart(), false;
    if (!LoadLesson(m_commandLine.path)) return StopAtStart(), false;
    try {
        TExeStream program(m_programFile, TExeStream::Access::ReadOnly);
        m_layout = WindowLayout::Read(program);
    } catch (const Error&) {
        m_prompts.message(QString::fromLatin1(InvalidData), Prompts::Icon::Error);
        return StopAtStart(), false;
    }
    // This check comes after both reads, because the arrangement comes from the layout and the
    // scale from the lesson.
    if (!canArrange(m_layout.arrangement, m_lesson->sizes().scale)) {
        m_prompts.message(QString::fromLatin1(InvalidFile), Prompts::Icon::Error);
        return StopAtStart(), false;
    }
    // m_started becomes true only after the layout is applied. Before that, resizeEvent leaves the
    // controls where ApplyLayout set them, and the destructor does nothing.
    ApplyLayout(m_layout);
    m_started = true;
    StartPlayback();
    return true;
}

// No Stopped notice is sent, because StartPlayback never ran.
void TXoltTutorialForm::StopAtStart() {
    // Nothing has played yet: only the ending notice.
    notify(Ending);
    m_subscription.reset();
}

bool TXoltTutorialForm::fileMissing(const std::string& path) {
    std::error_code error;
    // This overload reports failures through `error` instead of throwing, and returns false then,
    // so a path that cannot be checked counts as missing and gets the box.
    if (std::filesystem::exists(path, error)) return false;
    m_prompts.message(missingFileText(path), Prompts::Icon::Error);
    return true;
}

bool TXoltTutorialForm::LoadLesson(const std::string& path) {
    try {
        // The lesson is built in a local variable and moved into m_lesson only at the end. A
        // lesson that fails to load never replaces the current one.
        auto lesson = std::make_unique<TutorialLesson>(path);
        m_desc->setPlainText(eightBit(lesson->description()));
        // Resetting first keeps a lesson without sound, or with unreadable sound, from playing the
        // previous lesson's wave.
        m_wave.reset();
        if (lesson->hasSound()) {
            try {
                TWave wave;
                wave.LoadFromBytes(lesson->sound());
                m_wave = std::move(wave);
            } catch (const Error& error) {
                // A sound that cannot be read leaves the lesson silent, as a desktop's sound
                // service would.
                std::cerr << "Orbview: the lesson's sound cannot be played: " << error.what()
                          << '\n';
            }
        }
        m_lesson = std::move(lesson);
        return true;
    } catch (const Error&) {
        m_prompts.message(QString::fromLatin1(InvalidFile), Prompts::Icon::Error);
        return false;
    }
}

void TXoltTutorialForm::UnloadLesson() {
    // The sound has stopped before its buffer goes.
    m_lesson.reset();
    m_wave.reset();
}

// Sets size, position, size limits, colours and title, then the designed geometry of the two
// controls and the description's appearance.
void TXoltTutorialForm::ApplyLayout(const WindowLayout& layout) {
    // The palette is captured before setPalette below, so every desktop colour index resolves
    // against the original palette.
    const QPalette palette = this->palette();
    const QSize size(layout.width, layout.height);
    resize(size);
    // A window that is not centred moves to the layout's place, with any command-line coordinate
    // overriding it. A centred window with no coordinate on the command line stays put here, and
    // showEvent centres it. With one coordinate given, the other is centred on the primary screen:
    // a screen 1920 wide at x 0 and a window 640 wide give x = 640.
    m_centre = layout.centred != 0;
    QPoint place(layout.left, layout.top);
    if (m_commandLine.left != -1) place.setX(m_commandLine.left);
    if (m_commandLine.top != -1) place.setY(m_commandLine.top);
    // A place on the command line counts even for a centred window.
    if (!m_centre || m_commandLine.left != -1 || m_commandLine.top != -1) {
        if (m_centre) {
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect available = screen->geometry();
                if (m_commandLine.left == -1)
                    place.setX(available.x() + (available.width() - size.width()) / 2);
                if (m_commandLine.top == -1)
                    place.setY(available.y() + (available.height() - size.height()) / 2);
            }
            m_centre = false;
        }
        move(place);
    }
    // A limit of 0 in the layout means no limit, and Qt's default stays.
    if (layout.minWidth) setMinimumWidth(layout.minWidth);
    if (layout.minHeight) setMinimumHeight(layout.minHeight);
    if (layout.maxWidth) setMaximumWidth(layout.maxWidth);
    if (layout.maxHeight) setMaximumHeight(layout.maxHeight);
    // A fixed size: the window manager gives it no resizing border and no maximise button.
    // (Changing the window's flags instead would make a new window with a new handle.)
    if (!layout.sizeable) setFixedSize(size);
    QPalette own = palette;
    own.setColor(QPalette::Window, layoutColour(layout.colour, palette));
    setPalette(own);
    setAutoFillBackground(true);
    setWindowTitle(eightBit(layout.caption));

    m_disp->setGeometry(layout.pictureLeft, layout.pictureTop, layout.pictureWidth,
                        layout.pictureHeight);

    m_desc->setGeometry(layout.descriptionLeft, layout.descriptionTop, layout.descriptionWidth,
                        layout.descriptionHeight);
    QPalette text = m_desc->palette();
    text.setColor(QPalette::Base, layoutColour(layout.descriptionColour, palette));
    text.setColor(QPalette::Text, layoutColour(layout.fontColour, palette));
    m_desc->setPalette(text);
    // Without a border there is no frame. With a border, the 3D flag picks a sunken or a plain
    // shadow.
    if (!layout.descriptionBorder)
        m_desc->setFrameShape(QFrame::NoFrame);
    else
        m_desc->setFrameShadow(layout.description3D ? QFrame::Sunken : QFrame::Plain);
    m_desc->setHorizontalScrollBarPolicy(layout.horizontalScrollBar ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAlwaysOff);
    m_desc->setVerticalScrollBarPolicy(layout.verticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                                : Qt::ScrollBarAlwaysOff);
    m_desc->setVisible(layout.descriptionVisible != 0);
    // Bit 1 of the style makes the font bold and bit 2 italic. A size of 0 keeps the default point
    // size.
    QFont font(eightBit(layout.fontName));
    if (layout.fontSize) font.setPointSize(layout.fontSize);
    font.setBold(layout.fontStyle & 1);
    font.setItalic(layout.fontStyle & 2);
    m_desc->setFont(font);
    m_desc->setLineWrapMode(layout.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Both the widget's direction and the document's default text option are set, the latter for
    // right alignment. Nothing undoes this.
    if (layout.rightToLeft) {
        m_desc->setLayoutDirection(Qt::RightToLeft);
        QTextOption option = m_desc->document()->defaultTextOption();
        option.setTextDirection(Qt::RightToLeft);
        option.setAlignment(Qt::AlignRight);
        m_desc->document()->setDefaultTextOption(option);
    }
}

// Each control's designed rectangle is re-anchored from the layout's size to the current one. For
// example, with the layout 640 wide and the window now 740, a picture anchored left and right at
// left 10 with width 400 becomes 500 wide.
void TXoltTutorialForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    guarded([&] {
        if (!m_started) return;
        const Size designed{m_layout.width, m_layout.height};
        const Size now{width(), height()};
        const auto rect = [](int left, int top, int width, int height) {
            return Rect{left, top, left + width, top + height};
        };
        m_disp->setGeometry(toQRect(
            anchoredRect(rect(m_layout.pictureLeft, m_layout.pictureTop, m_layout.pictureWidth,
                              m_layout.pictureHeight),
                         designed, now,
                         {m_layout.pictureAnchorLeft != 0, m_layout.pictureAnchorTop != 0,
                          m_layout.pictureAnchorRight != 0, m_layout.pictureAnchorBottom != 0})));
        m_desc->setGeometry(toQRect(anchoredRect(
            rect(m_layout.descriptionLeft, m_layout.descriptionTop, m_layout.descriptionWidth,
                 m_layout.descriptionHeight),
            designed, now,
            {m_layout.descriptionAnchorLeft != 0, m_layout.descriptionAnchorTop != 0,
             m_layout.descriptionAnchorRight != 0, m_layout.descriptionAnchorBottom != 0})));
    });
}

// Centring waits for the show, when frameGeometry includes the frame. m_centre is cleared, so
// later shows keep wherever the window was moved.
void TXoltTutorialForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    guarded([&] {
        if (!m_centre) return;
        m_centre = false;
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->geometry().center());
            move(frame.topLeft());
        }
    });
}

// Draw runs before the timers start, so a picture is on show before the first tick. Playing is
// sent after the sound has been started.
void TXoltTutorialForm::StartPlayback() {
    Draw();
    startTicking(m_scrTimer, m_lesson->screenInterval());
    startTicking(m_mosTimer, m_lesson->mouseInterval());
    startTicking(m_drwTimer, m_lesson->drawInterval());
    // The sound plays only when the lesson has one, its wave loaded and a player exists. A play
    // failure is printed and the lesson goes on silently.
    if (m_lesson->hasSound() && m_wave && m_sound) {
        try {
            m_sound->play(*m_wave);
        } catch (const Error& error) {
            std::cerr << "Orbview: " << error.what() << '\n';
        }
    }
    notify(Playing);
}

// Stopped is sent on every call, including from Restart and the destructor.
void TXoltTutorialForm::StopPlayback() {
    m_scrTimer.stop();
    m_mosTimer.stop();
    m_drwTimer.stop();
    if (m_lesson && m_lesson->hasSound() && m_sound) m_sound->stop();
    notify(Stopped);
}

// An animation reaching its end restarts both animations and the sound from the start, so the
// launcher sees Stopped then Playing on each loop.
void TXoltTutorialForm::Restart() {
    StopPlayback();
    m_lesson->rewind();
    StartPlayback();
}

void TXoltTutorialForm::ScrTimerTimer() {
    // A false result from advance means the animation ended. After a data error advance returns
    // true, so there is no restart while the close is pending.
    if (m_lesson && !advance([this] { return m_lesson->advanceScreen(); })) Restart();
}

void TXoltTutorialForm::MosTimerTimer() {
    if (m_lesson && !advance([this] { return m_lesson->advanceMouse(); })) Restart();
}

bool TXoltTutorialForm::advance(const std::function<bool()>& step) {
    try {
        return step();
    } catch (const Error&) {
        // Damaged data in the middle of an animation: said once, and the player closes, instead
        // of a box at every tick.
        StopPlayback();
        m_prompts.message(QString::fromLatin1(InvalidFile), Prompts::Icon::Error);
        // The close is deferred to the event loop, so the tick handler returns before the window
        // goes.
        QTimer::singleShot(0, this, guard([this] { close(); }));
        return true;
    }
}

// Composes one picture off screen: the area filled with the layout's picture colour, the screen
// animation, then the mouse animation on top. The picture area then shows it.
void TXoltTutorialForm::Draw() {
    if (!m_lesson) return;
    const Size area{m_disp->width(), m_disp->height()};
    const Point track = m_layout.arrangement == std::uint8_t(Arrangement::FollowTrack)
                            ? m_lesson->nextTrackPoint()
                            : Point{};
    // The track record is taken before this check, so it is taken even when the area is empty and
    // nothing is drawn.
    if (area.isEmpty()) return;
    const PicturePlacement place =
        arrangePicture(m_layout.arrangement, area, m_lesson->sizes(), track);
    QImage picture(area.width, area.height, QImage::Format_RGB32);
    picture.fill(layoutColour(m_layout.pictureColour, palette()));
    {
        QPainter painter(&picture);
        painter.drawImage(place.screen.X, place.screen.Y, wrapBitmap(m_lesson->screenPicture()));
        painter.drawImage(place.mouse.X, place.mouse.Y, wrapBitmap(m_lesson->mousePicture()));
    }
    m_disp->present(std::move(picture));
}

std::uint32_t TXoltTutorialForm::messageReceived(WindowHandle, const WindowMessage& message) {
    // Any message other than Close is ignored, and the answer is always 0.
    if (message.id == WindowMessage::Close) close();
    return 0;
}

// `text` is the path of a lesson that replaces the current one under the same layout, so the
// arrangement is checked again against the new scale. Each failure shows its error box, answers 0
// and closes the window. Success answers 1.
std::uint32_t TXoltTutorialForm::copyDataReceived(WindowHandle, WindowHandle,
                                                  const std::string& text) {
    StopPlayback();
    UnloadLesson();
    const bool loaded = !fileMissing(text) && LoadLesson(text);
    if (loaded && !canArrange(m_layout.arrangement, m_lesson->sizes().scale)) {
        UnloadLesson();
        m_prompts.message(QString::fromLatin1(InvalidFile), Prompts::Icon::Error);
    } else if (loaded) {
        StartPlayback();
        return 1;
    }
    // The answer goes back first; the window closes when the event loop comes back to it.
    QTimer::singleShot(0, this, guard([this] { close(); }));
    return 0;
}

} // namespace tvx
