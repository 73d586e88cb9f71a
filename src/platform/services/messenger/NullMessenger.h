/*
 * A Messenger for a program with no desktop to reach: the calls that need one throw the stored
 * reason, while the event hooks do nothing, so an event loop can still include it.
 */
#pragma once

#include "Messenger.h"

namespace tvx {

// Stands where programs cannot reach each other's windows: every call throws an Error with the
// reason.
class NullMessenger : public Messenger {
public:
    explicit NullMessenger(std::string reason) : m_reason(std::move(reason)) {}

    void post(WindowHandle, const WindowMessage&) override { fail(); }
    // fail() is [[noreturn]], so these bodies need no return statement.
    std::optional<std::uint32_t> send(WindowHandle, const WindowMessage&,
                                      std::chrono::milliseconds) override {
        fail();
    }
    std::optional<std::uint32_t> sendCopyData(WindowHandle, WindowHandle, const std::string&,
                                              std::chrono::milliseconds) override {
        fail();
    }
    void activate(WindowHandle) override { fail(); }
    bool exists(WindowHandle) override { fail(); }
    WindowHandle find(const std::string&, const std::string&) override { fail(); }
    std::unique_ptr<Subscription> receive(WindowHandle, MessageReceiver&) override { fail(); }
    WindowHandle window() override { fail(); }
    // Nothing can arrive.
    bool dispatch(const void*) override { return false; }
    // -1 tells the event loop there is no descriptor to watch.
    int eventDescriptor() override { return -1; }
    // Returns at once and ignores the limit, since nothing can arrive.
    void processEvents(std::chrono::milliseconds) override {}

private:
    [[noreturn]] void fail() const;

    std::string m_reason;
};

} // namespace tvx
