#pragma once

#include "HelpTopics.h"
#include "appshell/HelpPlayerLink.h"
#include "platform/services/messenger/Messenger.h"

#include <QDialog>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tvx {

class ClickLabel;

// The capture program's help window: the program's name and maker with links to the maker's web
// page and mail, and sixteen topics, each of which plays its lesson in the tutorial player
// (CapHelp beside the program), starting it or switching the one it started.
class THelpForm : public QDialog, private MessageReceiver {
    Q_OBJECT
public:
    // `messenger` may be null (no messages between programs: each topic starts a player);
    // `programDirectory` ends in "/".
    THelpForm(Messenger* messenger, std::string programDirectory, QWidget* parent = nullptr);
    ~THelpForm() override;

    void CopyrightClick();
    void CommentsClick();
    // Plays the topic's lesson.
    void Label1Click(const HelpTopic& topic);

    // The player the window knows of, when any.
    std::optional<WindowHandle> player() const { return m_link.player(); }
    WindowHandle handle() const { return m_handle; }

    // How long a running player is given to take a new lesson. Its notice that playback stopped
    // reaches this window only after the wait, so the wait is short: the player reads the
    // lesson's path at once and its notices tell the rest.
    static constexpr std::chrono::milliseconds CopyDataLimit{1000};

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void listenOnWindow();

private:
    void FormShow();
    void FormHide();
    std::uint32_t messageReceived(WindowHandle window, const WindowMessage& message) override;
    std::uint32_t copyDataReceived(WindowHandle window, WindowHandle sender,
                                   const std::string& text) override;
    // The player's window when it still exists.
    std::optional<WindowHandle> livePlayer();

    Messenger* m_messenger;
    std::string m_directory;
    HelpPlayerLink m_link;
    WindowHandle m_handle = 0;
    std::unique_ptr<Messenger::Subscription> m_subscription;
    bool m_created = false; // the constructor made the native window and listens on it
    std::vector<ClickLabel*> m_topics;
};

} // namespace tvx
