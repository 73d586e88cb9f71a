/*
 * Builds a fixed-size dialog that lists the AVI encoders with a quality slider, selects the
 * encoder the settings point to, and reads the user's pick back. The constructor lays out the
 * controls, selects an encoder, connects the signals and then calls compressorChanged once. Choose
 * runs the dialog modally and returns choice() only when it is accepted.
 */
#include "widgets/AviCodecDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cctype>

namespace tvx {

namespace {

// Compares two codes without regard to case, so "cvid" matches "CVID". The size test comes first
// so that std::equal never reads past the end of b.
bool sameCode(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

AviCodecDialog::AviCodecDialog(const TAVISettings& settings, QWidget* parent)
    : QDialog(parent), m_encoders(AviEncoders()) {
    setWindowTitle(QStringLiteral("Video Compression"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(318, 120);

    auto* label = new QLabel(QStringLiteral("Compressor:"), this);
    label->setGeometry(8, 8, 220, 16);
    Compressor = new QComboBox(this);
    Compressor->setGeometry(8, 26, 220, 22);
    for (const AviEncoder& encoder : m_encoders)
        Compressor->addItem(
            QString::fromStdString(encoder.description + " (" + encoder.fourCC + ")"));
    QualityLbl = new QLabel(this);
    QualityLbl->setGeometry(8, 58, 220, 16);
    Quality = new QSlider(Qt::Horizontal, this);
    Quality->setGeometry(8, 78, 220, 22);
    Quality->setRange(0, 100);
    // The settings keep quality as 0..10000 and the slider shows 0..100: 7550 shows as 75, and
    // anything above 10000 shows as 100.
    Quality->setValue(int(std::min<std::uint32_t>(settings.Quality, 10000) / 100));
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setGeometry(236, 8, 75, 25);
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setGeometry(236, 40, 75, 25);

    // The encoder named by the settings, else the one of their code, else the first (Cinepak).
    int selected = 0;
    // With no encoder name in the settings, the search matches the four-character code; otherwise
    // only an exact name counts. With no match, index 0 stays selected.
    for (std::size_t i = 0; i < m_encoders.size(); ++i)
        if (settings.Encoder.empty() ? sameCode(m_encoders[i].fourCC, settings.Codec)
                                     : m_encoders[i].name == settings.Encoder) {
            selected = int(i);
            break;
        }
    // With no encoders, index -1 leaves the list empty and OK disabled.
    Compressor->setCurrentIndex(m_encoders.empty() ? -1 : selected);
    OK->setEnabled(!m_encoders.empty());

    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Compressor, &QComboBox::currentIndexChanged, this, [this] { compressorChanged(); });
    connect(Quality, &QSlider::valueChanged, this, [this] { compressorChanged(); });
    // Setting the index above ran before the signals were connected, so this call sets the slider
    // state and label text for the starting selection.
    compressorChanged();
}

void AviCodecDialog::compressorChanged() {
    const int index = Compressor->currentIndex();
    // Only encoders that take quality enable the slider and its label. The label shows the value
    // in every case.
    const bool takes = index >= 0 && m_encoders[std::size_t(index)].takesQuality;
    Quality->setEnabled(takes);
    QualityLbl->setEnabled(takes);
    QualityLbl->setText(QStringLiteral("Compression Quality: %1").arg(Quality->value()));
}

AviCodecChoice AviCodecDialog::choice() const {
    const int index = Compressor->currentIndex();
    AviCodecChoice result;
    if (index >= 0) result.Encoder = m_encoders[std::size_t(index)].name;
    // Converts back to the settings scale, so a slider value of 75 becomes 7500. The value is
    // filled in even for encoders that ignore it.
    result.Quality = std::uint32_t(Quality->value()) * 100;
    return result;
}

std::optional<AviCodecChoice> AviCodecDialog::Choose(const TAVISettings& settings,
                                                     QWidget* parent) {
    AviCodecDialog dialog(settings, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

} // namespace tvx
