#pragma once

#include <QLineEdit>

#include <cstdint>
#include <utility>

class QKeyEvent;

namespace tvx {

// A read-only edit that shows the shortcut of the keys pressed while it has the focus, as
// "Ctrl + Alt + Z" or "(none)". Tab, Enter and Esc still reach the dialog.
class ShortcutEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ShortcutEdit(QWidget* parent = nullptr);

    // The virtual key (48..57 for digits, 65..90 for letters, 112..123 for F1..F12) and modifier
    // bits of a key event; the key is 0 for other keys. A modifier key pressed alone counts as
    // held, as it is by the time the user reads the edit.
    static std::pair<int, std::uint8_t> VirtualKeyOf(const QKeyEvent& event);

signals:
    // The text changed by a key press (ShutShortKeyDown).
    void shortcutTyped(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tvx
