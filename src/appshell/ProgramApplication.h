#pragma once

#include <QApplication>
#include <QString>

#include <functional>
#include <string>

namespace tvx {

// The application object of every windowed program (the capture program, the files manager, the
// tutorial player, tvx-play). It carries the program's title and its handler of unexpected errors,
// to which every exception that a slot or event handler lets through is handed, so that no error
// ever crosses the event loop and the program goes on running.
class ProgramApplication : public QApplication {
    Q_OBJECT
public:
    // The handler gets the exception's message ("Unknown error" for one that carries none).
    using ExceptionHandler = std::function<void(const std::string& message)>;

    // `title` is shown on the program's message boxes and before the errors it writes to the
    // error stream. (Not Qt's display name: that would be appended to every window caption.)
    ProgramApplication(int& argc, char** argv, QString title);

    // The running program's application object, or null when there is none of this class.
    static ProgramApplication* instance();

    const QString& title() const { return m_title; }

    void setExceptionHandler(ExceptionHandler handler) { m_handler = std::move(handler); }
    // The last guard: an exception that reaches it has already unwound through Qt's event
    // delivery, which Qt does not support (it leaks the objects of that delivery). Our slots and
    // event handlers catch their errors at their own edge (ExceptionEdge.h); this only keeps a
    // forgotten one from ending the program.
    bool notify(QObject* receiver, QEvent* event) override;
    // How many errors the last guard has caught: each is a handler without its edge.
    int errorsCaughtInNotify() const { return m_caughtInNotify; }

    // Hands a caught exception to the handler; used by notify and by code that runs outside the
    // event loop (start-up). Without a handler, and for an error raised while the handler runs,
    // the message goes to the error stream instead. Throws nothing.
    void handleException(const std::string& message) noexcept;

private:
    QString m_title;
    ExceptionHandler m_handler;
    bool m_handling = false; // an error inside the handler itself is not handled again
    int m_caughtInNotify = 0;
};

} // namespace tvx
