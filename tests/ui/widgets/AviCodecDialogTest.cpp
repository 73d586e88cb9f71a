// The codec chooser of AVI exports: what it offers, what it starts with, what it answers.

#include "widgets/AviCodecDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

using namespace tvx;

// Each slot reads the dialog's combo box, slider and label directly, besides what choice()
// answers.
class AviCodecDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Cinepak comes first and is chosen unless the settings name another encoder or code; the
    // quality can be set only for lossy codecs.
    void offersTheEncodersCinepakFirst() {
        const TAVISettings defaults = InitAVISettings();
        AviCodecDialog dialog(defaults);
        QVERIFY(dialog.Compressor->count() >= 4);
        QCOMPARE(dialog.Compressor->itemText(0), QStringLiteral("Cinepak (CVID)"));
        QCOMPARE(dialog.Compressor->currentIndex(), 0);
        QVERIFY(dialog.Quality->isEnabled());
        QCOMPARE(dialog.choice().Encoder, std::string("cinepak"));
        // Slider value 80 answers 8000 further down, so choice() gives the slider's value times
        // 100.
        QCOMPARE(dialog.choice().Quality, 5000u);

        TAVISettings zmbv = defaults;
        // Only the code is set; the dialog finds the zmbv encoder from it.
        zmbv.Codec = "zmbv";
        AviCodecDialog byCode(zmbv);
        QCOMPARE(byCode.choice().Encoder, std::string("zmbv"));
        QVERIFY2(!byCode.Quality->isEnabled(), "a lossless codec has no quality");

        TAVISettings named = defaults;
        named.Encoder = "mjpeg";
        AviCodecDialog byName(named);
        QCOMPARE(byName.choice().Encoder, std::string("mjpeg"));
        QVERIFY(byName.Quality->isEnabled());
        byName.Quality->setValue(80);
        QCOMPARE(byName.choice().Quality, 8000u);
        QVERIFY(byName.QualityLbl->text().endsWith(QStringLiteral("80")));
    }

    void okAnswersTheChoiceAndCancelNothing() {
        const TAVISettings settings = InitAVISettings();
        for (const bool ok : {true, false}) {
            // Choose runs the dialog modally and blocks, so the click is queued on a zero timer
            // that fires inside the dialog's own event loop.
            QTimer::singleShot(0, [ok] {
                auto* dialog = qobject_cast<AviCodecDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                // Entry 1 is the one the OK case expects back as zmbv.
                dialog->Compressor->setCurrentIndex(1);
                (ok ? dialog->OK : dialog->Cancel)->click();
            });
            const std::optional<AviCodecChoice> choice = AviCodecDialog::Choose(settings, nullptr);
            // Cancel answers an empty optional, whatever was chosen.
            QCOMPARE(choice.has_value(), ok);
            if (ok) QCOMPARE(choice->Encoder, std::string("zmbv"));
        }
    }
};

QTEST_MAIN(AviCodecDialogTest)

#include "AviCodecDialogTest.moc"
