#pragma once

// A PulseAudio server of the test's own with one null sink, and recordings of what is played
// into it: no other test's sound reaches the recording, and a test can end the server under a
// program as if it had gone away.

#include "support/ScratchDir.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tvx::testing {

// Runs a program with extra environment entries and the given standard output; -1 when it
// could not be started.
inline pid_t spawnProgram(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& extraEnvironment,
                          const std::string& output, const std::string& errors) {
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry; ++entry) {
        const std::string inherited = *entry;
        bool replaced = false;
        for (const auto& extra : extraEnvironment)
            replaced = replaced || inherited.compare(0, extra.find('=') + 1, extra, 0,
                                                     extra.find('=') + 1) == 0;
        if (!replaced) envp.push_back(*entry);
    }
    for (const auto& entry : extraEnvironment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

inline void endProgram(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// $PULSE_SERVER points at the server while the object lives.
class PrivateSoundServer {
public:
    static constexpr const char* Sink = "tvx_test";
    // An input that records what plays into the sink, as a microphone beside the speakers
    // would; being the only input that is no monitor, it is the server's default source.
    static constexpr const char* Input = "tvx_test_input";

    enum class Devices {
        SinkAndInput,
        None, // no sink and no source at all
    };

    explicit PrivateSoundServer(Devices devices = Devices::SinkAndInput) : m_devices(devices) {
        start();
    }
    ~PrivateSoundServer() { stop(); }
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Starts it (again, on the same socket).
    void start() {
        if (m_pid > 0) return;
        ::mkdir((m_dir / "runtime").c_str(), 0700);
        ::mkdir((m_dir / "home").c_str(), 0700);
        ::unlink(socket().c_str());
        std::vector<std::string> arguments = {
            "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
            "--use-pid-file=no", "--log-target=stderr",
            // Clients of the test keep their own home, so no cookie is shared.
            "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket()};
        if (m_devices == Devices::SinkAndInput)
            arguments.insert(arguments.end(),
                             {"-L", std::string("module-null-sink sink_name=") + Sink, "-L",
                              std::string("module-remap-source source_name=") + Input +
                                  " master=" + Sink + ".monitor"});
        m_pid = spawnProgram(arguments,
                             {"XDG_RUNTIME_DIR=" + m_dir / "runtime", "HOME=" + m_dir / "home"},
                             "/dev/null", m_dir / "pulse.log");
        if (m_pid <= 0) throw std::runtime_error("cannot start pulseaudio");
        struct stat info {};
        if (!waitFor([&] { return ::stat(socket().c_str(), &info) == 0; })) {
            stop();
            throw std::runtime_error("pulseaudio did not start: " + m_dir.read("pulse.log"));
        }
    }
    // Ends the server now, as if it had gone away under the program.
    void stop() {
        thaw();
        endProgram(m_pid);
    }
    // Stops the server's process (it keeps its connections and answers nothing) and lets it go
    // on again.
    void freeze() {
        if (m_pid > 0 && !m_frozen) m_frozen = ::kill(m_pid, SIGSTOP) == 0;
    }
    void thaw() {
        if (m_pid > 0 && m_frozen) ::kill(m_pid, SIGCONT);
        m_frozen = false;
    }

    std::string socket() const { return m_dir / "native"; }
    const ScratchDir& dir() const { return m_dir; }

private:
    ScratchDir m_dir;
    ScopedEnv m_server{"PULSE_SERVER", ("unix:" + (m_dir / "native")).c_str()};
    Devices m_devices;
    pid_t m_pid = -1;
    bool m_frozen = false;
};

// What the server's null sink plays, recorded by parec as 16-bit mono samples at Rate.
class SinkRecording {
public:
    static constexpr int Rate = 22050;

    explicit SinkRecording(const PrivateSoundServer& server)
        : m_file(server.dir() / "recording.raw") {
        m_pid = spawnProgram({"parec", "--latency-msec=20", "-d",
                              std::string(PrivateSoundServer::Sink) + ".monitor", "--raw",
                              "--format=s16le", "--channels=1", "--rate=" + std::to_string(Rate)},
                             {}, m_file, server.dir() / "parec.log");
        if (m_pid <= 0) throw std::runtime_error("cannot start parec");
        // The monitor sends silence from the start: its first bytes mean the recording runs.
        struct stat info {};
        if (!waitFor([&] { return ::stat(m_file.c_str(), &info) == 0 && info.st_size > 0; })) {
            endProgram(m_pid);
            throw std::runtime_error("parec records nothing: " + server.dir().read("parec.log"));
        }
    }
    ~SinkRecording() { endProgram(m_pid); }
    SinkRecording(const SinkRecording&) = delete;
    SinkRecording& operator=(const SinkRecording&) = delete;

    // Ends the recording and gives its samples.
    std::vector<std::int16_t> stop() {
        endProgram(m_pid);
        std::ifstream file(m_file, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(file), {});
        std::vector<std::int16_t> samples(bytes.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] =
                std::int16_t(std::uint8_t(bytes[2 * i]) | std::uint8_t(bytes[2 * i + 1]) << 8);
        return samples;
    }

private:
    std::string m_file;
    pid_t m_pid = -1;
};

// The separate sounds of a recording: runs of loud 20 ms blocks, apart by 200 ms of silence or
// more. Their loudest sample and how long they were loud.
struct HeardSound {
    double start = 0; // seconds into the recording
    double loud = 0;  // seconds of loud blocks
    int peak = 0;
};

inline std::vector<HeardSound> soundsIn(const std::vector<std::int16_t>& samples,
                                        int loudness = 3000) {
    constexpr std::size_t block = SinkRecording::Rate / 50;
    constexpr int quietBlocksBetween = 10;
    std::vector<HeardSound> sounds;
    int quietRun = quietBlocksBetween;
    for (std::size_t start = 0; start < samples.size(); start += block) {
        int peak = 0;
        for (std::size_t i = start; i < std::min(samples.size(), start + block); ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        if (peak <= loudness) {
            ++quietRun;
            continue;
        }
        if (quietRun >= quietBlocksBetween)
            sounds.push_back({double(start) / SinkRecording::Rate, 0, 0});
        quietRun = 0;
        sounds.back().loud += double(block) / SinkRecording::Rate;
        sounds.back().peak = std::max(sounds.back().peak, peak);
    }
    return sounds;
}

} // namespace tvx::testing
