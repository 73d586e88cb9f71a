/*
 * Implements `tvx play`: the options and the presence of a display are checked, then a Qt
 * application and a TBOADisplay window that plays the named file are built and the event loop
 * runs. The window title is rebuilt on every frame through OnFrame, and when Space pauses or
 * resumes. An exception handler keeps the first error that escapes an event handler and ends the
 * loop with status 1, and runPlay throws that error after exec returns, so it reaches main like
 * any other failure.
 */
#include "Args.h"
#include "Command.h"

#include "appshell/ExceptionEdge.h"
#include "appshell/ProgramApplication.h"
#include "core/Error.h"
#include "widgets/TBOADisplay.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>

#include <cstdlib>
#include <exception>

namespace tvx::cli {

namespace {

bool haveDisplay() {
    // Any one of the three variables set to a non-empty value counts as a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

QString windowTitle(const QString& path, const TBOADisplay& display) {
    QString title = QFileInfo(path).fileName();
    if (!display.Title().empty())
        title += QStringLiteral(" - ") + QString::fromLatin1(display.Title());
    title += QStringLiteral(" - frame %1").arg(display.FrameIndex());
    if (!display.Activate()) title += QStringLiteral(" (paused)");
    return title;
}

int runPlay(const std::vector<std::string>& args) {
    Args parsed(args, {"--start", "--stop", "--repetitions"}, {"--transparent"});
    if (parsed.positionals().size() != 1) throw UsageError{"Name one .boa file"};
    // Start and repetitions take the full unsigned 32-bit range and are cast to uint32 below; stop
    // allows -1, which the usage names as playing to the end.
    const auto start = parseInteger(parsed.value("--start").value_or("0"), 0, 0xFFFFFFFFL, "Start");
    const auto stop = parseInteger(parsed.value("--stop").value_or("-1"), -1, 0x7FFFFFFF, "Stop");
    const auto repetitions =
        parseInteger(parsed.value("--repetitions").value_or("0"), 0, 0xFFFFFFFFL, "Repetitions");
    // Checked before the application is built, so a missing display fails as an ordinary Error.
    if (!haveDisplay()) throw Error("Cannot open a window: DISPLAY is not set");

    // QApplication keeps argc and argv for its whole life.
    int argc = 1;
    // Local arrays that outlive app, since both are destroyed only when runPlay returns.
    char programName[] = "tvx";
    char* argv[] = {programName, nullptr};
    ProgramApplication app(argc, argv, QStringLiteral("tvx play"));
    // The first error that an event handler lets out (damaged data met while playing) ends the
    // event loop, so that tvx reports it like any other failure.
    std::string error;
    app.setExceptionHandler([&](const std::string& message) {
        // Later errors only exit again; the first message is kept.
        if (error.empty()) error = message;
        app.exit(1);
    });

    // The path is decoded with the local 8-bit encoding.
    const QString path = QString::fromLocal8Bit(parsed.positionals()[0].c_str());
    TBOADisplay display;
    display.SetColor(Qt::black);
    display.SetCenter(true);
    display.SetProportional(true);
    display.SetStretch(true);
    display.SetTransparent(parsed.has("--transparent"));
    display.SetRepetitions(std::uint32_t(repetitions));
    display.SetStartFrame(std::uint32_t(start));
    display.SetStopFrame(std::int32_t(stop));
    display.OnFrame = [&](TBOADisplay& sender) {
        sender.setWindowTitle(windowTitle(path, sender));
    };
    // The file is set last, after every setting and the OnFrame handler are in place.
    display.SetFileName(path);

    // A video larger than the screen opens scaled down to fit.
    if (const QScreen* screen = display.screen()) {
        // Nine tenths of the screen's available area: with 1920 x 1040 available, the room is 1728
        // x 936, and a larger video is scaled into it keeping its aspect ratio.
        const QSize room = screen->availableGeometry().size() * 9 / 10;
        if (display.width() > room.width() || display.height() > room.height())
            display.resize(display.size().scaled(room, Qt::KeepAspectRatio));
    }

    // The title is rebuilt here because the paused state shows in it.
    const QShortcut pause(QKeySequence(Qt::Key_Space), &display, guard([&] {
                              display.SetActivate(!display.Activate());
                              display.setWindowTitle(windowTitle(path, display));
                          }));
    const QShortcut quit(QKeySequence(Qt::Key_Escape), &display, guard([&] { display.close(); }));
    const QShortcut quitQ(QKeySequence(Qt::Key_Q), &display, guard([&] { display.close(); }));
    display.setWindowTitle(windowTitle(path, display));
    display.show();

    // exec returns 1 when the exception handler exited the loop.
    const int status = app.exec();
    // A recorded error takes the place of the status, so main prints it and exits 1.
    if (!error.empty()) throw Error(error);
    return status;
}

const Command::Registrar registrar{{
    "play",
    "show a video in a window",
    "Usage: tvx play [--start N] [--stop N] [--repetitions N] [--transparent] FILE.boa\n\n"
    "Opens a window that plays the video at its own frame interval, looping over frames START to\n"
    "STOP (-1, the default: to the end) REPETITIONS times (0, the default: without end). The\n"
    "picture keeps its proportions when the window is resized. --transparent leaves out the\n"
    "colour of the picture's bottom-left pixel. Space pauses and resumes, Esc or Q closes.\n"
    "Damaged data met while playing closes the window with the error and exit status 1.\n",
    runPlay,
}};

} // namespace

} // namespace tvx::cli
