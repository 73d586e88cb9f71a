// Records the default sound input into a new wave file until it is killed.
// Usage: record_until_killed FILE STANDARD-FORMAT-NUMBER

#include "platform/services/sound/SoundSystem.h"

#include "core/Error.h"

#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: record_until_killed FILE STANDARD-FORMAT-NUMBER\n");
        return 2;
    }
    const int number = std::stoi(argv[2]);
    if (number < 1 || number > tvx::StandardFormatCount) return 2;
    const auto sound = tvx::SoundSystem::open("tvx record test");
    try {
        sound->recorder().start(argv[1], tvx::StandardWaveFormat(number));
    } catch (const tvx::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (;;)
        ::pause();
}
