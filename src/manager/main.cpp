// Manager, the files manager: the tiles of the auto-save directories until its window is closed.

#include "ManagerSteps.h"
#include "TMainForm.h"
#include "TileDump.h"
#include "appshell/DialogPrompts.h"
#include "appshell/ExceptionEdge.h"
#include "appshell/MessengerBridge.h"
#include "appshell/ProgramApplication.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/UserDirectories.h"
#include "core/text/StandardOptions.h"
#include "platform/services/messenger/Messenger.h"
#include "thumbnails/ThumbnailLoader.h"

namespace {

constexpr const char* Help =
    "Usage: Manager [--help | --version]\n\n"
    "Shows the photos, videos and sound files that Tarvex saved, as tiles grouped by day, and\n"
    "views, copies, drags, deletes and exports them. The settings are shared with Tarvex in\n"
    "$XDG_CONFIG_HOME/Xolt/Tvx3.reg.\n";

} // namespace

int main(int argc, char** argv) {
    // Answered before the application object exists, so without a display.
    if (const auto status = tvx::AnswerStandardOptions(argc, argv, "Manager", Help)) return *status;
    tvx::ProgramApplication app(argc, argv, QStringLiteral("Tarvex Files Manager"));
    app.setApplicationName(QStringLiteral("Manager"));
    app.setOrganizationName(QStringLiteral("Xolt"));
    tvx::SetSharedRoutineSteps(tvx::manager::ManagerRoutineSteps);

    tvx::DialogPrompts prompts(app.title());
    std::unique_ptr<tvx::SettingsStore> store = tvx::SettingsStore::open();
    // The help player reports to the main window through the messenger.
    const std::unique_ptr<tvx::Messenger> messenger = tvx::Messenger::open();
    const tvx::MessengerBridge bridge(*messenger);
    tvx::manager::TMainForm::Environment environment;
    environment.prompts = &prompts;
    environment.store = store.get();
    environment.programDirectory = tvx::ProgramDirectory();
    environment.tempDir = tvx::FindTempDir(environment.programDirectory);
    environment.messenger = messenger.get();
    // The tiles' pictures are made on worker threads and kept in the desktop's thumbnail cache.
    tvx::manager::ThumbnailLoader thumbnails;
    environment.requestThumbnail = [&thumbnails](const QString& path) { thumbnails.request(path); };
    environment.cancelThumbnails = [&thumbnails] { thumbnails.cancelAll(); };
    tvx::manager::TMainForm form(environment);
    QObject::connect(&thumbnails, &tvx::manager::ThumbnailLoader::thumbnailReady, &form,
                     &tvx::manager::TMainForm::thumbnailReady);
    QObject::connect(&thumbnails, &tvx::manager::ThumbnailLoader::thumbnailFailed, &form,
                     &tvx::manager::TMainForm::thumbnailFailed);
    prompts.setOwner(&form);
    QObject::connect(&form, &tvx::manager::TMainForm::formClosed, &app, &QCoreApplication::quit);
    app.setExceptionHandler(
        [&form](const std::string& message) { form.ApplicationEventsException(message); });
    // What the tiles show, for the tests of the real program.
    if (const QByteArray dump = qgetenv("TVX_MANAGER_TILES"); !dump.isEmpty())
        tvx::manager::DumpTilesTo(form, QString::fromLocal8Bit(dump));
    form.showOptionsIfDirectoriesFailed();
    form.showPlaced();
    return app.exec();
}
