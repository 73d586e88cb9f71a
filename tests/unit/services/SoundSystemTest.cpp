// Opening the sound system where no server answers: a clear error, never a wait without end.

#include "platform/services/sound/SoundSystem.h"

#include "support/ScratchDir.h"
#include "support/ToneWave.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace tvx;
using namespace tvx::testing;
using namespace std::chrono_literals;

namespace {

// The error that playing on the system gives.
std::string playError(SoundSystem& sound) {
    try {
        sound.player().play(toneWave(0.1, 0.5));
    } catch (const Error& e) {
        return e.what();
    }
    return "(played)";
}

TEST(SoundSystem, NoServerGivesTheReasonOnPlay) {
    ScratchDir dir;
    ScopedEnv server("PULSE_SERVER", ("unix:" + dir / "nothing-here").c_str());
    const auto sound = SoundSystem::open("tvx test");
    EXPECT_FALSE(sound->connected());
    EXPECT_EQ(playError(*sound).rfind("No sound server: ", 0), 0u) << playError(*sound);
    EXPECT_FALSE(sound->player().playing());
    sound->player().stop(); // harmless
}

TEST(SoundSystem, ServerThatNeverAnswersTimesOut) {
    ScratchDir dir;
    // A socket that takes connections into its queue and never serves them.
    const std::string path = dir / "silent";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ScopedEnv server("PULSE_SERVER", ("unix:" + path).c_str());

    const auto sound = SoundSystem::open("tvx test", 300ms);
    EXPECT_FALSE(sound->connected());
    EXPECT_EQ(playError(*sound), "The sound server did not answer within 300 ms.");
    ::close(listener);
}

} // namespace
