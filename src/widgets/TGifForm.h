#pragma once

#include "export/GifColours.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;

namespace tvx {

class ColorBox;

// "Gif Options": whether the unchanged pixels of an animated GIF's frames are transparent, and
// in which colour they are painted first. Both programs show it; each numbers its steps and
// keeps its own distance from the right edge of the work area.
class TGifForm : public QDialog {
    Q_OBJECT
public:
    struct Steps {
        std::int32_t create;
        std::int32_t show;
        std::int32_t traChClick;
        std::int32_t traColChange;
    };

    TGifForm(const Steps& steps, int rightMargin, QWidget* parent = nullptr);

    // The colour dialog for "Custom...": given the entry's colour, the colour the user
    // confirmed, or nothing. The desktop's colour dialog unless replaced.
    std::function<std::optional<TColor>(TColor)> chooseColour;

    // After OK: the transparent colour, when the box is checked.
    std::optional<TColor> transparentColour() const;

    QCheckBox* TraCh;
    ColorBox* TraCol;
    QPushButton* OK;
    QPushButton* Cancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TraChClick();
    void TraColChange(int index);

    Steps m_steps;
    int m_rightMargin;
    int m_customIndex;
};

} // namespace tvx
