// A launcher of the tutorial player for the system tests, on the real messenger:
//   test_launcher listen LOG      prints its window, then appends every message that reaches it
//                                 to LOG as "NUMBER FIRST SECOND" (answering 0), for 2 minutes
//   test_launcher copydata WINDOW PATH   sends the path, prints the answer ("none" when none came)
//   test_launcher post WINDOW NUMBER     posts the message with both parameters 0
//   test_launcher exists WINDOW          prints 1 or 0
#include "platform/services/messenger/Messenger.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

using namespace tvx;
using namespace std::chrono_literals;

namespace {

class Log : public MessageReceiver {
public:
    explicit Log(const std::string& path) : m_out(path, std::ios::app) {}
    std::uint32_t messageReceived(WindowHandle, const WindowMessage& message) override {
        m_out << message.id << ' ' << message.first << ' ' << message.second << std::endl;
        return 0;
    }
    std::uint32_t copyDataReceived(WindowHandle, WindowHandle sender,
                                   const std::string& text) override {
        m_out << "copydata " << sender << ' ' << text << std::endl;
        return 0;
    }

private:
    std::ofstream m_out;
};

WindowHandle windowOf(const char* text) {
    return WindowHandle(std::stoul(text));
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    auto messenger = Messenger::open();
    if (mode == "listen" && argc == 3) {
        Log log(argv[2]);
        const auto subscription = messenger->receive(messenger->window(), log);
        std::cout << messenger->window() << std::endl;
        const auto end = std::chrono::steady_clock::now() + 120s;
        while (std::chrono::steady_clock::now() < end)
            messenger->processEvents(100ms);
        return 0;
    }
    if (mode == "copydata" && argc == 4) {
        const auto answer =
            messenger->sendCopyData(windowOf(argv[2]), messenger->window(), argv[3], 10s);
        std::cout << (answer ? std::to_string(*answer) : "none") << '\n';
        return 0;
    }
    if (mode == "post" && argc == 4) {
        messenger->post(windowOf(argv[2]), {std::uint32_t(std::stoul(argv[3])), 0, 0});
        return 0;
    }
    if (mode == "exists" && argc == 3) {
        std::cout << (messenger->exists(windowOf(argv[2])) ? 1 : 0) << '\n';
        return 0;
    }
    std::cerr << "usage: test_launcher listen LOG | copydata WINDOW PATH | post WINDOW NUMBER | "
                 "exists WINDOW\n";
    return 2;
}
