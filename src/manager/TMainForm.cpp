/*
 * Runs the files manager's main window, which shows the files of one directory (photos, videos or
 * audio) as tiles in a TileArea. The model m_model gives names and paths, and m_selection holds
 * which tiles are chosen. RebuildTiles reloads the model, resets the selection and asks for
 * pictures. It runs from the constructor, the directory actions, deletion and ShellTimerTimer.
 * ShellTimerTimer is driven both by a periodic timer and by a watcher of the directory. Mouse and
 * key handlers change m_selection and then call UpdateSelectionHint, which refreshes the hint and
 * the enabled state of the file actions. Closing purges old files, closes the help player and
 * stores the window's place.
 */
#include "TMainForm.h"

#include "FileListData.h"
#include "ManagerSteps.h"
#include "TAboutBox.h"
#include "TOptionsFrom.h"
#include "appshell/ExceptionEdge.h"
#include "appshell/MakerAddresses.h"
#include "appshell/Prompts.h"
#include "core/image/WindowPlacement.h"
#include "core/settings/PurgeOldFiles.h"
#include "properties/TPropForm.h"
#include "save/ManagerSave.h"
#include "save/TSaveForm.h"
#include "viewer/TViewForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDrag>
#include <QFileSystemWatcher>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <iostream>
#include <sys/stat.h>

