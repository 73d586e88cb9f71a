// Tarvex, the capture program: the splash window while it starts, then the camera window and the
// notification icon until the camera window is closed.

#include "NotificationIcon.h"
#include "TMainForm.h"
#include "TSplashForm.h"
#include "TarvexApplication.h"
#include "appshell/DialogPrompts.h"
#include "appshell/ExceptionEdge.h"
#include "appshell/MessengerBridge.h"
#include "appshell/SingleInstance.h"
#include "capture/CaptureEngine.h"

#include "core/settings/SettingsStore.h"
#include "core/settings/UserDirectories.h"
#include "core/text/StandardOptions.h"
#include "platform/services/input/InputWatch.h"
#include "platform/services/messenger/Messenger.h"
#include "platform/services/sound/SoundSystem.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

constexpr const char* Help =
    "Usage: Tarvex [--help | --version]\n\n"
    "Takes photos and videos of the screen: the desktop, a rectangle, a window or the area\n"
    "around the mouse. Shows its camera window and an icon in the notification area; the\n"
    "settings are in $XDG_CONFIG_HOME/Xolt/Tvx3.reg. `tvx` does the same from the command line.\n";

} // namespace

int main(int argc, char** argv) {
    // Answered before the application object exists, so without a display.
    if (const auto status = tvx::AnswerStandardOptions(argc, argv, "Tarvex", Help)) return *status;
    tvx::TarvexApplication app(argc, argv);

    // One camera per user and display: a second start shows the running one and ends.
    tvx::SingleInstance instance(tvx::SingleInstanceAddress(QStringLiteral("tarvex")));
    if (instance.claim() == tvx::SingleInstance::Role::Handed) return 0;
    // A request during start-up is kept for its end.
    tvx::TMainForm* camera = nullptr;
    bool showAsked = false;
    QObject::connect(&instance, &tvx::SingleInstance::showRequested, &app, tvx::guard([&] {
        if (camera)
            camera->bringToFront();
        else
            showAsked = true;
    }));

    auto splash = std::make_unique<tvx::TSplashForm>();
    QElapsedTimer shown;
    shown.start();
    splash->showAndPaint();

    tvx::DialogPrompts prompts(app.title());
    std::unique_ptr<tvx::SettingsStore> store = tvx::SettingsStore::open();
    tvx::CaptureEngine engine;
    tvx::TMainForm::Environment environment;
    environment.prompts = &prompts;
    environment.store = store.get();
    environment.engine = &engine;
    environment.programDirectory = tvx::ProgramDirectory();
    environment.tempDir = tvx::FindTempDir(environment.programDirectory);
    environment.newShell = tvx::NotificationIcon::supportsMessages();
    // One connection to the sound server for the program's run; without a server, videos are
    // recorded alone and the recorder says why.
    const std::unique_ptr<tvx::SoundSystem> soundSystem = tvx::SoundSystem::open("Tarvex");
    environment.soundRecorder = &soundSystem->recorder();
    // The help window's player reports to it through the messenger.
    const std::unique_ptr<tvx::Messenger> messenger = tvx::Messenger::open();
    const tvx::MessengerBridge bridge(*messenger);
    environment.messenger = messenger.get();
    // The desktop's keys and buttons: the hook host starts now, while the windows are built.
    const std::unique_ptr<tvx::InputWatch> inputWatch = tvx::InputWatch::open(*messenger);
    environment.inputWatch = inputWatch.get();
    tvx::TMainForm form(environment);
    prompts.setOwner(&form);
    QObject::connect(&form, &tvx::TMainForm::formClosed, &app, &QCoreApplication::quit);
    app.setExceptionHandler(
        [&form](const std::string& message) { form.ApplicationEventsException(message); });

    // The splash stays at least two seconds, painting as needed but taking no input meanwhile.
    while (shown.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(10);
    }
    splash.reset();
    camera = &form;
    if (form.state().Settings.StartMinimized && !showAsked)
        form.hideToTray();
    else
        form.show();
    const int status = app.exec();
    camera = nullptr;
    return status;
}
