// The files manager's main window, offscreen, over real directories: its caption and actions,
// the tiles of the three-file example, the selection after a rebuild, deletion, the pictures
// coming from the thumbnail source, the band, the clipboard, a resize, the close and the options
// dialog.

#include "manager/TMainForm.h"
#include "manager/TOptionsFrom.h"
#include "manager/TileDump.h"

#include "appshell/ProgramApplication.h"
#include "appshell/Prompts.h"
#include "core/settings/RegFileStore.h"
#include "widgets/AutoSavePage.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>

using namespace tvx;
using namespace tvx::manager;

namespace {

// Records the messages and questions; answers from a list (No when it is empty), after running
// what the test wants to happen while the question is open.
class ScriptedPrompts : public Prompts {
public:
    // Messages are recorded without their icon; only questions record one, in icons.
    void message(const QString& text, Icon) override { messages << text; }
    // Records the question and runs whileAsking, then takes the first queued answer, or No when
    // none is left. Running the hook before answering lets a test change files and run the change
    // check while the question is still open.
    Answer question(const QString& text, Icon icon) override {
        messages << text;
        icons.push_back(icon);
        if (whileAsking) whileAsking();
        if (answers.empty()) return Answer::No;
        const Answer answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    // Every text shown, messages and questions alike, in order.
    QStringList messages;
    std::vector<Icon> icons;
    std::vector<Answer> answers;
    // Runs inside question(), before the answer is taken; empty unless a test sets it.
    std::function<void()> whileAsking;
};

// The three auto-save directories and a store that names them, in a fresh directory.
struct Desk {
    // Declared first, so the paths and the store below, which are built from it, are initialised
    // after it.
    QTemporaryDir dir;
    // Each path ends with a slash, the form the settings hold.
    QString photos = dir.filePath(QStringLiteral("photos/"));
    QString videos = dir.filePath(QStringLiteral("videos/"));
    QString audio = dir.filePath(QStringLiteral("audio/"));
    // The store reads Tvx3.reg in the temporary directory and is also given the path of a
    // tvx3.desktop file beside it.
    RegFileStore store{dir.filePath(QStringLiteral("Tvx3.reg")).toStdString(),
                       dir.filePath(QStringLiteral("tvx3.desktop")).toStdString()};
    ScriptedPrompts prompts;
    QStringList requested;
    int cancelled = 0;

    // `months` of retention.
    explicit Desk(int months = 1000) {
        // The three directories exist before the window opens.
        for (const QString& d : {photos, videos, audio})
            QDir().mkpath(d);
        // Writes the registry text the store reads, naming the three directories and the retention
        // count.
        QFile reg(QString::fromStdString(store.storePath()));
        reg.open(QIODevice::WriteOnly);
        // months is written as eight hex digits: the default 1000 becomes 000003e8, and Desk(1)
        // writes 00000001.
        reg.write(QStringLiteral("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n"
                                 "\"PhotoPath\"=\"%1\"\n\"VideoPath\"=\"%2\"\n"
                                 "\"AudioPath\"=\"%3\"\n\"AutoSavePriod\"=dword:00000002\n"
                                 "\"AutoSaveNumber\"=dword:%4\n")
                      .arg(photos, videos, audio)
                      .arg(months, 8, 16, QLatin1Char('0'))
                      .toUtf8());
    }

    // Creates or overwrites a file with the given contents; writing new contents to a listed file
    // is how tests make it change.
    static void touch(const QString& path, const QByteArray& content = "x") {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }

