#pragma once

#include <QApplication>
#include <QCursor>

namespace tvx {

// The screen cursor of a long task (the hourglass, or the arrow with one while the program
// still takes input) for the life of the object; set() changes it, and the default comes back
// at the end whichever way the task ends.
class WaitCursor {
public:
    WaitCursor() = default;
    explicit WaitCursor(Qt::CursorShape shape) { set(shape); }
    ~WaitCursor() {
        if (m_set) QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void set(Qt::CursorShape shape) {
        if (m_set)
            QApplication::changeOverrideCursor(QCursor(shape));
        else
            QApplication::setOverrideCursor(QCursor(shape));
        m_set = true;
    }
    void restore() {
        if (m_set) QApplication::restoreOverrideCursor();
        m_set = false;
    }

private:
    bool m_set = false;
};

} // namespace tvx
