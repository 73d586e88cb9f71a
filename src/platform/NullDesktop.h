#pragma once

#include "Desktop.h"

#include <string>

namespace tvx {

// Stands where no screen can be reached: every call throws an Error with the reason, so a
// program without a display starts and says why it cannot capture when asked to.
class NullDesktop : public Desktop,
                    ScreenCopy,
                    CursorSource,
                    WindowLocator,
                    ScreenMetrics,
                    WindowHints {
public:
    explicit NullDesktop(std::string reason) : m_reason(std::move(reason)) {}

    ScreenCopy& screenCopy() override { return *this; }
    CursorSource& cursor() override { return *this; }
    WindowLocator& windows() override { return *this; }
    ScreenMetrics& metrics() override { return *this; }
    WindowHints& windowHints() override { return *this; }

    void copy(Bitmap&, Point) override { fail(); }
    Point position() override { fail(); }
    CursorImage image() override { fail(); }
    Rect windowRectAt(Point) override { fail(); }
    Rect primaryScreen() override { fail(); }
    Rect virtualDesktop() override { fail(); }
    void startShown(std::uint32_t) override { fail(); }
    bool compositing() override { fail(); }

private:
    [[noreturn]] void fail() const;

    std::string m_reason;
};

} // namespace tvx
