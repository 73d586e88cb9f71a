#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string>

extern char** environ;

// A bare Xvfb server of the test's own, with $DISPLAY pointing at it while the object lives: no
// window manager, panel or other test puts anything on its screen, so pictures are exact.
class PrivateDisplay {
public:
    explicit PrivateDisplay(const std::string& screen = "640x480x24") {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Xvfb writes its display number to descriptor 3 once it accepts connections.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string screenArgument = screen;
        const char* argv[] = {
            "Xvfb",      "-displayfd", "3",          "-screen", "0",    screenArgument.c_str(),
            "-nolisten", "tcp",        "+extension", "MIT-SHM", nullptr};
        const int spawned =
            posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            throw std::runtime_error("cannot start Xvfb");
        }
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            stop();
            throw std::runtime_error("Xvfb did not start");
        }
        if (const char* old = std::getenv("DISPLAY"))
            m_previous = old;
        m_name = ":" + number;
        setenv("DISPLAY", m_name.c_str(), 1);
    }
    ~PrivateDisplay() {
        stop();
        if (m_previous.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", m_previous.c_str(), 1);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& name() const { return m_name; }

    // Ends the server now, as if it had gone away under the program.
    void stop() {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    std::string m_name;
    std::string m_previous;
};
