#pragma once

#include "appshell/ProgramApplication.h"

namespace tvx {

// The capture program's title, on its message boxes. (The camera window's caption is "Tarvex3".)
inline constexpr const char* TarvexTitle = "Tarvex v3";

// The capture program's application object, set up as the program runs: its names, its life in
// the notification area after the camera window is hidden, and its numbers for the step trace of
// the shared routines.
class TarvexApplication : public ProgramApplication {
public:
    TarvexApplication(int& argc, char** argv);
};

} // namespace tvx
