#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace tvx {

// The edge of our slots and event handlers. Qt delivers events and signals through its own code,
// which does not support exceptions: one that unwinds through it leaks the objects of that
// delivery (a mouse event's points, for one) and may leave Qt's state half changed. So every slot
// and event handler of ours runs guarded: an error it lets through is caught right there and
// handed to the program's handler (ProgramApplication), and Qt sees a handler that returned.

// Hands the exception being handled to the program's handler, or to the error stream when there
// is no program application. Call it only inside a catch block. Throws nothing.
void HandleEscapedException() noexcept;

// Runs `handler` now, with its errors handed to the program's handler.
template <typename Handler, typename... Args>
requires std::is_invocable_v<Handler&, Args...>
void guarded(Handler&& handler, Args&&... args) noexcept {
    try {
        std::invoke(handler, std::forward<Args>(args)...);
    } catch (...) {
        HandleEscapedException();
    }
}

// A slot for QObject::connect that runs `handler` guarded. It accepts exactly the arguments the
// handler accepts, so Qt passes it the signal's leading values as it would the handler itself:
//   connect(button, &TImageButton::clicked, this, guard([this] { SaveButtonClick(); }));
template <typename Handler> auto guard(Handler handler) {
    return [handler = std::move(handler)](auto&&... args)
               -> void requires std::is_invocable_v<const Handler&, decltype(args)...> {
        guarded(handler, std::forward<decltype(args)>(args)...);
    };
}

// The same for a member function of `object`:
//   connect(timer, &QTimer::timeout, this, guard(this, &TMainForm::TimerTimer));
template <typename Object, typename Method>
requires std::is_member_function_pointer_v<Method>
auto guard(Object* object, Method method) {
    return guard(std::bind_front(method, object));
}

} // namespace tvx
