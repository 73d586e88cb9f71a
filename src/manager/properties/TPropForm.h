#pragma once

#include "manager/FileSelection.h"
#include "manager/properties/PropertyPage.h"

#include <QDialog>

#include <array>
#include <vector>

class QLabel;

namespace tvx::manager {

// The properties window: facts about the browser's selected files, on one of four panels (one
// photo, one video, one sound, or several files). Nothing in it can be edited; it has no buttons
// and closes with its title bar's close button.
//
// The browser's Properties action calls ShowModal with its selection when at least one tile is
// selected. Each show reads the files again. Reading errors (a file that cannot be opened, an
// animation that is not BOA, a damaged bitmap) go to the program's handler of unexpected errors,
// and the window still opens with the rows read before the error filled.
class TPropForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 272;
    static constexpr int ClientHeight = 250;
    // Every label's left, and the top of each row.
    static constexpr int LabelLeft = 16;
    static constexpr std::array<int, 9> RowTops{24, 48, 72, 96, 120, 144, 168, 192, 216};

    // `mainWindow` is the browser: the window is centred on it and belongs to it.
    explicit TPropForm(QWidget* mainWindow);

    // Shows the window modally for the selection and returns when it is closed.
    void ShowModal(const FileSelection& selection);
    // The selection the next show describes (ShowModal sets it itself).
    void SetSelection(const FileSelection& selection) { m_selection = selection; }

    // The four panels and their labels, top to bottom, fixed captions included.
    QWidget* Panel(PropertyPanel panel) const { return m_panels[std::size_t(panel)]; }
    const std::vector<QLabel*>& Labels(PropertyPanel panel) const {
        return m_labels[std::size_t(panel)];
    }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fills the window from the selection; throws the reading error after filling what it could.
    void FormShow();

    QWidget* m_owner;
    FileSelection m_selection;
    std::array<QWidget*, 4> m_panels{};
    std::array<std::vector<QLabel*>, 4> m_labels;
};

} // namespace tvx::manager
