#pragma once

#include "export/AviCodecs.h"
#include "export/TAVICompressor.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace tvx {

// The choice of a video compressor for an AVI file: the encoders of this build that an AVI file
// can carry (Cinepak first, selected unless the settings name another), and the compression
// quality for those that are lossy.
class AviCodecDialog : public QDialog {
    Q_OBJECT
public:
    AviCodecDialog(const TAVISettings& settings, QWidget* parent = nullptr);

    // The choice shown now.
    AviCodecChoice choice() const;

    // Shows the dialog modally over parent: the choice, or nothing when cancelled.
    static std::optional<AviCodecChoice> Choose(const TAVISettings& settings, QWidget* parent);

    QComboBox* Compressor;
    QLabel* QualityLbl;
    QSlider* Quality;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void compressorChanged();

    std::vector<AviEncoder> m_encoders;
};

} // namespace tvx