    // Builds the window against this desk: thumbnail requests are collected in requested, and each
    // cancel of pending thumbnails adds one to cancelled.
    std::unique_ptr<TMainForm> open() {
        TMainForm::Environment env;
        env.prompts = &prompts;
        env.store = &store;
        env.programDirectory = dir.filePath(QStringLiteral("bin/")).toStdString();
        env.tempDir = dir.filePath(QStringLiteral("temp/")).toStdString();
        env.requestThumbnail = [this](const QString& path) { requested << path; };
        env.cancelThumbnails = [this] { ++cancelled; };
        auto form = std::make_unique<TMainForm>(env);
        // 655x457 is also the size the resize test ends on.
        form->resize(655, 457);
        form->show();
        // Shortcuts reach the active window only.
        form->activateWindow();
        // A window that does not become active only gives a warning; the keyboard tests then fail
        // on their own checks.
        if (!QTest::qWaitForWindowActive(form.get())) qWarning("the window is not active");
        return form;
    }
};

// Two captures on March 5 and one on March 4, listed out of display order. Shown newest first, [1]
// is tile 0, [0] is tile 1 and [2] is tile 2.
const QStringList ThreeFiles{QStringLiteral("2007-03-05,09-00-00.bmp"),
                             QStringLiteral("2007-03-05,14-07-55.bmp"),
                             QStringLiteral("2007-03-04,23-59-59.bmp")};

// Names of the selected tiles, in the order the selection holds them, joined by spaces; a tile
// index is a position in browser().FileNames().
QString selectedNames(const TMainForm& form) {
    QStringList names;
    for (int tile : form.selection().SelectedTiles())
        names << QString::fromStdString(form.browser().FileNames()[std::size_t(tile)]);
    return names.join(QLatin1Char(' '));
}

// Sends one mouse event directly, converting the local position to global and giving the held
// buttons and modifiers separately for each press, move and release, as a band drag needs.
void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

} // namespace

// Each test builds its own Desk and window, so no file, answer or setting carries over.
class ManagerWindowTest : public QObject {
    Q_OBJECT
private slots:
    void captionMenusAndActions();
    void threeFileExample();
    void noFiles();
    void selectionSurvivesAChangeOnDisk();
    void deleteAsksAndDeletesWhatWasAsked();
    void picturesFromTheThumbnailSource();
    void copyPutsAFileList();
    void bandAndClicks();
    void resizeLaysTheSameTilesOut();
    void closeCleansUpAndStoresThePlace();
    void optionsDialog();
    void unexpectedError();
};

void ManagerWindowTest::captionMenusAndActions() {
    Desk desk;
    auto form = desk.open();
    QCOMPARE(form->windowTitle(), QStringLiteral("Tavrex Files Manager"));
    // One row per action: caption, shortcuts, tool tip and status tip; rows without a tip check
    // only the caption and keys.
    struct Row {
        QAction* action;
        const char* caption;
        QList<QKeySequence> keys;
        const char* tip;
        const char* status;
    };
    const Row rows[] = {
        {form->PhotoAct, "Photos", {Qt::Key_F5}, "Photos", "Displays photos directory"},
        {form->VideoAct, "Videos", {Qt::Key_F6}, "Videos", "Displays videos directory"},
        {form->AudioAct,
         "Audio Files",
         {Qt::Key_F7},
         "Audio Files",
         "Displays audio files directory"},
        {form->BrowseAct,
         "Browse Folder",
         {Qt::Key_F8},
         "Explore Folder",
         "Opens current directory with windows explorer"},
        {form->ViewAct,
         "View",
         {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space},
         "View",
         "Opens selected file"},
        {form->SaveAct,
         "Save",
         {QKeySequence(QStringLiteral("Ctrl+S"))},
         "Save",
         "Saves selected file"},
        {form->CopyAct,
         "Copy",
         {QKeySequence(QStringLiteral("Ctrl+C"))},
         "Copy",
         "Copies selected file(s) to the clipboard"},
        {form->DelAct, "Delete", {Qt::Key_Delete}, "Delete", "Deletes selected  file(s)"},
        {form->SelAllAct,
         "Select All",
         {QKeySequence(QStringLiteral("Ctrl+A"))},
         "Select All",
         "Selects all files"},
        {form->PropAct,
         "Properties",
         {QKeySequence(QStringLiteral("Ctrl+P"))},
         "Properties",
         "Displays selected file(s) properties"},
        {form->OpsAct,
         "Options",
         {QKeySequence(QStringLiteral("Ctrl+O"))},
         "Options",
         "Displays options dialog box"},
        {form->HelpAct, "Help", {Qt::Key_F1}, "Help", "Displays help"},
        {form->AboutAct, "About...", {}, "About", "Displays information about program"},
        {form->FileExit1,
         "E&xit",
         {QKeySequence(QStringLiteral("Ctrl+X"))},
         "Exit",
         "Quits the application"},
        {form->BeginFilesAct, "Begining of Files", {Qt::Key_Home}, nullptr, nullptr},
        {form->BeginFilesWSAct,
         "Begining of Files With Shift",
         {QKeySequence(QStringLiteral("Shift+Home"))},
         nullptr,
         nullptr},
        {form->BeginFilesWCAct,
         "Begining of Files With Ctrl",
         {QKeySequence(QStringLiteral("Ctrl+Home"))},
         nullptr,
         nullptr},
        {form->EndFilesAct, "End of Files", {Qt::Key_End}, nullptr, nullptr},
        {form->EndFilesWSAct,
         "End of Files With Shift",
         {QKeySequence(QStringLiteral("Shift+End"))},
         nullptr,
         nullptr},
        {form->EndFilesWCAct,
         "End of Files With Ctrl",
         {QKeySequence(QStringLiteral("Ctrl+End"))},
         nullptr,
         nullptr},
    };
    // Each action must also be one of the window's own actions, so its shortcut reaches the window
    // without going through a menu or toolbar.
    for (const Row& row : rows) {
        QCOMPARE(row.action->text(), QString::fromLatin1(row.caption));
        QCOMPARE(row.action->shortcuts(), row.keys);
        if (row.tip) {
            QCOMPARE(row.action->toolTip(), QString::fromLatin1(row.tip));
            QCOMPARE(row.action->statusTip(), QString::fromLatin1(row.status));
        }
        QVERIFY2(form->actions().contains(row.action), row.caption);
    }
    // Photos is the directory shown at start.
    QVERIFY(form->PhotoAct->isChecked());

    // Lists action texts in order, with "-" for a separator, joined by commas.
    const auto texts = [](const QList<QAction*>& actions) {
        QStringList list;
        for (const QAction* a : actions)
            list << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return list.join(QLatin1Char(','));
    };
    // Each menu becomes its title, a colon and its items.
    QStringList menus;
    for (QAction* menu : form->menuBar()->actions())
        menus << menu->text() + QLatin1Char(':') + texts(menu->menu()->actions());
    QCOMPARE(menus, (QStringList{
                        QStringLiteral("F&iles Manager :Options,-,Help,About...,-,E&xit"),
                        QStringLiteral("&Directory:Photos,Videos,Audio Files,-,Browse Folder"),
                        QStringLiteral("&File:View,-,Save,Copy,Delete,Select All,-,Properties"),
                    }));
    QCOMPARE(texts(form->Tools->actions()),
             QStringLiteral("View,-,Save,Copy,Delete,Properties,-,Options,Help"));
    QCOMPARE(texts(form->Pathes->actions()), QStringLiteral("Photos,Videos,Audio Files"));
    QCOMPARE(texts(form->FilesMenu->actions()),
             QStringLiteral("View,-,Save,Copy,Delete,-,Properties"));
    QCOMPARE(texts(form->BoxMenu->actions()),
             QStringLiteral("Photos,Videos,Audio Files,-,Select All,Browse Folder,-,Options"));
    // Every toolbar icon must be available at 24x24.
    for (QAction* a : form->Tools->actions())
        if (!a->isSeparator()) QCOMPARE(a->icon().actualSize(QSize(24, 24)), QSize(24, 24));
}

void ManagerWindowTest::threeFileExample() {
    Desk desk;
    for (const QString& name : ThreeFiles)
        Desk::touch(desk.photos + name);
    // Neither file is listed: notes.bmp has no date name, and month 00 is not a date.
    Desk::touch(desk.photos + QStringLiteral("notes.bmp"));
    Desk::touch(desk.photos + QStringLiteral("2007-00-05,10-00-00.bmp"));
    auto form = desk.open();
    // Days are shown newest first, each under a heading, with tiles newest first within a day and
    // the newest tile selected at start, so tile 0 is ThreeFiles[1], tile 1 is [0] and tile 2 is
    // [2].
    QCOMPARE(TileDumpText(*form), QStringLiteral("heading March 05 2007\n"
                                                 "tile 14:07:55 2007-03-05,14-07-55.bmp selected\n"
                                                 "tile 09:00:00 2007-03-05,09-00-00.bmp\n"
                                                 "heading March 04 2007\n"
                                                 "tile 23:59:59 2007-03-04,23-59-59.bmp\n"
                                                 "1 file selected\n"));
    // The start selection also puts the anchor on tile 0.
    QCOMPARE(form->selection().AnchorTile(), 0);
    QVERIFY(!form->FilesBox->NoFileLbl->isVisible());
    // The keyboard: End, then Home keeps the anchor for a following Shift+End.
    QTest::keyClick(form.get(), Qt::Key_End);
    // End selects only the last tile, ThreeFiles[2].
    QCOMPARE(selectedNames(*form), ThreeFiles[2]);
    // Home selects tile 0 as the new anchor, so Shift+End then selects tiles 0 to 2.
    QTest::keyClick(form.get(), Qt::Key_Home);
    QTest::keyClick(form.get(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(form->selection().SelectedTiles(), (std::vector<int>{0, 1, 2}));
    QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier);
    // The tooltip gives the size of the selection.
    QCOMPARE(form->FilesBox->toolTip(), QStringLiteral("3 files selected"));
}

void ManagerWindowTest::noFiles() {
    Desk desk;
    Desk::touch(desk.photos + QStringLiteral("notes.bmp"));
    auto form = desk.open();
    QVERIFY(form->FilesBox->NoFileLbl->isVisible());
    QCOMPARE(form->FilesBox->NoFileLbl->text(), QStringLiteral("(no files)"));
    // Actions that work on a selection are disabled when there are no files.
    for (QAction* a : {form->ViewAct, form->SaveAct, form->CopyAct, form->DelAct, form->PropAct})
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    // Navigation and Select All on an empty list must leave the selection empty.
    for (QAction* a : {form->BeginFilesAct, form->EndFilesWSAct, form->BeginFilesWCAct,
                       form->EndFilesWCAct, form->SelAllAct})
        a->trigger();
    QVERIFY(form->selection().SelectedTiles().empty());
    // A file of the kind appearing fills the area.
    Desk::touch(desk.photos + ThreeFiles[0]);
    // The change check is called directly instead of waiting for its timer.
    form->ShellTimerTimer();
    QVERIFY(!form->FilesBox->NoFileLbl->isVisible());
    // The file that appears is selected, as the newest file is at start.
    QCOMPARE(selectedNames(*form), ThreeFiles[0]);
    QVERIFY(form->ViewAct->isEnabled());
}

void ManagerWindowTest::selectionSurvivesAChangeOnDisk() {
    Desk desk;
    for (const QString& name : ThreeFiles)
        Desk::touch(desk.photos + name);
    auto form = desk.open();
    // The user picks the two older files, 09:00:00 as the anchor.
    QTest::mouseClick(form->FilesBox->viewport(), Qt::LeftButton, {},
                      form->FilesBox->frameRect(1).center());
    // The click before this one selects tile 1, ThreeFiles[0] (09:00:00), and makes it the anchor;
    // Shift-clicking tile 2 extends the selection to ThreeFiles[2].
    QTest::mouseClick(form->FilesBox->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      form->FilesBox->frameRect(2).center());
    QCOMPARE(selectedNames(*form), ThreeFiles[0] + QLatin1Char(' ') + ThreeFiles[2]);

    // A capture arrives: it shows first, and the user's selection stays on the same files.
    Desk::touch(desk.photos + QStringLiteral("2026-12-13,07-00-00.bmp"));
    // The new file takes tile 0, and the others move down by one.
    form->ShellTimerTimer();
    QCOMPARE(form->browser().FileNames().size(), std::size_t(4));
    QCOMPARE(selectedNames(*form), ThreeFiles[0] + QLatin1Char(' ') + ThreeFiles[2]);
    // The anchor follows its file from tile 1 to tile 2.
    QCOMPARE(form->selection().AnchorTile(), 2);
    // Contents that change are no rebuild.
    const int cancelled = desk.cancelled;
    // New contents keep the list of names the same, so no rebuild cancels the pending thumbnails.
    Desk::touch(desk.photos + ThreeFiles[0], "longer contents");
    form->ShellTimerTimer();
    QCOMPARE(desk.cancelled, cancelled);

    // The selected files removed elsewhere: the newest file alone, as at start.
    QFile::remove(desk.photos + ThreeFiles[0]);
    QFile::remove(desk.photos + ThreeFiles[2]);
    form->ShellTimerTimer();
    // With neither selected file left, the selection falls back to the newest file.
    QCOMPARE(selectedNames(*form), QStringLiteral("2026-12-13,07-00-00.bmp"));
    // A directory action starts over with the newest file.
    form->SelAllAct->trigger();
    // Select All comes first, so the check shows that the directory action reset the selection
    // rather than keeping it.
    form->PhotoAct->trigger();
    QCOMPARE(form->selection().SelectedTiles(), std::vector<int>{0});
}

void ManagerWindowTest::deleteAsksAndDeletesWhatWasAsked() {
    Desk desk;
    for (const QString& name : ThreeFiles)
        Desk::touch(desk.photos + name);
    auto form = desk.open();
    // Tile 2 is ThreeFiles[2], the oldest file.
    QTest::mouseClick(form->FilesBox->viewport(), Qt::LeftButton, {},
                      form->FilesBox->frameRect(2).center());
    QCOMPARE(selectedNames(*form), ThreeFiles[2]);

    // No keeps the file.
    desk.prompts.answers = {Prompts::Answer::No};
    // The Delete key asks the question; No leaves the file.
    QTest::keyClick(form.get(), Qt::Key_Delete);
    QCOMPARE(desk.prompts.messages,
             QStringList{QStringLiteral("Are you sure you want to delete selected file(s)?")});
    QCOMPARE(desk.prompts.icons.back(), Prompts::Icon::Warning);
    QVERIFY(QFile::exists(desk.photos + ThreeFiles[2]));

    // While the question is open a capture arrives and the change check runs; Yes deletes the
    // file the question was about, not the one a rebuild would have selected.
    const QString arrived = desk.photos + QStringLiteral("2026-12-13,07-00-00.bmp");
    // The hook runs while the question is open: the new file takes tile 0, and the selected file
    // moves to tile 3.
    desk.prompts.whileAsking = [&] {
        Desk::touch(arrived);
        form->ShellTimerTimer();
    };
    desk.prompts.answers = {Prompts::Answer::Yes};
    // Yes then deletes the file that was selected when the question was asked.
    form->DelAct->trigger();
    QVERIFY(!QFile::exists(desk.photos + ThreeFiles[2]));
    QVERIFY(QFile::exists(arrived));
    QVERIFY(QFile::exists(desk.photos + ThreeFiles[0]));
    QVERIFY(QFile::exists(desk.photos + ThreeFiles[1]));
    // The arrived file and ThreeFiles[0] and [1] stay listed.
    QCOMPARE(form->browser().FileNames().size(), std::size_t(3));
    desk.prompts.whileAsking = nullptr;

    // A directory with a date name is never removed; the files beside it are.
    QDir().mkpath(desk.photos + QStringLiteral("2001-01-01,00-00-00.bmp"));
    // Select All selects every listed file; the date-named directory is not listed.
    form->SelAllAct->trigger();
    desk.prompts.answers = {Prompts::Answer::Yes};
    form->DelAct->trigger();
    // The directory survives the delete.
    QVERIFY(QFileInfo(desk.photos + QStringLiteral("2001-01-01,00-00-00.bmp")).isDir());
    // With every file gone, the list is empty and the "(no files)" label shows.
    QVERIFY(form->browser().FileNames().empty());
    QVERIFY(form->FilesBox->NoFileLbl->isVisible());
}

void ManagerWindowTest::picturesFromTheThumbnailSource() {
    Desk desk;
    for (const QString& name : ThreeFiles) {
        Desk::touch(desk.photos + name);
        Desk::touch(desk.videos +
                    QString(name).replace(QStringLiteral(".bmp"), QStringLiteral(".boa")));
        Desk::touch(desk.audio +
                    QString(name).replace(QStringLiteral(".bmp"), QStringLiteral(".wav")));
    }
    // Each photo is requested once when the window opens, oldest first: tiles 2, 1, 0, that is
    // ThreeFiles[2], [0], [1].
    auto form = desk.open();
    // Asked oldest first, so that the source, serving the last request first, serves the newest.
    QCOMPARE(desk.requested, (QStringList{desk.photos + ThreeFiles[2], desk.photos + ThreeFiles[0],
                                          desk.photos + ThreeFiles[1]}));
    // A 128x72 picture filled red, so its pixels can be found in the grab.
    QImage picture(128, 72, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // ThreeFiles[1] is tile 0.
    form->thumbnailReady(desk.photos + ThreeFiles[1], picture);
    QVERIFY(form->FilesBox->hasPicture(0));
    QVERIFY(!form->FilesBox->hasPicture(1));
    // A failed file (tile 1) also gets a picture, so its tile is not left empty.
    form->thumbnailFailed(desk.photos + ThreeFiles[0], QStringLiteral("Invalid file."));
    QVERIFY(form->FilesBox->hasPicture(1));
    // A late answer for a file no longer shown changes nothing.
    form->thumbnailReady(desk.videos + QStringLiteral("2007-03-04,23-59-59.boa"), picture);
    // The video path is not in the photos list, so tile 2 still has no picture.
    QVERIFY(!form->FilesBox->hasPicture(2));
    // The picture is drawn inside its frame, scaled down to fit.
    const QImage shown = form->FilesBox->viewport()->grab().toImage();
    // The frame's centre must be red, while a point two pixels in from the left and five down from
    // the top must not be; the picture, drawn inside the frame, leaves that spot uncovered.
    const QRect frame = form->FilesBox->frameRect(0);
    QCOMPARE(QColor(shown.pixel(frame.center())), QColor(Qt::red));
    QVERIFY(QColor(shown.pixel(frame.left() + 2, frame.top() + 5)) != QColor(Qt::red));

    // A file that changes its contents (a capture still being written when listed) is asked
    // for again, alone.
    desk.requested.clear();
    // A changed file keeps its tile and is the only one requested again.
    Desk::touch(desk.photos + ThreeFiles[2], "the whole picture now");
    form->ShellTimerTimer();
    QCOMPARE(desk.requested, QStringList{desk.photos + ThreeFiles[2]});

    // Sound files show their own picture without asking.
    desk.requested.clear();
    // The audio directory lists the three wav files, and their tiles have pictures without any
    // request.
    form->AudioAct->trigger();
    QVERIFY(desk.requested.isEmpty());
    for (int tile = 0; tile < 3; ++tile)
        QVERIFY(form->FilesBox->hasPicture(tile));
    // Switching to videos requests all three again, and their tiles start without pictures.
    form->VideoAct->trigger();
    QCOMPARE(desk.requested.size(), 3);
    QVERIFY(!form->FilesBox->hasPicture(0));
}

void ManagerWindowTest::copyPutsAFileList() {
    Desk desk;
    Desk::touch(desk.photos + ThreeFiles[0]);
    Desk::touch(desk.photos + ThreeFiles[1]);
    auto form = desk.open();
    form->SelAllAct->trigger();
    form->CopyAct->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // URLs come in tile order, newest first: ThreeFiles[1] (14:07:55) before ThreeFiles[0].
    QCOMPARE(data->urls(), (QList<QUrl>{QUrl::fromLocalFile(desk.photos + ThreeFiles[1]),
                                        QUrl::fromLocalFile(desk.photos + ThreeFiles[0])}));
    // The GNOME copied-files format: the word "copy", then one URL per line.
    const QList<QByteArray> lines =
        data->data(QStringLiteral("x-special/gnome-copied-files")).split('\n');
    // Two URLs after "copy" make three lines; a trailing newline would add an empty fourth.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QByteArray("copy"));
    QCOMPARE(QUrl::fromEncoded(lines[1]).toLocalFile(), desk.photos + ThreeFiles[1]);
}

void ManagerWindowTest::bandAndClicks() {
    Desk desk;
    // Six captures in the same minute: tile 0 is 10-00-05, the newest, and tile 5 is 10-00-00.
    for (int i = 0; i < 6; ++i)
        Desk::touch(desk.photos + QStringLiteral("2007-03-05,10-00-0%1.bmp").arg(i));
    auto form = desk.open();
    // Mouse events go to the viewport, where the tiles are drawn.
    QWidget* area = form->FilesBox->viewport();
    // Ctrl-click the oldest tile, then draw a band with Ctrl over the first two from the gap
    // between the heading's rule and the tiles.
    QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier,
                      form->FilesBox->frameRect(5).center());
    // Tile 0 is selected at start, and the Ctrl-click adds tile 5.
    QCOMPARE(form->selection().SelectedTiles(), (std::vector<int>{0, 5}));
    const QRect first = form->FilesBox->frameRect(0);
    const QRect second = form->FilesBox->frameRect(1);
    // Three pixels above the first tile and five in from its left, inside the gap.
    const QPoint start(first.left() + 5, first.top() - 3);
    sendMouse(area, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton,
              Qt::ControlModifier);
    // A press with Ctrl in the gap starts a band.
    QVERIFY(form->FilesBox->band());
    sendMouse(area, QEvent::MouseMove, second.topLeft() + QPoint(50, 50), Qt::NoButton,
              Qt::LeftButton, Qt::ControlModifier);
    // With Ctrl, the tiles the band covers are added after the earlier selection, so tile 1 comes
    // last.
    QCOMPARE(form->selection().SelectedTiles(), (std::vector<int>{0, 5, 1}));
    // The anchor moves to the tile the band added.
    QCOMPARE(form->selection().AnchorTile(), 1);
    // Without Ctrl the band keeps only what it covers.
    sendMouse(area, QEvent::MouseMove, second.topLeft() + QPoint(95, 95), Qt::NoButton,
              Qt::LeftButton);
    // A move without Ctrl replaces the selection with the covered tiles, 0 and 1.
    QCOMPARE(form->selection().SelectedTiles(), (std::vector<int>{0, 1}));
    sendMouse(area, QEvent::MouseButtonRelease, second.topLeft() + QPoint(95, 95), Qt::LeftButton,
              Qt::NoButton);
    // Release ends the band and keeps its selection.
    QVERIFY(!form->FilesBox->band());
    QCOMPARE(form->selection().SelectedTiles(), (std::vector<int>{0, 1}));
    // A click on the area that draws no band clears the selection.
    QTest::mouseClick(area, Qt::LeftButton, {}, start);
    // At the same point as the band's start but with no drag, the click clears the selection.
    QVERIFY(form->selection().SelectedTiles().empty());
    QCOMPARE(form->FilesBox->toolTip(), QStringLiteral("No file selected"));
    // A double click on a tile selects it alone.
    QTest::mouseDClick(area, Qt::LeftButton, {}, form->FilesBox->captionRect(3).center());
    // The double click, on tile 3's caption, selects that tile alone.
    QCOMPARE(form->selection().SelectedTiles(), std::vector<int>{3});
}

void ManagerWindowTest::resizeLaysTheSameTilesOut() {
    Desk desk;
    // Three days of seven files give 21 tiles under three headings, enough to scroll.
    for (int day = 1; day <= 3; ++day)
        for (int i = 0; i < 7; ++i)
            Desk::touch(desk.photos + QStringLiteral("2007-03-0%1,10-00-0%2.bmp").arg(day).arg(i));
    auto form = desk.open();
    // Widths around the start width of 655, ending on it.
    for (int width : {500, 900, 320, 655}) {
        form->resize(width, 457);
        // A zero wait lets the resize be laid out before the checks.
        QTest::qWait(0);
        const int client = form->FilesBox->viewport()->width();
        // The layout is computed again from the names, the viewport width, the heading height and
        // the font's line height, and must match the shown one tile for tile.
        const TileLayout expected =
            TileLayout::LayOut(form->browser().FileNames(), client, form->FilesBox->headingHeight(),
                               QFontMetrics(form->FilesBox->font()).height());
        const TileLayout& shown = form->FilesBox->layout();
        QCOMPARE(shown.tiles.size(), expected.tiles.size());
        for (std::size_t k = 0; k < expected.tiles.size(); ++k) {
            QCOMPARE(shown.tiles[k].left, expected.tiles[k].left);
            QCOMPARE(shown.tiles[k].top, expected.tiles[k].top);
        }
        // A resize puts the scroll back at the top.
        QCOMPARE(form->FilesBox->scrollPosition(), 0);
        // The range is the part of the content below the visible client, never negative.
        QCOMPARE(form->FilesBox->scrollRange(),
                 std::max(0, expected.contentHeight - form->FilesBox->clientHeight()));
    }
    // End scrolls to the bottom; the wheel scrolls back by steps of 100.
    QTest::keyClick(form.get(), Qt::Key_End);
    // More than 100 pixels of range, so a whole wheel step fits.
    const int bottom = form->FilesBox->scrollRange();
    QVERIFY(bottom > 100);
    QCOMPARE(form->FilesBox->scrollPosition(), bottom);
    // An angle delta of 120 is one notch upward.
    QWheelEvent wheel(QPointF(50, 50), form->FilesBox->viewport()->mapToGlobal(QPoint(50, 50)),
                      QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(form->FilesBox->viewport(), &wheel);
    // One notch scrolls back by 100 pixels.
    QCOMPARE(form->FilesBox->scrollPosition(), bottom - 100);
}

void ManagerWindowTest::closeCleansUpAndStoresThePlace() {
    // A one-month retention, so files dated 2001 are old enough to be removed.
    Desk desk(1); // one month
    Desk::touch(desk.photos + QStringLiteral("2001-01-01,00-00-00.bmp"));
    Desk::touch(desk.videos + QStringLiteral("2001-01-01,00-00-00.boa"));
    // A name in audio that starts with a date is removed too, whatever its extension.
    Desk::touch(desk.audio + QStringLiteral("2001-01-01 report.doc"));
    // A file without a date name is kept.
    Desk::touch(desk.photos + QStringLiteral("notes.txt"));
    auto form = desk.open();
    form->move(40, 50);
    form->resize(700, 500);
    QSignalSpy closed(form.get(), &TMainForm::formClosed);
    form->FileExit1->trigger();
    // Exit closes the window and emits formClosed once.
    QCOMPARE(closed.count(), 1);
    QVERIFY(!QFile::exists(desk.photos + QStringLiteral("2001-01-01,00-00-00.bmp")));
    QVERIFY(!QFile::exists(desk.videos + QStringLiteral("2001-01-01,00-00-00.boa")));
    QVERIFY(!QFile::exists(desk.audio + QStringLiteral("2001-01-01 report.doc")));
    QVERIFY(QFile::exists(desk.photos + QStringLiteral("notes.txt")));
    // Reads back the stored size and full-screen state from the same store.
    const ManagerSettings stored = ManagerSettings::StartUpRead(
        desk.store, desk.dir.filePath(QStringLiteral("t/")).toStdString());
    QCOMPARE(stored.ManagerProWidth, 700);
    QCOMPARE(stored.ManagerProHeight, 500);
    QCOMPARE(stored.ManagerProFull, false);
}

void ManagerWindowTest::optionsDialog() {
    Desk desk;
    auto form = desk.open();
    // The options dialog exists with the window, before it is shown.
    TOptionsFrom* dialog = form->OptionsFrom;
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Tarvex Options"));
    QCOMPARE(dialog->size(), QSize(369, 177));
    QCOMPARE(dialog->OK->geometry().topLeft(), QPoint(208, 144));
    QCOMPARE(dialog->Cancel->geometry().topLeft(), QPoint(288, 144));
    dialog->show();
    QCOMPARE(dialog->AutoSave->AutoSavePhotoPath->text(), desk.photos);
    // A path that cannot be made keeps the dialog open and changes nothing.
    Desk::touch(desk.dir.filePath(QStringLiteral("file")));
    // A path under a regular file cannot be created.
    dialog->AutoSave->AutoSavePhotoPath->setText(desk.dir.filePath(QStringLiteral("file/sub")));
    // OKClick is called directly, as the OK button would call it.
    dialog->OKClick();
    QCOMPARE(desk.prompts.messages, QStringList{QStringLiteral("Could not create Photo Path.")});
    QVERIFY(dialog->isVisible());
    // The failed OK leaves the settings unchanged.
    QCOMPARE(QString::fromStdString(form->settings().AutoSave.PhotoPath), desk.photos);
    // A new path is made, applied and stored; it shows at the next directory action.
    const QString moved = desk.dir.filePath(QStringLiteral("moved"));
    // moved has no trailing slash; the applied and stored path gets one.
    dialog->AutoSave->AutoSavePhotoPath->setText(moved);
    dialog->OKClick();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(QString::fromStdString(form->settings().AutoSave.PhotoPath), moved + QLatin1Char('/'));
    // The browser stays in the old directory until a directory action.
    QCOMPARE(QString::fromStdString(form->browser().CurrentDir()), desk.photos);
    form->PhotoAct->trigger();
    QCOMPARE(QString::fromStdString(form->browser().CurrentDir()), moved + QLatin1Char('/'));
    const ManagerSettings stored = ManagerSettings::StartUpRead(
        desk.store, desk.dir.filePath(QStringLiteral("t/")).toStdString());
    QCOMPARE(QString::fromStdString(stored.AutoSave.PhotoPath), moved + QLatin1Char('/'));
}

void ManagerWindowTest::unexpectedError() {
    Desk desk;
    auto form = desk.open();
    // The text is shown with CR separators as a question, so the user can choose to report.
    form->ApplicationEventsException("Invalid value: 5+3");
    QCOMPARE(desk.prompts.messages,
             QStringList{QStringLiteral(
                 "Unexcepted error:\rInvalid value: 5+3\rDo you want to report it now?")});
    // The Error icon is read from icons, which only questions fill.
    QCOMPARE(desk.prompts.icons.back(), Prompts::Icon::Error);
}

// Creates a ProgramApplication with the program name, instead of the plain application that
// QTEST_MAIN would create, and runs every slot.
int main(int argc, char** argv) {
    tvx::ProgramApplication app(argc, argv, QStringLiteral("Tarvex Files Manager"));
    ManagerWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ManagerWindowTest.moc"
