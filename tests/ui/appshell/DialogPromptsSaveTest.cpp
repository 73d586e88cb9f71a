// The real save dialog behind the prompts: the filter pairs as the dialog's entries, the
// remembered filter and name, the confirmed name and filter, and no question of its own about an
// existing file.

#include "appshell/DialogPrompts.h"

#include "support/SavePrompts.h"
#include "support/ScratchDir.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <fstream>

using namespace tvx;
using namespace tvx::testing;

class DialogPromptsSaveTest : public QObject {
    Q_OBJECT
private slots:
    // Two runs of the same dialog: one accepts it and one cancels it.
    void confirmsANameAndFilter_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void confirmsANameAndFilter() {
        QFETCH(bool, confirm);
        ScratchDir dir;
        // An existing name: the dialog must not ask about it (the export does).
        std::ofstream(dir / "b.gif") << "old";
        DialogPrompts prompts(QStringLiteral("Tarvex v3"));
        SaveDialog request;
        request.title = QStringLiteral("Save Photo");
        // Labels and patterns alternate between the bars, giving three pairs; the dialog should
        // list only the labels, with the semicolons inside them shown as spaces.
        request.filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp|TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF|"
                                        "GIF Image (*.gif)|*.gif");
        // Counted from one, so 2 picks the TIFF pair as the filter shown first.
        request.filterIndex = 2;
        // A full path with no extension; the dialog's name field should show only "a".
        request.fileName = QString::fromStdString(dir / "a");
        QStringList filters;
        QString selected, typed;
        ModalAnswers modal;
        // The handler runs once the dialog is open, and records what the dialog shows before
        // changing anything.
        modal.when<QFileDialog>([&](QFileDialog& dialog) {
            filters = dialog.nameFilters();
            selected = dialog.selectedNameFilter();
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            typed = name->text();
            if (!confirm) {
                dialog.reject();
                return;
            }
            // filters[2] is the GIF entry, the third, so a confirmed request should come back with
            // filterIndex 3.
            dialog.selectNameFilter(filters[2]);
            name->setText(QStringLiteral("b.gif"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        const bool answered = prompts.chooseSaveFile(request);
        // Exactly one file dialog was answered, in both runs.
        QCOMPARE(modal.answered(), 1);
        QCOMPARE(filters, (QStringList{"Bitmaps (*.bmp)", "TIFF (*.TIF *.TIFF)",
                                       "GIF Image (*.gif)"}));
        QCOMPARE(selected, QStringLiteral("TIFF (*.TIF *.TIFF)"));
        QCOMPARE(typed, QStringLiteral("a"));
        QCOMPARE(answered, confirm);
        if (confirm) {
            // The typed name comes back joined to the scratch folder.
            QCOMPARE(request.fileName, QString::fromStdString(dir / "b.gif"));
            QCOMPARE(request.filterIndex, 3);
        } else {
            // After a cancel the request keeps its original name and filter.
            QCOMPARE(request.fileName, QString::fromStdString(dir / "a"));
            QCOMPARE(request.filterIndex, 2);
        }
    }
};

QTEST_MAIN(DialogPromptsSaveTest)

#include "DialogPromptsSaveTest.moc"
