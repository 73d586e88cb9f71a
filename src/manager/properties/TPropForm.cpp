/*
 * Builds the properties dialog's four panels once and refills one of them from the files on every
 * show. The constructor stacks the panels, hidden, over the whole client area, with one label per
 * row at RowTops. A non-spontaneous show centres the dialog on its owner and calls FormShow, which
 * copies DescribeSelection's rows into the chosen panel's labels. ShowModal sets the selection
 * before exec, because the show that exec causes is what reads it.
 */
#include "manager/properties/TPropForm.h"

#include "appshell/ExceptionEdge.h"
#include "core/Error.h"
#include "manager/CentredPlacement.h"
#include "manager/properties/PropFormSteps.h"

#include <QLabel>
#include <QLocale>
#include <QShowEvent>

namespace tvx::manager {

namespace {

// The user's decimal separator where it is one plain character; a point otherwise.
char decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    // A locale whose point is "," gives ','; a separator longer than one character or outside
    // ASCII falls back to '.'.
    return point.size() == 1 && point[0].unicode() < 128 ? char(point[0].unicode()) : '.';
}

// The labels of each panel by their names in the form, top to bottom; the fixed ones are the
// "LabelN" rows.
const char* const BmpLabels[] = {"PFileName", "Label1", "PSize", "PWidth", "PHeight"};
const char* const BoaLabels[] = {"VFileName", "Label2", "VSize", "VWidth",
                                 "VHeight",   "VRate",  "VNum",  "VDur"};
const char* const WavLabels[] = {"AFileName", "Label3", "ASize",  "ADur", "AFormat",
                                 "ARate",     "ASSize", "ASRate", "ACh"};
const char* const MultiLabels[] = {"NumFiles", "TypeFiles", "TotalSize"};

} // namespace

TPropForm::TPropForm(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                              Qt::WindowSystemMenuHint),
      m_owner(mainWindow) {
    setObjectName(QStringLiteral("PropForm"));
    setWindowTitle(QStringLiteral("Properties"));
    setFixedSize(ClientWidth, ClientHeight);

    const struct {
        PropertyPanel panel;
        const char* name;
        const char* const* labels;
    } panels[] = {{PropertyPanel::BMP, "BMP", BmpLabels},
                  {PropertyPanel::BOAP, "BOAP", BoaLabels},
                  {PropertyPanel::WAV, "WAV", WavLabels},
                  {PropertyPanel::Multi, "Multi", MultiLabels}};
    for (const auto& p : panels) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QLatin1String(p.name));
        panel->setGeometry(0, 0, ClientWidth, ClientHeight);
        panel->hide();
        // Panels and labels are stored by the enum's value, which is how Panel, Labels and
        // FormShow find them.
        auto& labels = m_labels[std::size_t(p.panel)];
        for (int row = 0; row < PanelRowCount(p.panel); ++row) {
            auto* label = new QLabel(panel);
            label->setObjectName(QLatin1String(p.labels[row]));
            label->move(LabelLeft, RowTops[std::size_t(row)]);
            labels.push_back(label);
        }
        m_panels[std::size_t(p.panel)] = panel;
    }
}

void TPropForm::ShowModal(const FileSelection& selection) {
    SetSelection(selection);
    exec();
}

void TPropForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return; // the window coming back from elsewhere; nothing changed
    // FormShow's reading error is thrown inside this lambda handed to guarded, after the labels
    // are already set.
    guarded([this] {
        if (m_owner) move(CentredOn(m_owner->frameGeometry(), frameGeometry().size()));
        FormShow();
    });
}

void TPropForm::FormShow() {
    RecordStep(PropFormStep::FormShow);
    // Every panel is hidden first, so only this selection's panel shows even when the previous
    // show used another one.
    for (QWidget* panel : m_panels)
        panel->hide();
    const PropertyPage page = DescribeSelection(m_selection, decimalSeparator());
    const auto& labels = m_labels[std::size_t(page.panel)];
    for (std::size_t row = 0; row < labels.size(); ++row) {
        // Every row is set, so that nothing of an earlier show stays when reading stops short.
        labels[row]->setText(page.rows.at(row));
        labels[row]->adjustSize();
    }
    m_panels[std::size_t(page.panel)]->show();
    // Thrown only after the panel is shown, so the rows read before the error are already on
    // screen.
    if (!page.error.isEmpty()) throw Error(page.error.toStdString());
}

} // namespace tvx::manager
