#pragma once

#include <QApplication>

#include <functional>
#include <string>

namespace tvx {

// The capture program's application object. Every exception that an event handler lets through
// is caught here, at the edge of the event loop, and handed to the program's handler, so that no
// error ever crosses the loop and the program goes on running.
class TarvexApplication : public QApplication {
    Q_OBJECT
public:
    // The handler gets the exception's message ("Unknown error" for one that carries none).
    using ExceptionHandler = std::function<void(const std::string& message)>;

    // The application's title, shown on its message boxes. (Not Qt's display name: that would be
    // appended to every window caption, and the camera window's caption is exactly "Tarvex3".)
    static constexpr const char* Title = "Tarvex v3";

    TarvexApplication(int& argc, char** argv);

    void setExceptionHandler(ExceptionHandler handler) { m_handler = std::move(handler); }
    bool notify(QObject* receiver, QEvent* event) override;

    // Hands a caught exception to the handler; used by notify and by code that runs outside the
    // event loop (start-up). Throws nothing.
    void handleException(const std::string& message) noexcept;

private:
    ExceptionHandler m_handler;
    bool m_handling = false; // an error inside the handler itself is not handled again
};

} // namespace tvx
