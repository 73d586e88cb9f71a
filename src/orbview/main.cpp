#include "EchoedPrompts.h"
#include "PlayerCommandLine.h"
#include "TXoltTutorialForm.h"

#include "appshell/DialogPrompts.h"
#include "appshell/MessengerBridge.h"
#include "appshell/ProgramApplication.h"
#include "core/text/StandardOptions.h"
#include "platform/services/sound/SoundSystem.h"

namespace {

constexpr const char* Help =
    "Usage: Orbview LESSON.mtv [\"Left=X;Top=Y;Msg=N;Wnd=W;\"]\n\n"
    "Plays a tutorial lesson in a loop, in the window that the layout record appended to the\n"
    "program describes. Left and Top place the window; Msg and Wnd name the message number and\n"
    "the launcher window (an X window id in decimal) that hear the player's notices.\n";

} // namespace

int main(int argc, char** argv) {
    if (const auto status = tvx::AnswerStandardOptions(argc, argv, "Orbview", Help)) return *status;
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    tvx::ProgramApplication app(argc, argv, QStringLiteral("Morvell Tutorial"));
    tvx::DialogPrompts boxes(app.title());
    tvx::EchoedPrompts prompts(boxes, app.title());
    app.setExceptionHandler([&](const std::string& message) {
        prompts.message(QString::fromLocal8Bit(message.c_str()), tvx::Prompts::Icon::Error);
    });
    auto messenger = tvx::Messenger::open();
    const tvx::MessengerBridge bridge(*messenger);
    auto sound = tvx::SoundSystem::open("Orbview");

    tvx::TXoltTutorialForm form(tvx::PlayerCommandLine::parse(arguments),
                                QCoreApplication::applicationFilePath().toStdString(), *messenger,
                                prompts, &sound->player());
    boxes.setOwner(&form);
    // A player that cannot start ends at once, and quietly as far as its launcher is concerned.
    if (!form.FormCreate()) return 0;
    form.show();
    return app.exec();
}
