#pragma once

#include "manager/FileSelection.h"

#include <QString>
#include <QWidget>

namespace tvx {
class PictureBox;
class Prompts;
class TBOADisplay;
} // namespace tvx

namespace tvx::manager {

class StockAudioPlayer;

// The files manager's viewer, "Viewing": shows a photo fitted to the window, plays a video in a
// loop, or plays a sound in a loop while a level meter follows what is heard. It is created once
// with the program, hidden, and shown on demand.
//
// The browser calls ShowSelectedFile from its View action and a tile's double click, and hides
// the window before it saves a video or a sound. Hiding the window in any way (its close box,
// hide(), another file) stops what plays and forgets the file on show, so showing the same file
// after a hide loads it again. A file that cannot be shown gives "Invalid file." and leaves the
// window hidden.
class TViewForm : public QWidget {
    Q_OBJECT
public:
    // `browser` is the main window: the viewer belongs to it, is centred on it when shown and
    // fits itself to the screen the browser is on. Messages go through `prompts`.
    TViewForm(QWidget* browser, Prompts& prompts);
    ~TViewForm() override;

    // Shows the selection's first file by the selection's kind; nothing happens when the
    // selection is empty, or when that file is already on show (a playing video or sound goes
    // on undisturbed).
    void ShowSelectedFile(const FileSelection& selection);

    // The file on show; empty when nothing is.
    const QString& PathOnShow() const { return m_pathOnShow; }

    // The controls, of which exactly one is visible while a file is on show.
    PictureBox* Img = nullptr;
    TBOADisplay* BOAD = nullptr;
    PictureBox* Aud = nullptr; // the level meter
    StockAudioPlayer* AudioPlayer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormShow();
    void FormHide();
    void StockAudioPlayerLevel(int level);
    void StockAudioPlayerDeactivate();
    // Shows the file at `path`; throws what stops it from being shown.
    void openFile(const QString& path, FileKind kind);
    // Sizes the window for content of that size on the browser's screen.
    void fitToScreen(QSize content);
    // The controls that fill the client area are given its size.
    void layOut();

    QWidget* m_browser;
    Prompts& m_prompts;
    QString m_pathOnShow;
    bool m_videoFills = false; // BOAD follows the client area
};

} // namespace tvx::manager
