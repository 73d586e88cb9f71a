#pragma once

#include "BrowserModel.h"
#include "FileSelection.h"
#include "TileArea.h"
#include "TileSelection.h"
#include "appshell/HelpPlayerLink.h"
#include "core/settings/ManagerSettings.h"
#include "platform/services/messenger/Messenger.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QAction;
class QActionGroup;
class QFileSystemWatcher;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;

namespace tvx {
class ManagerSave;
class Prompts;
class SettingsStore;
} // namespace tvx

namespace tvx::manager {

class TAboutBox;
class TOptionsFrom;
class TPropForm;
class TViewForm;

// The files manager's main window: the tiles of one auto-save directory grouped by day, newest
// first, with the menus, tool bars and shortcuts that view, save, copy, drag, delete and show the
// properties of the selected files. The pictures come from a thumbnail source on other threads,
// so the tiles with their headings and times appear at once.
class TMainForm : public QMainWindow, private TileAreaInput, private MessageReceiver {
    Q_OBJECT
public:
    struct Environment {
        Prompts* prompts = nullptr;
        SettingsStore* store = nullptr;
        std::string programDirectory;   // ends in "/"
        std::string tempDir;            // ends in "/"
        Messenger* messenger = nullptr; // may be null: Help then starts a player every time
        // Asks for a file's thumbnail: thumbnailReady or thumbnailFailed answers later, the
        // files asked for last first. Without it the photos and videos show no picture.
        std::function<void(const QString& path)> requestThumbnail;
        // Forgets every request not answered yet.
        std::function<void()> cancelThumbnails;
    };

    explicit TMainForm(const Environment& environment, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The answers of the thumbnail source, for any file asked for; late answers for files no
    // longer shown are dropped.
    void thumbnailReady(const QString& path, const QImage& picture);
    void thumbnailFailed(const QString& path, const QString& message);

    // Shows the options dialog when the auto-save directories could not be made at start.
    void showOptionsIfDirectoriesFailed();
    // The stored placement: maximized when it was.
    void showPlaced();

    // The unexpected-error handler: asks to report the error with the step trace.
    void ApplicationEventsException(const std::string& message);

    const BrowserModel& browser() const { return m_model; }
    const TileSelection& selection() const { return m_selection; }
    ManagerSettings& settings() { return m_settings; }

    // Reads the directory again and rebuilds the tiles. A rebuild the program did not ask for
    // (the directory changed on disk, files were deleted) keeps the files selected that are
    // still there; otherwise, and when none of them is, the newest file is selected alone.
    enum class Selection { Newest, KeepByName };
    void RebuildTiles(Selection selection);
    // The change check: rebuilds when the directory's files changed on disk, and asks again for
    // the pictures of shown files whose contents changed since.
    void ShellTimerTimer();

    void PhotoActExecute();
    void VideoActExecute();
    void AudioActExecute();
    void BrowseActExecute();
    void ViewActExecute();
    void SaveActExecute();
    void CopyActExecute();
    void DelActExecute();
    void SelAllActExecute();
    void PropActExecute();
    void OpsActExecute();
    void HelpActExecute();
    void AboutActExecute();
    void BeginFilesActExecute();
    void BeginFilesWSActExecute();
    void BeginFilesWCActExecute();
    void EndFilesActExecute();
    void EndFilesWSActExecute();
    void EndFilesWCActExecute();

    // The controls, as the window's tests and the other windows reach them.
    TileArea* FilesBox;
    QToolBar* Tools;
    QToolBar* Pathes;
    QStatusBar* Status;
    QMenu* FilesMenu;
    QMenu* BoxMenu;
    QTimer* ShellTimer;
    TViewForm* ViewForm;
    TOptionsFrom* OptionsFrom;
    TPropForm* PropForm;
    TAboutBox* AboutBox;
    // The Save command's windows and flows (TSaveForm, TGifForm, TWavForm).
    std::unique_ptr<ManagerSave> Saver;
    // Set by the progress window's Cancel while an export runs.
    bool CancelSave = false;

    QAction* PhotoAct;
    QAction* VideoAct;
    QAction* AudioAct;
    QAction* BrowseAct;
    QAction* ViewAct;
    QAction* SaveAct;
    QAction* CopyAct;
    QAction* DelAct;
    QAction* SelAllAct;
    QAction* PropAct;
    QAction* OpsAct;
    QAction* HelpAct;
    QAction* AboutAct;
    QAction* FileExit1;
    QAction* BeginFilesAct;
    QAction* BeginFilesWSAct;
    QAction* BeginFilesWCAct;
    QAction* EndFilesAct;
    QAction* EndFilesWSAct;
    QAction* EndFilesWCAct;

signals:
    void formClosed();
    // A rebuild or a selection change has been shown (for what watches the window).
    void tilesChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void createActions();
    void createMenus();
    void placeWindow();
    void showDirectory(QAction* action, const std::string& directory, const char* extension);
    void watchDirectory();
    void FormCloseQuery();
    void FormClose();

    // TileAreaInput
    void TileMouseDown(int tile, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                       QPoint at) override;
    void TileMouseMove(int tile, QPoint at) override;
    void TileMouseUp(int tile) override;
    void TileDblClick(int tile) override;
    void FilesBoxMouseDown(Qt::MouseButton button, QPoint at) override;
    void FilesBoxMouseMove(QPoint at, Qt::KeyboardModifiers modifiers) override;
    void FilesBoxMouseUp(Qt::MouseButton button) override;
    void FilesBoxMouseWheel(int steps) override;
    void FilesBoxResize() override;
    void PointerOver(int tile) override;

    // MessageReceiver: the help player's notices.
    std::uint32_t messageReceived(WindowHandle window, const WindowMessage& message) override;
    std::uint32_t copyDataReceived(WindowHandle window, WindowHandle sender,
                                   const std::string& text) override;
    std::optional<WindowHandle> livePlayer();

    void UpdateSelectionHint();
    void selectionChanged();
    // The selected files' paths, in selection order.
    QStringList selectedPaths() const;
    // The selected files as the viewer and the properties window take them.
    FileSelection fileSelection() const;
    int scrollStep() const;
    void requestPictures();
    QImage fixedPicture(const char* resource) const;

    Environment m_env;
    ManagerSettings m_settings;
    BrowserModel m_model;
    TileSelection m_selection;
    std::unordered_map<std::string, int> m_tileOfPath;
    // The size and modification time of each shown file when its picture was asked for.
    std::vector<std::pair<std::int64_t, std::int64_t>> m_signatures;
    QFileSystemWatcher* m_watcher;
    QTimer* m_watchDelay;
    QActionGroup* m_directories;

    bool DragArmed = false;
    QPoint DragStart;
    QPoint BandStart; // y in content coordinates
    bool BandMoved = false;
    bool BandShown = false;
    Qt::KeyboardModifiers m_bandModifiers;
    bool Listing = false;
    int m_pointerTile = -2; // where the pointer rests: a tile, the area (-1), elsewhere (-2)

    HelpPlayerLink m_player;
    WindowHandle m_handle = 0;
    std::unique_ptr<Messenger::Subscription> m_subscription;
};

} // namespace tvx::manager