namespace tvx::manager {

namespace {

// Converts with QString::fromStdString, which reads the bytes as UTF-8; thumbnailReady turns paths
// back with toStdString to find them.
QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The size and modification time of a file, or zeros when it cannot be read.
std::pair<std::int64_t, std::int64_t> signature(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {0, 0};
    // The time is counted in nanoseconds, so a rewrite within the same second still changes the
    // pair. For example, 5 s and 200 ns give 5000000200.
    return {std::int64_t(info.st_size),
            std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// Rect takes right and bottom as left plus width and top plus height. For example, left 10 and
// width 100 give right 110.
Rect rectOf(const QRect& r) {
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Only Ctrl and Shift are passed on; Ctrl+Shift sets both flags, and Alt or Meta are dropped.
TileSelection::Modifiers selectionModifiers(Qt::KeyboardModifiers modifiers) {
    TileSelection::Modifiers result = TileSelection::None;
    if (modifiers & Qt::ControlModifier) result |= TileSelection::Ctrl;
    if (modifiers & Qt::ShiftModifier) result |= TileSelection::Shift;
    return result;
}

} // namespace

// The order matters. Settings are read before placeWindow, which sizes and places the window from
// them. The other windows are made before the first RebuildTiles, which may call into the viewer.
// The directory is set and watched before the first listing, and the periodic check starts last.
TMainForm::TMainForm(const Environment& environment, QWidget* parent)
    : QMainWindow(parent), m_env(environment) {
    RecordStep(ManagerStep::FormCreate);
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tavrex Files Manager"));
    setWindowIcon(QIcon(QStringLiteral(":/manager/program.png")));
    setMinimumSize(300, 250);

    // The tile area reports mouse events to this form as its input and draws from m_selection,
    // which it reads through the pointer given here.
    FilesBox = new TileArea(this);
    FilesBox->setInput(this);
    FilesBox->setSelection(&m_selection);
    setCentralWidget(FilesBox);
    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    setStatusBar(Status);

    createActions();
    createMenus();

    ShellTimer = new QTimer(this);
    ShellTimer->setObjectName(QStringLiteral("ShellTimer"));
    // The directory is checked for changes every 3 seconds, whatever the watcher reports.
    ShellTimer->setInterval(3000);
    connect(ShellTimer, &QTimer::timeout, this, guard(this, &TMainForm::ShellTimerTimer));
    // A new capture shows at once when the directory says it changed; the periodic check stays
    // for what the notices miss (a directory on a network, a watch the system refused).
    m_watcher = new QFileSystemWatcher(this);
    // Each notice from the watcher restarts this single-shot timer. A burst of notices while a
    // file is being written therefore gives one check, 50 ms after the last notice.
    m_watchDelay = new QTimer(this);
    m_watchDelay->setSingleShot(true);
    m_watchDelay->setInterval(50);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_watchDelay,
            qOverload<>(&QTimer::start));
    connect(m_watchDelay, &QTimer::timeout, this, guard(this, &TMainForm::ShellTimerTimer));

    // The settings carry the auto-save directories, the stored window place and whether making the
    // directories failed.
    m_settings = ManagerSettings::StartUpRead(*m_env.store, m_env.tempDir);
    placeWindow();
    // Here the failure is only reported; showOptionsIfDirectoriesFailed later opens the options so
    // that the directories can be set.
    if (m_settings.AutoSaveDirsFailed)
        m_env.prompts->message(text(std::string(AutoSaveDirsFailedMessage)), Prompts::Icon::Error);

    // The other windows, in the order the program has always made them.
    ViewForm = new TViewForm(this, *m_env.prompts);
    OptionsFrom = new TOptionsFrom(m_settings, *m_env.prompts, *m_env.store, this);
    PropForm = new TPropForm(this);
    // The saver gets the prompts, the flag it checks for cancelling (the CancelSave member) and a
    // way to hide the viewer. These are bundled here because it is built apart from this window.
    ManagerSave::Environment saving;
    saving.mainWindow = this;
    saving.prompts = m_env.prompts;
    saving.cancelSave = &CancelSave;
    saving.tempDir = m_env.tempDir;
    saving.hideViewer = [this] { ViewForm->hide(); };
    Saver = std::make_unique<ManagerSave>(saving);
    AboutBox = new TAboutBox(this);

    // The help player reports to this window through the messenger.
    m_handle = WindowHandle(winId());
    // Without a messenger, or when receive throws, m_subscription stays empty. livePlayer then
    // never reports a player, so Help starts a new one each time.
    if (m_env.messenger) {
        try {
            m_subscription = m_env.messenger->receive(m_handle, *this);
        } catch (const std::exception& error) {
            // Without messages between programs Help starts a player each time.
            std::cerr << "Manager: " << error.what() << '\n';
        }
    }

    // The program opens on the photos directory, which matches PhotoAct being checked in
    // createActions.
    m_model.setDirectory(m_settings.AutoSave.PhotoPath, ".bmp");
    watchDirectory();
    RebuildTiles(Selection::Newest);
    ShellTimer->start();
}

// Qt deletes child widgets in the QWidget base destructor, after this body has run. Clearing the
// input keeps the tile area from calling back into the half-destroyed form in between.
TMainForm::~TMainForm() {
    RecordStep(ManagerStep::FormDestroy);
    FilesBox->setInput(nullptr);
}

// The action lambda builds each action in the same way. The icon comes from
// ":/manager/<icon>.png", and the hint is split at "|". The shortcuts work anywhere in the window,
// and the handler is called through guard. Each action is also added to the window itself, so that
// shortcut-only actions fire too.
void TMainForm::createActions() {
    const auto action = [this](const char* name, const char* caption, const char* icon,
                               const char* hint, QList<QKeySequence> shortcuts,
                               void (TMainForm::*handler)()) {
        auto* a = new QAction(QString::fromLatin1(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        if (icon) a->setIcon(QIcon(QStringLiteral(":/manager/%1.png").arg(QLatin1String(icon))));
        if (hint) {
            // The short part is the tool tip; the long part goes to the status bar.
            const QString whole = QString::fromLatin1(hint);
            // For "Photos|Displays photos directory" the tool tip is "Photos" and the status tip
            // is the rest. A hint without "|" gives -1 here, and then both tips get the whole
            // text.
            const auto bar = whole.indexOf(QLatin1Char('|'));
            a->setToolTip(whole.left(bar));
            a->setStatusTip(whole.mid(bar + 1));
        }
        a->setShortcuts(shortcuts);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, guard([this, handler] { (this->*handler)(); }));
        addAction(a);
        return a;
    };
    PhotoAct = action("PhotoAct", "Photos", "photos", "Photos|Displays photos directory",
                      {Qt::Key_F5}, &TMainForm::PhotoActExecute);
    VideoAct = action("VideoAct", "Videos", "videos", "Videos|Displays videos directory",
                      {Qt::Key_F6}, &TMainForm::VideoActExecute);
    AudioAct =
        action("AudioAct", "Audio Files", "audio", "Audio Files|Displays audio files directory",
               {Qt::Key_F7}, &TMainForm::AudioActExecute);
    // A QActionGroup is exclusive, so only one directory action is checked at a time.
    m_directories = new QActionGroup(this);
    for (QAction* a : {PhotoAct, VideoAct, AudioAct}) {
        a->setCheckable(true);
        m_directories->addAction(a);
    }
    PhotoAct->setChecked(true);
    BrowseAct = action("BrowseAct", "Browse Folder", "browse",
                       "Explore Folder|Opens current directory with windows explorer", {Qt::Key_F8},
                       &TMainForm::BrowseActExecute);
    ViewAct = action("ViewAct", "View", "view", "View|Opens selected file",
                     {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}, &TMainForm::ViewActExecute);
    SaveAct = action("SaveAct", "Save", "save", "Save|Saves selected file",
                     {QKeySequence(Qt::CTRL | Qt::Key_S)}, &TMainForm::SaveActExecute);
    CopyAct = action("CopyAct", "Copy", "copy", "Copy|Copies selected file(s) to the clipboard",
                     {QKeySequence(Qt::CTRL | Qt::Key_C)}, &TMainForm::CopyActExecute);
    DelAct = action("DelAct", "Delete", "delete", "Delete|Deletes selected  file(s)",
                    {Qt::Key_Delete}, &TMainForm::DelActExecute);
    SelAllAct = action("SelAllAct", "Select All", "selectall", "Select All|Selects all files",
                       {QKeySequence(Qt::CTRL | Qt::Key_A)}, &TMainForm::SelAllActExecute);
    PropAct = action("PropAct", "Properties", "properties",
                     "Properties|Displays selected file(s) properties",
                     {QKeySequence(Qt::CTRL | Qt::Key_P)}, &TMainForm::PropActExecute);
    OpsAct = action("OpsAct", "Options", "options", "Options|Displays options dialog box",
                    {QKeySequence(Qt::CTRL | Qt::Key_O)}, &TMainForm::OpsActExecute);
    HelpAct = action("HelpAct", "Help", "help", "Help|Displays help", {Qt::Key_F1},
                     &TMainForm::HelpActExecute);
    AboutAct = action("AboutAct", "About...", "about", "About|Displays information about program",
                      {}, &TMainForm::AboutActExecute);
    // Exit closes the window directly, so the clean-up runs in closeEvent.
    FileExit1 = new QAction(QStringLiteral("E&xit"), this);
    FileExit1->setObjectName(QStringLiteral("FileExit1"));
    FileExit1->setIcon(QIcon(QStringLiteral(":/manager/exit.png")));
    FileExit1->setToolTip(QStringLiteral("Exit"));
    FileExit1->setStatusTip(QStringLiteral("Quits the application"));
    FileExit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(FileExit1, &QAction::triggered, this, &QWidget::close);
    addAction(FileExit1);
    // Shortcuts only: on no bar or menu.
    BeginFilesAct = action("BeginFilesAct", "Begining of Files", nullptr, nullptr, {Qt::Key_Home},
                           &TMainForm::BeginFilesActExecute);
    BeginFilesWSAct =
        action("BeginFilesWSAct", "Begining of Files With Shift", nullptr, nullptr,
               {QKeySequence(Qt::SHIFT | Qt::Key_Home)}, &TMainForm::BeginFilesWSActExecute);
    BeginFilesWCAct =
        action("BeginFilesWCAct", "Begining of Files With Ctrl", nullptr, nullptr,
               {QKeySequence(Qt::CTRL | Qt::Key_Home)}, &TMainForm::BeginFilesWCActExecute);
    EndFilesAct = action("EndFilesAct", "End of Files", nullptr, nullptr, {Qt::Key_End},
                         &TMainForm::EndFilesActExecute);
    EndFilesWSAct =
        action("EndFilesWSAct", "End of Files With Shift", nullptr, nullptr,
               {QKeySequence(Qt::SHIFT | Qt::Key_End)}, &TMainForm::EndFilesWSActExecute);
    EndFilesWCAct =
        action("EndFilesWCAct", "End of Files With Ctrl", nullptr, nullptr,
               {QKeySequence(Qt::CTRL | Qt::Key_End)}, &TMainForm::EndFilesWCActExecute);
}

// The same action objects appear in the menus, the toolbars and both pop-ups. Disabling one in
// selectionChanged disables it everywhere. FilesMenu pops up over a tile and BoxMenu over the
// empty area.
void TMainForm::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* program = bar->addMenu(QStringLiteral("F&iles Manager "));
    program->addActions({OpsAct});
    program->addSeparator();
    program->addActions({HelpAct, AboutAct});
    program->addSeparator();
    program->addAction(FileExit1);
    QMenu* directory = bar->addMenu(QStringLiteral("&Directory"));
    directory->addActions({PhotoAct, VideoAct, AudioAct});
    directory->addSeparator();
    directory->addAction(BrowseAct);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(ViewAct);
    file->addSeparator();
    file->addActions({SaveAct, CopyAct, DelAct, SelAllAct});
    file->addSeparator();
    file->addAction(PropAct);

    Tools = new QToolBar(QStringLiteral("Tools"), this);
    Tools->setObjectName(QStringLiteral("Tools"));
    Tools->setIconSize(QSize(24, 24));
    Tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Tools->addAction(ViewAct);
    Tools->addSeparator();
    Tools->addActions({SaveAct, CopyAct, DelAct, PropAct});
    Tools->addSeparator();
    Tools->addActions({OpsAct, HelpAct});
    addToolBar(Qt::TopToolBarArea, Tools);
    Pathes = new QToolBar(QStringLiteral("Pathes"), this);
    Pathes->setObjectName(QStringLiteral("Pathes"));
    Pathes->setIconSize(QSize(24, 24));
    Pathes->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Pathes->addActions({PhotoAct, VideoAct, AudioAct});
    addToolBar(Qt::LeftToolBarArea, Pathes);

    FilesMenu = new QMenu(this);
    FilesMenu->setObjectName(QStringLiteral("FilesMenu"));
    FilesMenu->addAction(ViewAct);
    FilesMenu->addSeparator();
    FilesMenu->addActions({SaveAct, CopyAct, DelAct});
    FilesMenu->addSeparator();
    FilesMenu->addAction(PropAct);
    BoxMenu = new QMenu(this);
    BoxMenu->setObjectName(QStringLiteral("BoxMenu"));
    BoxMenu->addActions({PhotoAct, VideoAct, AudioAct});
    BoxMenu->addSeparator();
    BoxMenu->addActions({SelAllAct, BrowseAct});
    BoxMenu->addSeparator();
    BoxMenu->addAction(OpsAct);
}

// The window is resized first because PlaceOnWorkArea takes the window's size. The work areas are
// the screens' available geometries, and the primary screen's area is the fallback (an empty Rect
// if there is no primary screen).
void TMainForm::placeWindow() {
    resize(m_settings.ManagerProWidth, m_settings.ManagerProHeight);
    // The stored place may be from a larger screen or a monitor that is gone.
    std::vector<Rect> workAreas;
    for (const QScreen* screen : QGuiApplication::screens())
        workAreas.push_back(rectOf(screen->availableGeometry()));
    const QScreen* primary = QGuiApplication::primaryScreen();
    const Point place = PlaceOnWorkArea(Point{m_settings.ManagerProLeft, m_settings.ManagerProTop},
                                        Size{width(), height()}, workAreas,
                                        primary ? rectOf(primary->availableGeometry()) : Rect{});
    move(place.X, place.Y);
}

// When the window is maximized, the place set by placeWindow stays as its normal geometry to go
// back to.
void TMainForm::showPlaced() {
    if (m_settings.ManagerProFull)
        showMaximized();
    else
        show();
}

// This is the follow-up to the message shown by the constructor: the options open modally so that
// working directories can be chosen.
void TMainForm::showOptionsIfDirectoriesFailed() {
    if (m_settings.AutoSaveDirsFailed) OptionsFrom->exec();
}

// ---- the tiles ------------------------------------------------------------------------------

void TMainForm::RebuildTiles(Selection selection) {
    // Tile numbers change on reload, so KeepByName saves the selected names and the anchor's name
    // first. After the reload, every saved name that still exists is selected again. The anchor
    // goes back to its name, or else to the first selected tile. For example, with "b" and "d"
    // selected, anchor "d", and "d" deleted, only "b" comes back and it becomes the anchor.
    RecordStep(ManagerStep::RebuildTiles);
    std::vector<std::string> keptNames;
    std::string anchorName;
    if (selection == Selection::KeepByName) {
        for (int tile : m_selection.SelectedTiles())
            keptNames.push_back(m_model.FileNames()[std::size_t(tile)]);
        const int anchor = m_selection.AnchorTile();
        // The anchor may be -1 or point past the list, and then no anchor name is kept.
        if (anchor >= 0 && anchor < int(m_model.FileNames().size()))
            anchorName = m_model.FileNames()[std::size_t(anchor)];
    }
    // Pending thumbnail work for the old listing is stopped before the listing is replaced.
    if (m_env.cancelThumbnails) m_env.cancelThumbnails();

    m_model.reload();
    const std::vector<std::string>& names = m_model.FileNames();
    // The path map is rebuilt with the listing, so that thumbnail results for files no longer
    // listed find no tile.
    m_selection.reset(int(names.size()));
    m_tileOfPath.clear();
    for (std::size_t k = 0; k < names.size(); ++k)
        m_tileOfPath.emplace(m_model.path(k), int(k));
    FilesBox->setFiles(names);
    requestPictures();

    // The string_view keys point into the model's names, which stay unchanged until this function
    // returns.
    std::unordered_map<std::string_view, int> tileOfName;
    for (std::size_t k = 0; k < names.size(); ++k)
        tileOfName.emplace(names[k], int(k));
    for (const std::string& name : keptNames)
        if (const auto found = tileOfName.find(name); found != tileOfName.end())
            m_selection.select(found->second);
    if (!m_selection.SelectedTiles().empty()) {
        const auto anchor = tileOfName.find(anchorName);
        m_selection.setAnchor(anchor != tileOfName.end() ? anchor->second
                                                         : m_selection.SelectedTiles().front());
    } else if (!names.empty()) {
        // When nothing is kept, tile 0 is selected alone through TileDblClick. Listing is set
        // around the call so that the viewer does not open.
        Listing = true;
        TileDblClick(0);
        Listing = false;
    }
    UpdateSelectionHint();
}

void TMainForm::requestPictures() {
    const std::size_t count = m_model.FileNames().size();
    // The signatures are sized to the new listing, and each is zero until it is read.
    // ShellTimerTimer walks this vector, so it must match the tiles one to one.
    m_signatures.assign(count, {0, 0});
    // Sound files get one fixed picture and no signatures. Since ShellTimerTimer also returns
    // early for ".wav", sound tiles are never asked for again.
    if (m_model.CurrentExt() == ".wav") {
        const QImage sound = fixedPicture("1001");
        for (std::size_t k = 0; k < count; ++k)
            FilesBox->setPicture(int(k), sound);
        return;
    }
    // The newest files are asked for last, so that they are served first.
    for (std::size_t k = count; k-- > 0;) {
        const std::string path = m_model.path(k);
        m_signatures[k] = signature(path);
        if (m_env.requestThumbnail) m_env.requestThumbnail(text(path));
    }
}

// The picture is loaded from ":/manager/<resource>.png".
QImage TMainForm::fixedPicture(const char* resource) const {
    return QImage(QStringLiteral(":/manager/%1.png").arg(QLatin1String(resource)));
}

// A path missing from the map, from a directory shown before or a file gone in a rebuild, is
// ignored.
void TMainForm::thumbnailReady(const QString& path, const QImage& picture) {
    const auto found = m_tileOfPath.find(path.toStdString());
    if (found == m_tileOfPath.end()) return;
    FilesBox->setPicture(found->second, picture);
}

// A failed thumbnail gets a fixed picture: one for ".boa" and another for anything else. The error
// text is not used.
void TMainForm::thumbnailFailed(const QString& path, const QString&) {
    const auto found = m_tileOfPath.find(path.toStdString());
    if (found == m_tileOfPath.end()) return;
    FilesBox->setPicture(found->second,
                         fixedPicture(m_model.CurrentExt() == ".boa" ? "1002" : "1003"));
}

// A change in the listing rebuilds the tiles and keeps the selection; that rebuild also resets the
// signatures. Otherwise each file's size and time are compared. For example, a capture first seen
// at 0 bytes and later at 2 MB with a new time differs, so its picture is asked for again. An
// unreadable file reads as (0,0), so it counts as changed only when it starts or stops being
// readable.
void TMainForm::ShellTimerTimer() {
    if (m_model.changedOnDisk()) {
        RebuildTiles(Selection::KeepByName);
        return;
    }
    // A capture appears under its name before its contents are written: its picture is asked
    // for again once the file has changed.
    if (m_model.CurrentExt() == ".wav") return;
    for (std::size_t k = 0; k < m_signatures.size(); ++k) {
        const std::string path = m_model.path(k);
        const auto now = signature(path);
        if (now == m_signatures[k]) continue;
        m_signatures[k] = now;
        if (m_env.requestThumbnail) m_env.requestThumbnail(text(path));
    }
}

void TMainForm::watchDirectory() {
    // Qt warns on removing an empty list or adding an empty path, hence both checks. Only the
    // current directory is watched.
    if (!m_watcher->directories().isEmpty()) m_watcher->removePaths(m_watcher->directories());
    const QString directory = text(m_model.CurrentDir());
    if (!directory.isEmpty()) m_watcher->addPath(directory);
}

void TMainForm::UpdateSelectionHint() {
    RecordStep(ManagerStep::UpdateSelectionHint);
    const QString hint = text(m_selection.hint());
    FilesBox->setToolTip(hint);
    // While the pointer is over a tile, the status bar shows that tile's path; PointerOver shows
    // the hint again when the pointer leaves.
    if (m_pointerTile == -1) Status->showMessage(hint);
    selectionChanged();
}

void TMainForm::selectionChanged() {
    const bool any = !m_selection.SelectedTiles().empty();
    // The file actions need a selection. Because the actions are shared, this also covers their
    // menus, toolbar buttons and shortcuts.
    for (QAction* a : {ViewAct, SaveAct, CopyAct, DelAct, PropAct})
        a->setEnabled(any);
    FilesBox->viewport()->update();
    emit tilesChanged();
}

FileSelection TMainForm::fileSelection() const {
    FileSelection selection;
    selection.directory = text(m_model.CurrentDir());
    // An extension without a kind counts as Photo. The names keep the order of SelectedTiles.
    selection.kind = FileKindOf(text(m_model.CurrentExt())).value_or(FileKind::Photo);
    for (int tile : m_selection.SelectedTiles())
        selection.names << text(m_model.FileNames()[std::size_t(tile)]);
    return selection;
}

QStringList TMainForm::selectedPaths() const {
    QStringList paths;
    for (int tile : m_selection.SelectedTiles())
        paths << text(m_model.path(std::size_t(tile)));
    return paths;
}

int TMainForm::scrollStep() const {
    // A step is 100 pixels, or the visible height when that is smaller, so one step never skips
    // past a whole view. For example, a client height of 60 gives 60.
    return std::min(100, FilesBox->clientHeight());
}

// ---- the mouse on the tiles and the area ----------------------------------------------------

void TMainForm::TileMouseDown(int tile, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                              QPoint at) {
    RecordStep(ManagerStep::TileMouseDown);
    // Only the left button arms a drag. The right button pops FilesMenu once the selection and the
    // actions' enabled state have been updated for this press.
    DragArmed = button == Qt::LeftButton;
    DragStart = at;
    m_selection.press(tile, selectionModifiers(modifiers));
    UpdateSelectionHint();
    if (button == Qt::RightButton) FilesMenu->popup(FilesBox->viewport()->mapToGlobal(at));
}

void TMainForm::TileMouseMove(int, QPoint at) {
    RecordStep(ManagerStep::TileMouseMove);
    if (!DragArmed) return;
    // The drag starts only after the pointer has moved 10 pixels or more on either axis. It is
    // disarmed first, so that each press starts at most one drag.
    if (std::abs(at.x() - DragStart.x()) < 10 && std::abs(at.y() - DragStart.y()) < 10) return;
    DragArmed = false;
    const QStringList paths = selectedPaths();
    if (paths.isEmpty()) return;
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the data it is given, so the unique_ptr only releases it. exec runs
    // until the drop ends, and the drop can only copy.
    drag->setMimeData(FileListData(paths).release());
    drag->exec(Qt::CopyAction);
}

void TMainForm::TileMouseUp(int) {
    RecordStep(ManagerStep::TileMouseUp);
    DragArmed = false;
}

void TMainForm::TileDblClick(int tile) {
    RecordStep(ManagerStep::TileDblClick);
    // The double-clicked tile becomes the only selection. RebuildTiles reuses this with Listing
    // set, so that nothing opens.
    m_selection.selectAlone(tile);
    UpdateSelectionHint();
    if (!Listing) ViewForm->ShowSelectedFile(fileSelection());
}

void TMainForm::FilesBoxMouseDown(Qt::MouseButton button, QPoint at) {
    RecordStep(ManagerStep::FilesBoxMouseDown);
    // The band's start is kept in content coordinates, with the scroll position added, so it stays
    // put while the view scrolls. For example, y 30 at scroll 200 gives 230.
    BandStart = QPoint(at.x(), at.y() + FilesBox->scrollPosition());
    m_selection.beginBand();
    BandMoved = false;
    // Only the left button draws a band, starting as 1×1. The right button pops BoxMenu instead.
    BandShown = button == Qt::LeftButton;
    if (BandShown) FilesBox->setBand(QRect(BandStart, QSize(1, 1)));
    if (button == Qt::RightButton) BoxMenu->popup(FilesBox->viewport()->mapToGlobal(at));
}

void TMainForm::FilesBoxMouseMove(QPoint at, Qt::KeyboardModifiers modifiers) {
    RecordStep(ManagerStep::FilesBoxMouseMove);
    if (!BandShown) return;
    BandMoved = true;
    const int clientHeight = FilesBox->clientHeight();
    int y = at.y();
    // When the view is already at its end, y is held at the last visible row, so the band does not
    // run below the content.
    if (y >= clientHeight && FilesBox->scrollPosition() >= FilesBox->scrollRange())
        y = clientHeight - 1;
    const int p = FilesBox->scrollPosition();
    const int Y = y + p;
    // The band is normalised with min and abs. For example, a start of (50,230) and a pointer at
    // (20,100) with scroll 200 give Y 300 and a band at (20,230), 30×70.
    const QRect band(std::min(at.x(), BandStart.x()), std::min(Y, BandStart.y()),
                     std::abs(at.x() - BandStart.x()), std::abs(Y - BandStart.y()));
    FilesBox->setBand(band);
    // The view follows a band drawn past its top or bottom.
    if (Y - p > clientHeight)
        FilesBox->scrollBy(scrollStep());
    else if (Y < p)
        FilesBox->scrollBy(-scrollStep());
    m_selection.cover(
        FilesBox->layout().coveredBy(band.left(), band.top(), band.width(), band.height()),
        selectionModifiers(modifiers));
    UpdateSelectionHint();
}

void TMainForm::FilesBoxMouseUp(Qt::MouseButton button) {
    RecordStep(ManagerStep::FilesBoxMouseUp);
    // A left click on the area that drew no band clears the selection. The band is hidden after
    // every release.
    if (button == Qt::LeftButton && !BandMoved) {
        // A click on the area, outside the tiles, that drew no band.
        RecordStep(ManagerStep::FilesBoxClick);
        m_selection.clear();
        UpdateSelectionHint();
    }
    BandShown = false;
    FilesBox->setBand(std::nullopt);
    BandMoved = false;
}

void TMainForm::FilesBoxMouseWheel(int steps) {
    // Positive steps scroll down. Each step is recorded and scrolls by scrollStep.
    for (int i = 0; i < std::abs(steps); ++i) {
        RecordStep(steps > 0 ? ManagerStep::FilesBoxMouseWheelDown
                             : ManagerStep::FilesBoxMouseWheelUp);
        FilesBox->scrollBy(steps > 0 ? scrollStep() : -scrollStep());
    }
}

void TMainForm::wheelEvent(QWheelEvent* event) {
    event->accept();
    // One wheel notch is 120, and the sign is flipped so that turning down gives positive steps.
    // For example, -240 gives 2 steps down. A delta under 120 gives no step. The event is accepted
    // so that it goes no further.
    const int steps = -event->angleDelta().y() / 120;
    guarded([&] { FilesBoxMouseWheel(steps); });
}

void TMainForm::FilesBoxResize() {
    RecordStep(ManagerStep::FilesBoxResize);
    FilesBox->relayout();
}

void TMainForm::PointerOver(int tile) {
    // Moving within the same tile changes nothing. A negative tile means the pointer left the
    // tiles, and the status bar shows the selection hint again.
    if (tile == m_pointerTile) return;
    m_pointerTile = tile;
    Status->showMessage(tile >= 0 ? text(m_model.path(std::size_t(tile)))
                                  : text(m_selection.hint()));
}

// ---- the actions ----------------------------------------------------------------------------

void TMainForm::showDirectory(QAction* action, const std::string& directory,
                              const char* extension) {
    // The action is checked here as well, so the group shows the directory shown. The viewer is
    // hidden, since its file belonged to the directory left, and the new listing starts with a
    // fresh selection.
    action->setChecked(true);
    m_model.setDirectory(directory, extension);
    watchDirectory();
    ViewForm->hide();
    RebuildTiles(Selection::Newest);
}

void TMainForm::PhotoActExecute() {
    RecordStep(ManagerStep::PhotoActExecute);
    showDirectory(PhotoAct, m_settings.AutoSave.PhotoPath, ".bmp");
}

void TMainForm::VideoActExecute() {
    RecordStep(ManagerStep::VideoActExecute);
    showDirectory(VideoAct, m_settings.AutoSave.VideoPath, ".boa");
}

void TMainForm::AudioActExecute() {
    RecordStep(ManagerStep::AudioActExecute);
    showDirectory(AudioAct, m_settings.AutoSave.AudioPath, ".wav");
}

void TMainForm::BrowseActExecute() {
    RecordStep(ManagerStep::BrowseActExecute);
    // The current directory opens in the desktop's file manager through a file URL.
    QDesktopServices::openUrl(QUrl::fromLocalFile(text(m_model.CurrentDir())));
}

void TMainForm::ViewActExecute() {
    RecordStep(ManagerStep::ViewActExecute);
    ViewForm->ShowSelectedFile(fileSelection());
}

void TMainForm::SaveActExecute() {
    RecordStep(ManagerStep::SaveActExecute);
    // Only the first selected file is saved, converted with LocalPath for the system's file calls.
    const QStringList paths = selectedPaths();
    if (paths.isEmpty()) return;
    // A video's sound lies in the audio directory as it is now set.
    Saver->setAudioDirectory(m_settings.AutoSave.AudioPath);
    Saver->Save(LocalPath(paths.front()));
}

void TMainForm::PropActExecute() {
    RecordStep(ManagerStep::PropActExecute);
    if (!m_selection.SelectedTiles().empty()) PropForm->ShowModal(fileSelection());
}

void TMainForm::CopyActExecute() {
    RecordStep(ManagerStep::CopyActExecute);
    const QStringList paths = selectedPaths();
    if (paths.isEmpty()) return;
    // The clipboard takes ownership of the data, as file managers read it for a paste.
    QGuiApplication::clipboard()->setMimeData(FileListData(paths).release());
}

void TMainForm::DelActExecute() {
    RecordStep(ManagerStep::DelActExecute);
    // The files are those selected when the question is asked: while it is open the change
    // check may rebuild the tiles, and the answer must not apply to another selection.
    const QStringList paths = selectedPaths();
    if (paths.isEmpty()) return;
    if (m_env.prompts->question(QStringLiteral("Are you sure you want to delete selected file(s)?"),
                                Prompts::Icon::Warning) == Prompts::Answer::No)
        return;
    for (const QString& path : paths) {
        // Files only: a directory that happens to carry a date name is left alone. A deletion
        // that fails leaves its tile; the rebuild shows what is left.
        const QByteArray local = path.toLocal8Bit();
        struct stat info {};
        if (::lstat(local.constData(), &info) == 0 && !S_ISDIR(info.st_mode))
            ::unlink(local.constData());
    }
    // The rebuild keeps the selected files that still exist.
    RebuildTiles(Selection::KeepByName);
}

void TMainForm::SelAllActExecute() {
    RecordStep(ManagerStep::SelAllActExecute);
    m_selection.selectAll();
    UpdateSelectionHint();
}

void TMainForm::OpsActExecute() {
    RecordStep(ManagerStep::OpsActExecute);
    OptionsFrom->exec();
}

void TMainForm::AboutActExecute() {
    RecordStep(ManagerStep::AboutActExecute);
    AboutBox->exec();
}

std::optional<WindowHandle> TMainForm::livePlayer() {
    const auto player = m_player.player();
    // A player counts only with a subscription, because without one no notice of its end can
    // arrive.
    if (!player || !m_subscription) return std::nullopt;
    // A player that ended without its notice leaves a stale handle: a new one is started then.
    if (!m_env.messenger->exists(*player)) return std::nullopt;
    return player;
}

void TMainForm::HelpActExecute() {
    RecordStep(ManagerStep::HelpActExecute);
    // One player at a time: while it runs, Help brings it to the front instead.
    if (const auto player = livePlayer()) {
        m_env.messenger->activate(*player);
        return;
    }
    // The record of the stale player is dropped. The new player gets the lesson path and a
    // settings argument carrying this window's handle, so that it can send its messages here. It
    // runs from the program directory.
    m_player.forget();
    const std::string& directory = m_env.programDirectory;
    const QStringList arguments{text(HelpPlayerLink::ManagerLessonPath(directory)),
                                text(HelpPlayerLink::SettingsArgument(m_handle))};
    // A player that cannot be started is not reported; a missing lesson the player reports.
    if (QProcess::startDetached(text(HelpPlayerLink::ManagerPlayerProgram(directory)), arguments,
                                text(directory)))
        m_player.playerStarted();
}

std::uint32_t TMainForm::messageReceived(WindowHandle, const WindowMessage& message) {
    RecordStep(ManagerStep::PlayerMessage);
    // The player tracker reads the message; the answer is always 0.
    m_player.messageReceived(message);
    return 0;
}

std::uint32_t TMainForm::copyDataReceived(WindowHandle, WindowHandle, const std::string&) {
    // Copied data from other programs is ignored.
    return 0;
}

// Home and End scroll to the top or bottom before moving the selection. The Shift and Ctrl
// variants below differ only in the TileSelection call.
void TMainForm::BeginFilesActExecute() {
    RecordStep(ManagerStep::BeginFilesActExecute);
    FilesBox->scrollTo(0);
    m_selection.home();
    UpdateSelectionHint();
}

void TMainForm::EndFilesActExecute() {
    RecordStep(ManagerStep::EndFilesActExecute);
    FilesBox->scrollTo(FilesBox->scrollRange());
    m_selection.end();
    UpdateSelectionHint();
}

void TMainForm::BeginFilesWSActExecute() {
    RecordStep(ManagerStep::BeginFilesWSActExecute);
    FilesBox->scrollTo(0);
    m_selection.shiftHome();
    UpdateSelectionHint();
}

void TMainForm::EndFilesWSActExecute() {
    RecordStep(ManagerStep::EndFilesWSActExecute);
    FilesBox->scrollTo(FilesBox->scrollRange());
    m_selection.shiftEnd();
    UpdateSelectionHint();
}

void TMainForm::BeginFilesWCActExecute() {
    RecordStep(ManagerStep::BeginFilesWCActExecute);
    FilesBox->scrollTo(0);
    m_selection.ctrlHome();
    UpdateSelectionHint();
}

void TMainForm::EndFilesWCActExecute() {
    RecordStep(ManagerStep::EndFilesWCActExecute);
    FilesBox->scrollTo(FilesBox->scrollRange());
    m_selection.ctrlEnd();
    UpdateSelectionHint();
}

// ---- errors and the end ---------------------------------------------------------------------

void TMainForm::ApplicationEventsException(const std::string& message) {
    // An export that failed leaves the main window enabled again.
    if (Saver && Saver->SaveForm()) Saver->SaveForm()->hide();
    // The message lines are separated by "\r".
    const QString question = QStringLiteral("Unexcepted error:\r") + text(message) +
                             QStringLiteral("\rDo you want to report it now?");
    // The report address carries the message. It is opened in the desktop's handler only if the
    // answer is Yes.
    const std::string address = MakerReportAddress(ReportingProgram::Manager, message);
    if (m_env.prompts->question(question, Prompts::Icon::Error) == Prompts::Answer::Yes)
        QDesktopServices::openUrl(QUrl(text(address)));
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The close is always accepted. The two steps are guarded one by one, so a failure in the
    // first still lets FormClose store the window's place.
    event->accept();
    guarded([this] { FormCloseQuery(); });
    guarded([this] { FormClose(); });
    // The program ends even when the clean-up or the exit write failed.
    emit formClosed();
}

void TMainForm::FormCloseQuery() {
    RecordStep(ManagerStep::FormCloseQuery);
    // The timer is stopped first, so that no rebuild runs while old files are purged against
    // today's date.
    ShellTimer->stop();
    m_settings.AutoSave.purgeOldFiles(LocalDate::today());
    // A running help player is asked to close with a posted Close message.
    if (const auto player = livePlayer())
        m_env.messenger->post(*player, {WindowMessage::Close, 0, 0});
}

void TMainForm::FormClose() {
    RecordStep(ManagerStep::FormClose);
    // A maximized window stores the place it goes back to, so that it is not restored as large
    // as the screen.
    const bool maximized = isMaximized();
    const QRect client = maximized ? normalGeometry() : geometry();
    // The left and top stored are the outer frame's corner, while the width and height are the
    // client's. For example, a client at (108,131) in a frame at (100,100) gives an offset of
    // (8,31) and a stored left and top of (100,100).
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    m_settings.ManagerProLeft = client.left() - frameOffset.x();
    m_settings.ManagerProTop = client.top() - frameOffset.y();
    m_settings.ManagerProWidth = client.width();
    m_settings.ManagerProHeight = client.height();
    m_settings.ManagerProFull = maximized;
    m_settings.WriteExit(*m_env.store);
}

} // namespace tvx::manager
