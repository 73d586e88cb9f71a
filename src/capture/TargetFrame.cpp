/*
 * Places the frame window around the capture target and turns presses, drags and arrow keys on it
 * into edits of the target values in the shared CaptureState. TargetFrameLayout only reads the
 * state. DragZonesAt and CursorOfZones map a point in the window to the edges it grabs and the
 * cursor to show. TargetFrameEditor carries a drag from press through move or follow to release:
 * press records the anchor and zones, each move or follow writes the new values straight into the
 * settings, and release reports which kind of edit ended. Sums are taken in 64 bits and clamped
 * back to 32.
 */
#include "capture/TargetFrame.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace tvx {

namespace {

// Target values come from the settings file and may be anything: sums are taken in 64 bits and
// kept at the ends of the 32-bit range instead of wrapping.
std::int32_t clamped(std::int64_t v) {
    // A sum past either end sticks there: 2147483647 + 10 stays 2147483647 instead of wrapping to
    // a negative value.
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

Rect areaOf(Point topLeft, Point size) {
    // The size is added to the top-left to give the right and bottom edges: top-left (100,50) with
    // size (40,30) gives {100,50,140,80}.
    return {topLeft.X, topLeft.Y, clamped(std::int64_t(topLeft.X) + size.X),
            clamped(std::int64_t(topLeft.Y) + size.Y)};
}

// These two targets are edited through the frame's edges and band; the control target is edited by
// dragging its point.
bool editsByZones(CaptureType type) {
    return type == CaptureType::Rectangle || type == CaptureType::AroundMouse;
}

// The rectangle a drag or a key edits: CaptureRect, or the around-mouse sizing frame.
Rect editedRect(const CaptureState& state) {
    return state.CaptureType == CaptureType::AroundMouse
               ? areaOf(state.Settings.CaptureMPos, state.Settings.CaptureSize)
               : state.Settings.CaptureRect;
}

// The inverse of editedRect: for the around-mouse target the rectangle is split back into its
// top-left and its width and height.
void storeEditedRect(CaptureState& state, const Rect& r) {
    if (state.CaptureType == CaptureType::AroundMouse) {
        state.Settings.CaptureMPos = r.topLeft();
        state.Settings.CaptureSize = {clamped(r.width()), clamped(r.height())};
    } else {
        state.Settings.CaptureRect = r;
    }
}

} // namespace

FrameLayout TargetFrameLayout(const CaptureState& state, const Rect& controlRect,
                              const Rect& screen) {
    FrameLayout frame;
    Rect framed;
    const bool busy = state.Busy;
    // While recording the band stays 0, and ring and marker stay off because they are only set for
    // a target that is not busy.
    if (state.recording()) {
        framed = state.CurrentCaptureRect;
    } else {
        switch (state.CaptureType) {
        case CaptureType::Desktop:
            break;
        case CaptureType::Control:
            framed = controlRect;
            break;
        case CaptureType::Rectangle:
            framed = state.Settings.CaptureRect;
            frame.band = 2;
            break;
        case CaptureType::AroundMouse:
            framed = areaOf(state.Settings.CaptureMPos, state.Settings.CaptureSize);
            frame.band = 2;
            break;
        }
    }
    // A reversed rectangle (from the settings file) is framed as an empty one at its top-left.
    const std::int64_t w = std::max<std::int64_t>(0, framed.width());
    const std::int64_t h = std::max<std::int64_t>(0, framed.height());
    const std::int64_t b = FrameLayout::Border;
    // The whole window in 64 bits, then the part of it on the screen.
    const std::int64_t left = std::int64_t(framed.Left) - b;
    const std::int64_t top = std::int64_t(framed.Top) - frame.band - b;
    // For framed {100,50,140,80} with band 2 and border 2: left 98, top 46, so whole is
    // {98,46,142,82}.
    const Rect whole{clamped(left), clamped(top), clamped(framed.Left + w + b),
                     clamped(framed.Top + h + b)};
    frame.window = whole.intersected(screen);
    if (frame.window.isEmpty()) {
        // With nothing on the screen, a 1x1 window is still given, placed 1000 pixels left of the
        // screen's left edge.
        frame.window = {clamped(std::int64_t(screen.Left) - 1000), screen.Top,
                        clamped(std::int64_t(screen.Left) - 999),
                        clamped(std::int64_t(screen.Top) + 1)};
        return frame;
    }
    // How far the unclipped window starts left of or above the clipped one: 0 when nothing was
    // cut, negative when the screen's edge cut it.
    const std::int64_t dx = left - frame.window.Left;
    const std::int64_t dy = top - frame.window.Top;
    const std::int64_t ww = frame.window.width();
    const std::int64_t wh = frame.window.height();
    // Keeps each hole edge within one pixel outside the window, so a target that passes the
    // screen's edge has its hole reach just past the window's.
    auto inWindow = [](std::int64_t v, std::int64_t size) {
        return std::int32_t(std::clamp<std::int64_t>(v, -1, size + 1));
    };
    // For the example, unclipped, dx = dy = 0 in a 44x36 window: the hole is {2,4,42,34}, exactly
    // the framed 40x30 rectangle.
    frame.hole = {inWindow(dx + b, ww), inWindow(dy + frame.band + b, wh), inWindow(dx + b + w, ww),
                  inWindow(dy + frame.band + b + h, wh)};
    // The ring centre is CapturePoint moved into window coordinates.
    if (!busy && state.CaptureType == CaptureType::Control) {
        frame.ring = true;
        frame.ringCentre = {
            clamped(std::int64_t(state.Settings.CapturePoint.X) - frame.window.Left),
            clamped(std::int64_t(state.Settings.CapturePoint.Y) - frame.window.Top)};
    }
    if (!busy && state.CaptureType == CaptureType::AroundMouse) {
        frame.marker = true;
        // Offsets of w/2 and h/2 from the unclipped window's top-left, in window coordinates:
        // (20,15) for the example.
        frame.markerAt = {clamped(dx + w / 2), clamped(dy + h / 2)};
    }
    return frame;
}

// In a 44x36 window, (43,35) is right and bottom, and (1,2) is left and move. The move zone then
// clears the left zone, so only move remains.
DragZones DragZonesAt(Point p, Size window) {
    const int w = window.width;
    const int h = window.height;
    DragZones z;
    z.left = p.X < 2;
    z.right = p.X > w - 3;
    z.move = p.Y < 4;
    z.bottom = p.Y > h - 3;
    if (p.X > w - 10 && p.Y > h - 10) z.right = z.bottom = true;
    if (p.X < 10 && p.Y > h - 10) z.left = z.bottom = true;
    if (z.move) z.left = z.right = z.bottom = false;
    return z;
}

// Move is tested first and the corners before single edges, so a point in several zones gets the
// most specific cursor.
FrameCursor CursorOfZones(const DragZones& z) {
    if (z.move) return FrameCursor::SizeAll;
    if (z.right && z.bottom) return FrameCursor::SizeFallingDiagonal;
    if (z.left && z.bottom) return FrameCursor::SizeRisingDiagonal;
    if (z.left || z.right) return FrameCursor::SizeHorizontal;
    if (z.bottom) return FrameCursor::SizeVertical;
    return FrameCursor::Arrow;
}

// The anchor and zones are set even for other buttons, but only the left button sets m_dragging,
// so move and follow do nothing after any other press.
void TargetFrameEditor::press(bool leftButton, Point cursor, Point inWindow, Size window) {
    if (m_state.Busy) return;
    const CaptureType type = m_state.CaptureType;
    if (type == CaptureType::Desktop) return;
    m_dragging = leftButton;
    if (editsByZones(type)) {
        m_anchor = cursor;
        m_zones = DragZonesAt(inWindow, window);
    } else {
        const Point target = m_state.Settings.CapturePoint;
        // For the control target the anchor is the pointer's offset from CapturePoint, so follow
        // keeps the point at that distance instead of jumping under the pointer.
        m_anchor = {clamped(std::int64_t(cursor.X) - target.X),
                    clamped(std::int64_t(cursor.Y) - target.Y)};
    }
}

// Each call applies only the pointer's change since the previous call, because the anchor is moved
// to the cursor at the end. With the right zone, Right 140 and the pointer going from 300 to 305,
// Right becomes 145.
void TargetFrameEditor::move(Point cursor) {
    if (m_state.Busy || !m_dragging || !editsByZones(m_state.CaptureType)) return;
    const std::int64_t dx = std::int64_t(cursor.X) - m_anchor.X;
    const std::int64_t dy = std::int64_t(cursor.Y) - m_anchor.Y;
    Rect r = editedRect(m_state);
    if (m_zones.left) r.Left = clamped(r.Left + dx);
    if (m_zones.right) r.Right = clamped(r.Right + dx);
    if (m_zones.bottom) r.Bottom = clamped(r.Bottom + dy);
    if (m_zones.move)
        r = {clamped(r.Left + dx), clamped(r.Top + dy), clamped(r.Right + dx),
             clamped(r.Bottom + dy)};
    // A left edge dragged past the right one swaps the edges and the zones. With Left 100, Right
    // 140 and dx +50, the result is Left 140, Right 150, and the drag goes on moving the right
    // edge.
    if (r.Right < r.Left) {
        std::swap(r.Left, r.Right);
        std::swap(m_zones.left, m_zones.right);
    }
    // A bottom edge dragged above the top one takes the whole rectangle along from then on.
    if (r.Bottom < r.Top) {
        std::swap(r.Top, r.Bottom);
        std::swap(m_zones.move, m_zones.bottom);
    }
    // Written on every move, so the layout drawn next already shows the rectangle being dragged.
    storeEditedRect(m_state, r);
    m_anchor = cursor;
}

FrameEdit TargetFrameEditor::release() {
    // A release always ends the drag, but one made while busy reports no edit.
    const bool ended = m_dragging && !m_state.Busy;
    m_dragging = false;
    if (!ended) return FrameEdit::None;
    switch (m_state.CaptureType) {
    case CaptureType::Rectangle:
        return FrameEdit::Rectangle;
    case CaptureType::AroundMouse:
        return FrameEdit::AroundMouse;
    default:
        return FrameEdit::None; // the control point's notice is not renewed by a drag
    }
}

void TargetFrameEditor::follow(Point cursor) {
    if (!m_dragging || m_state.Busy || m_state.CaptureType != CaptureType::Control) return;
    m_state.Settings.CapturePoint = {clamped(std::int64_t(cursor.X) - m_anchor.X),
                                     clamped(std::int64_t(cursor.Y) - m_anchor.Y)};
}

FrameCursor TargetFrameEditor::cursorAt(Point cursor, Point inWindow, Size window) const {
    if (m_state.Busy) return FrameCursor::Arrow;
    const CaptureType type = m_state.CaptureType;
    if (type == CaptureType::Control) {
        const Point target = m_state.Settings.CapturePoint;
        // The test area is a square reaching 11 pixels from the point on each axis, not a disc.
        const bool near = std::llabs(std::int64_t(cursor.X) - target.X) < 12 &&
                          std::llabs(std::int64_t(cursor.Y) - target.Y) < 12;
        return near ? FrameCursor::SizeAll : FrameCursor::Arrow;
    }
    if (editsByZones(type)) return CursorOfZones(DragZonesAt(inWindow, window));
    return FrameCursor::Arrow;
}

// FrameKey::Other gives a zero step but still reports the target's edit kind.
FrameEdit TargetFrameEditor::key(FrameKey key, bool ctrl, bool shift) {
    if (m_state.Busy || m_state.CaptureType == CaptureType::Desktop) return FrameEdit::None;
    std::int64_t dx = key == FrameKey::Left ? -1 : key == FrameKey::Right ? 1 : 0;
    std::int64_t dy = key == FrameKey::Up ? -1 : key == FrameKey::Down ? 1 : 0;
    if (ctrl) {
        dx *= 10;
        dy *= 10;
    }
    TarvexSettings& s = m_state.Settings;
    switch (m_state.CaptureType) {
    case CaptureType::Rectangle: {
        Rect& r = s.CaptureRect;
        r.Right = clamped(r.Right + dx);
        r.Bottom = clamped(r.Bottom + dy);
        // With Shift only the right and bottom edges move, which resizes the rectangle; without
        // Shift all four move by the same step.
        if (!shift) {
            r.Left = clamped(r.Left + dx);
            r.Top = clamped(r.Top + dy);
        }
        // Shift with Left on a rectangle of width 0 puts Right left of Left, and these swaps
        // restore the order.
        if (r.Right < r.Left) std::swap(r.Left, r.Right);
        if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
        return FrameEdit::Rectangle;
    }
    // Arrow keys change only CaptureSize here; CaptureMPos is not touched.
    case CaptureType::AroundMouse:
        // Never narrower or lower than one pixel.
        if (s.CaptureSize.X + dx > 0) s.CaptureSize.X = clamped(s.CaptureSize.X + dx);
        if (s.CaptureSize.Y + dy > 0) s.CaptureSize.Y = clamped(s.CaptureSize.Y + dy);
        return FrameEdit::AroundMouse;
    case CaptureType::Control:
        // The control point moves by the step, e.g. Ctrl+Up moves it 10 pixels up.
        s.CapturePoint = {clamped(s.CapturePoint.X + dx), clamped(s.CapturePoint.Y + dy)};
        return FrameEdit::Control;
    case CaptureType::Desktop:
        break;
    }
    return FrameEdit::None;
}

} // namespace tvx
