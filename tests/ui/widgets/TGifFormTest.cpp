// The GIF options dialog: its controls, the list of colours, what each show resets, where it
// goes on the screen in each program, the custom colour, and the steps it records.

#include "widgets/TGifForm.h"

#include "core/text/StepTrace.h"
#include "widgets/ColorBox.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace tvx;

namespace {

const TGifForm::Steps CaptureSteps{100, 101, 102, 103};

std::int32_t lastStep() {
    return ProgramStepTrace().Steps().back();
}

} // namespace

class TGifFormTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAndColours() {
        TGifForm form(CaptureSteps, 100);
        QCOMPARE(lastStep(), 100);
        QCOMPARE(form.windowTitle(), QStringLiteral("Gif Options"));
        QCOMPARE(form.size(), QSize(169, 105));
        QCOMPARE(form.TraCh->text(), QStringLiteral("Transparent "));
        QCOMPARE(form.TraCh->geometry(), QRect(8, 16, 153, 17));
        QCOMPARE(form.TraCol->geometry(), QRect(8, 40, 153, 22));
        QCOMPARE(form.OK->geometry(), QRect(8, 72, 75, 25));
        QCOMPARE(form.Cancel->geometry(), QRect(88, 72, 75, 25));
        QVERIFY(form.OK->isDefault());
        QStringList names;
        for (int i = 0; i < form.TraCol->count(); ++i)
            names << form.TraCol->itemText(i);
        QCOMPARE(names,
                 (QStringList{"Black", "Maroon",  "Green",    "Olive", "Navy",       "Purple",
                              "Teal",  "Gray",    "Silver",   "Red",   "Lime",       "Yellow",
                              "Blue",  "Fuchsia", "Aqua",     "White", "MoneyGreen", "SkyBlue",
                              "Cream", "MedGray", "Custom..."}));
        QCOMPARE(form.TraCol->currentText(), QStringLiteral("Fuchsia"));
        QCOMPARE(TColor(form.TraCol->selected()), RGB(255, 0, 255));
        QCOMPARE(TColor(form.TraCol->itemData(20).toInt()), RGB(123, 45, 89));
    }

    // Every show starts unchecked with the list disabled, at the lower right of the work area,
    // as far from its right edge as the program asks. Esc cancels.
    void eachShowResetsAndPlaces_data() {
        QTest::addColumn<int>("margin");
        QTest::newRow("capture program") << 100;
        QTest::newRow("files manager") << 150;
    }
    void eachShowResetsAndPlaces() {
        QFETCH(int, margin);
        TGifForm form({68, 69, 70, 71}, margin);
        for (int round = 0; round < 2; ++round) {
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QCOMPARE(lastStep(), 69);
            QVERIFY(!form.TraCh->isChecked());
            QVERIFY(!form.TraCol->isEnabled());
            QVERIFY(!form.transparentColour());
            const QRect work = form.screen()->availableGeometry();
            QCOMPARE(form.pos(), QPoint(work.left() + work.width() - form.width() - margin,
                                        work.top() + work.height() - form.height() - 50));
            QTest::mouseClick(form.TraCh, Qt::LeftButton);
            QCOMPARE(lastStep(), 70);
            QVERIFY(form.TraCol->isEnabled());
            form.TraCol->setCurrentIndex(form.TraCol->findText(QStringLiteral("Teal")));
            QCOMPARE(form.transparentColour(), std::optional<TColor>(RGB(0, 128, 128)));
            QTest::mouseClick(form.TraCh, Qt::LeftButton);
            QVERIFY(!form.TraCol->isEnabled());
            QVERIFY(!form.transparentColour());
            QTest::mouseClick(form.TraCh, Qt::LeftButton); // checked again for the next show
            QTest::keyClick(&form, Qt::Key_Escape);
            QCOMPARE(form.result(), int(QDialog::Rejected));
            QVERIFY(!form.isVisible());
        }
    }

    // "Custom..." opens the colour dialog at the entry's colour; a confirmed colour becomes the
    // entry's, a cancelled one leaves it.
    void customColour() {
        TGifForm form(CaptureSteps, 100);
        std::vector<TColor> asked;
        std::optional<TColor> answer = RGB(1, 2, 3);
        form.chooseColour = [&](TColor start) {
            asked.push_back(start);
            return answer;
        };
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.TraCh, Qt::LeftButton);
        const int custom = form.TraCol->count() - 1;
        form.TraCol->setCurrentIndex(custom);
        emit form.TraCol->activated(custom);
        QCOMPARE(lastStep(), 103);
        QCOMPARE(form.transparentColour(), std::optional<TColor>(RGB(1, 2, 3)));
        answer.reset();
        emit form.TraCol->activated(custom);
        QCOMPARE(asked, (std::vector<TColor>{RGB(123, 45, 89), RGB(1, 2, 3)}));
        QCOMPARE(form.transparentColour(), std::optional<TColor>(RGB(1, 2, 3)));
        // Another entry asks nothing.
        form.TraCol->setCurrentIndex(0);
        emit form.TraCol->activated(0);
        QCOMPARE(asked.size(), std::size_t(2));
        QCOMPARE(form.transparentColour(), std::optional<TColor>(RGB(0, 0, 0)));
    }
};

QTEST_MAIN(TGifFormTest)

#include "TGifFormTest.moc"
