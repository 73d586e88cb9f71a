/*
 * Rethrows the exception in flight to read its message, keeping "Unknown error" for any that is
 * not a std::exception, then hands it to the application's handler or the error stream.
 */
#include "appshell/ExceptionEdge.h"

#include "appshell/ProgramApplication.h"

#include <cstdio>
#include <exception>
#include <string>

namespace tvx {

void HandleEscapedException() noexcept {
    std::string message = "Unknown error";
    try {
        throw;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
    }
    if (ProgramApplication* application = ProgramApplication::instance())
        application->handleException(message);
    else
        std::fprintf(stderr, "error: %s\n", message.c_str());
}

} // namespace tvx
