/*
 * Runs every event delivery inside a try block, counting what escapes, and routes error messages
 * to a settable handler, falling back to the error stream when there is no handler, when the
 * handler throws, or when an error arrives while the handler is running.
 */
#include "appshell/ProgramApplication.h"

#include <cstdio>
#include <exception>

namespace tvx {

namespace {

void writeError(const QString& title, const char* message) noexcept {
    std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(), message);
}

} // namespace

ProgramApplication::ProgramApplication(int& argc, char** argv, QString title)
    : QApplication(argc, argv), m_title(std::move(title)) {}

ProgramApplication* ProgramApplication::instance() {
    return qobject_cast<ProgramApplication*>(QCoreApplication::instance());
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ++m_caughtInNotify;
        handleException(error.what());
    } catch (...) {
        ++m_caughtInNotify;
        handleException("Unknown error");
    }
    // An event whose handling threw counts as not handled.
    return false;
}

void ProgramApplication::handleException(const std::string& message) noexcept {
    if (m_handling || !m_handler) {
        writeError(m_title, message.c_str());
        return;
    }
    // The flag is set for the handler's whole run, so an error reported from inside it is written
    // out instead of recursing into the handler.
    m_handling = true;
    try {
        m_handler(message);
    } catch (const std::exception& error) {
        writeError(m_title, error.what());
    } catch (...) {
        writeError(m_title, "unknown error while handling an error");
    }
    m_handling = false;
}

} // namespace tvx
