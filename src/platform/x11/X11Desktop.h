#pragma once

#include "platform/Desktop.h"
#include "platform/x11/X11Cursor.h"
#include "platform/x11/X11ScreenCopy.h"
#include "platform/x11/X11ScreenMetrics.h"
#include "platform/x11/X11WindowHints.h"
#include "platform/x11/X11WindowLocator.h"
#include "platform/x11/XcbConnection.h"

namespace tvx::x11 {

// The X11 back-end: one connection shared by the five services.
class X11Desktop : public Desktop {
public:
    // Throws Error when the display cannot be opened or its pixels cannot be read.
    explicit X11Desktop(X11ScreenCopy::Transfer transfer = X11ScreenCopy::Transfer::SharedMemory);

    ScreenCopy& screenCopy() override { return m_screenCopy; }
    CursorSource& cursor() override { return m_cursor; }
    WindowLocator& windows() override { return m_windows; }
    ScreenMetrics& metrics() override { return m_metrics; }
    WindowHints& windowHints() override { return m_hints; }

private:
    XcbConnection m_connection;
    X11ScreenCopy m_screenCopy;
    X11Cursor m_cursor;
    X11WindowLocator m_windows;
    X11ScreenMetrics m_metrics;
    X11WindowHints m_hints;
};

} // namespace tvx::x11
