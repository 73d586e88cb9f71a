#include "TarvexApplication.h"

#include <cstdio>
#include <exception>

namespace tvx {

TarvexApplication::TarvexApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Tarvex"));
    setOrganizationName(QStringLiteral("Xolt"));
    // The program lives in the notification area: hiding the camera window must not end it.
    setQuitOnLastWindowClosed(false);
}

bool TarvexApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        handleException(error.what());
    } catch (...) {
        handleException("Unknown error");
    }
    return false;
}

void TarvexApplication::handleException(const std::string& message) noexcept {
    if (m_handling || !m_handler) {
        std::fprintf(stderr, "Tarvex: %s\n", message.c_str());
        return;
    }
    m_handling = true;
    try {
        m_handler(message);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Tarvex: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "Tarvex: unknown error while handling an error\n");
    }
    m_handling = false;
}

} // namespace tvx
