/*
 * Starts the first sound settings program found on the PATH, from a fixed list tried in order.
 */
#include "tarvex/SoundSettings.h"

#include "appshell/Prompts.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace tvx {

namespace {

// A program's name on the PATH and the arguments that open its sound page.
struct SoundSettingsProgram {
    const char* program;
    QStringList arguments;
};

} // namespace

bool OpenSoundSettings(Prompts& prompts) {
    const SoundSettingsProgram programs[] = {
        {"pavucontrol", {}},
        {"pavucontrol-qt", {}},
        {"gnome-control-center", {QStringLiteral("sound")}},
        {"systemsettings", {QStringLiteral("kcm_pulseaudio")}},
        {"systemsettings5", {QStringLiteral("kcm_pulseaudio")}},
        {"mate-volume-control", {}},
        {"cinnamon-settings", {QStringLiteral("sound")}},
    };
    for (const SoundSettingsProgram& candidate : programs) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(candidate.program));
        // A program found but failing to start gives way to the next one in the list.
        if (!path.isEmpty() && QProcess::startDetached(path, candidate.arguments)) return true;
    }
    // Reached only when no listed program was both found and started.
    prompts.message(QStringLiteral("No sound settings program is installed.\r\nInstall one such "
                                   "as pavucontrol to choose the recording device."),
                    Prompts::Icon::Information);
    return false;
}

} // namespace tvx
