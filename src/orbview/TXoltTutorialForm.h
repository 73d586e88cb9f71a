#pragma once

#include "PlayerCommandLine.h"
#include "TutorialLesson.h"

#include "core/formats/TWave.h"
#include "core/formats/WindowLayout.h"
#include "platform/services/messenger/Messenger.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QPlainTextEdit;

namespace tvx {

class PictureArea;
class Prompts;
class SoundPlayer;

// The tutorial player's window: plays one lesson in an endless loop (the screen and mouse
// animations on timers of their own, composed into the picture area at the faster rate, the
// description beside them, the sound once from its start), shaped by the window layout record
// appended to the program, and reports its state to the launcher that started it.
class TXoltTutorialForm : public QWidget, public MessageReceiver {
    Q_OBJECT
public:
    // The launcher's answers to notices are awaited no longer than this, so that a launcher that
    // hangs or has gone cannot stop the lesson.
    static constexpr std::chrono::milliseconds NoticeLimit{3000};

    // The notices to the launcher: the second parameter of the message.
    enum Notice : std::uint32_t { Started = 0, Ending = 1, Playing = 2, Stopped = 3 };

    // `sound` may be null: the lessons then play silently.
    TXoltTutorialForm(PlayerCommandLine commandLine, std::string programFile, Messenger& messenger,
                      Prompts& prompts, SoundPlayer* sound);
    ~TXoltTutorialForm() override;

    // The start: notice 0, the lesson, the layout, playback. False when the player cannot start
    // (after its error box and notice 1): the program then ends at once with exit status 0.
    bool FormCreate();

    std::uint32_t messageReceived(WindowHandle window, const WindowMessage& message) override;
    std::uint32_t copyDataReceived(WindowHandle window, WindowHandle sender,
                                   const std::string& text) override;

    PictureArea* Disp() const { return m_disp; }
    QPlainTextEdit* Desc() const { return m_desc; }
    const TutorialLesson* lesson() const { return m_lesson.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    WindowHandle handle() const;
    void notify(Notice code);
    // Loads the lesson into the form; false after its error box.
    bool LoadLesson(const std::string& path);
    void UnloadLesson();
    void ApplyLayout(const WindowLayout& layout);
    void StartPlayback();
    void StopPlayback();
    void Restart();
    void Draw();
    void ScrTimerTimer();
    void MosTimerTimer();
    // One frame of an animation; false when it ended.
    bool advance(const std::function<bool()>& step);
    void StopAtStart();
    bool fileMissing(const std::string& path);

    PlayerCommandLine m_commandLine;
    std::string m_programFile;
    Messenger& m_messenger;
    Prompts& m_prompts;
    SoundPlayer* m_sound;
    std::unique_ptr<Messenger::Subscription> m_subscription;

    PictureArea* m_disp;
    QPlainTextEdit* m_desc;
    QTimer m_scrTimer;
    QTimer m_mosTimer;
    QTimer m_drwTimer;

    std::unique_ptr<TutorialLesson> m_lesson;
    std::optional<TWave> m_wave;
    WindowLayout m_layout;
    WindowHandle m_handle = 0;
    bool m_started = false;
    bool m_centre = false;
};

} // namespace tvx
