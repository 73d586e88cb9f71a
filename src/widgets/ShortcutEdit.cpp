#include "widgets/ShortcutEdit.h"

#include "appshell/ExceptionEdge.h"
#include "core/text/ShortcutText.h"

#include <QKeyEvent>

namespace tvx {

ShortcutEdit::ShortcutEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

std::pair<int, std::uint8_t> ShortcutEdit::VirtualKeyOf(const QKeyEvent& event) {
    std::uint8_t modifiers = 0;
    const Qt::KeyboardModifiers held = event.modifiers();
    const int key = event.key();
    if (held & Qt::ControlModifier || key == Qt::Key_Control) modifiers |= CtrlModifier;
    if (held & Qt::ShiftModifier || key == Qt::Key_Shift) modifiers |= ShiftModifier;
    if (held & Qt::AltModifier || key == Qt::Key_Alt) modifiers |= AltModifier;
    // Qt's codes of digits and letters are their ASCII codes, as the virtual keys are.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return {key, modifiers};
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return {VirtualKey::F1 + (key - Qt::Key_F1), modifiers};
    // Shift turns a digit key into its symbol ("!" for 1 on many layouts); the digit row's X
    // key codes (10 for 1 .. 19 for 0 under evdev) still name the key itself.
    const quint32 code = event.nativeScanCode();
    if (code >= 10 && code <= 19)
        return {code == 19 ? VirtualKey::Digit0 : VirtualKey::Digit0 + int(code) - 9, modifiers};
    return {0, modifiers};
}

void ShortcutEdit::keyPressEvent(QKeyEvent* event) {
    guarded([&] {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // The dialog's own keys: its default and cancel buttons, the focus chain.
            event->ignore();
            return;
        default:
            break;
        }
        const auto [key, modifiers] = VirtualKeyOf(*event);
        setText(QString::fromStdString(ShortcutDialogText(modifiers, key)));
        emit shortcutTyped(text());
        event->accept();
    });
}

} // namespace tvx
