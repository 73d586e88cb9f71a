#pragma once

#include <QComboBox>

#include <cstdint>

namespace tvx {

// A drop-down list of the standard named colours, each with a swatch before its name. Colours are
// 0x00BBGGRR values, as the settings keep them.
class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(QWidget* parent = nullptr);

    // Selects the item of this colour; a colour not in the list leaves no item selected.
    void setSelected(std::int32_t color);
    // The selected item's colour; black when none is selected.
    std::int32_t selected() const;

    // The small picture an item of that colour shows before its name.
    static QIcon swatch(std::int32_t color);
};

} // namespace tvx
