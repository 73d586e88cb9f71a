#pragma once

#include "capture/CaptureState.h"
#include "core/image/Geometry.h"

#include <cstdint>

namespace tvx {

// Where the target frame window lies and what of it shows: a frame 2 pixels wide around the
// framed rectangle, with a band above it on the top edge, plus a ring around the control point or
// the marker of the around-mouse target. The hole in the middle is exactly the framed rectangle,
// so the frame is never part of what is grabbed there.
struct FrameLayout {
    // Width of the frame on the left, right and bottom edges; the top edge is band + Border.
    static constexpr std::int32_t Border = 2;
    // The ring around the control point: its outer and inner radius. The inner disc is left
    // open, so that the window under the point is the control, not this frame.
    static constexpr std::int32_t RingOuter = 15;
    static constexpr std::int32_t RingInner = 5;

    // The window on the screen, cut to the screen: a target larger than the screen would need a
    // window, and a picture of it, of any size.
    Rect window;
    // The framed rectangle in window coordinates: what the frame leaves open. Where the target
    // passes the screen's edge, it reaches a pixel past the window's.
    Rect hole;
    // Height of the band above the top edge: 2 for a rectangle and the around-mouse area, where it
    // is the handle that moves the target, 0 for a control and while recording.
    std::int32_t band = 0;
    // The ring around the control point, centred on this pixel (window coordinates).
    bool ring = false;
    Point ringCentre;
    // The marker picture of the around-mouse target, its top-left here (window coordinates).
    bool marker = false;
    Point markerAt;
};

// The frame for the state's target at this moment, on a screen (the virtual desktop) of these
// bounds. `controlRect` is the window under CapturePoint (used for the control target only);
// while a recording runs, the frame surrounds CurrentCaptureRect with no band and no marks
// whatever the target. While a photo is taken the target's own rectangle is framed without the
// ring or the marker, which lie inside it. A frame wholly off the screen is a single pixel left
// of it.
FrameLayout TargetFrameLayout(const CaptureState& state, const Rect& controlRect,
                              const Rect& screen);

// The parts of the frame a drag takes hold of: an edge, two edges at a bottom corner, or the top
// band, which moves the whole target.
struct DragZones {
    bool left = false;
    bool right = false;
    bool bottom = false;
    bool move = false;
    bool any() const { return left || right || bottom || move; }
    bool operator==(const DragZones&) const = default;
};

// The zones under a point of a window of this size (window coordinates): the left and right
// edges, the bottom edge, the bottom corners (10 pixels each way), the top band (4 pixels). The
// band wins over every edge, so a press in a top corner moves the target.
DragZones DragZonesAt(Point inWindow, Size window);

// The cursor the frame shows.
enum class FrameCursor {
    Arrow,
    SizeHorizontal,      // left or right edge
    SizeVertical,        // bottom edge
    SizeAll,             // top band; near the control point
    SizeFallingDiagonal, // bottom-right corner
    SizeRisingDiagonal,  // bottom-left corner
};
FrameCursor CursorOfZones(const DragZones& zones);

// An arrow key on the frame, with the modifiers that change its step.
enum class FrameKey { Left, Right, Up, Down, Other };

// The result of an edit that the camera window reports in a notice.
enum class FrameEdit { None, Rectangle, Control, AroundMouse };

// What the mouse and the keys do to the target values, on the frame window: dragging the edges,
// the corners or the band of a rectangle or the around-mouse area, dragging the control point,
// arrow keys with Ctrl (ten pixels) and Shift (the right and bottom edges instead of the whole
// rectangle). Nothing changes while a capture runs. Rectangles keep Left <= Right and
// Top <= Bottom by exchanging reversed edges, and a reversed drag goes on with the other edge.
class TargetFrameEditor {
public:
    explicit TargetFrameEditor(CaptureState& state) : m_state(state) {}

    // A mouse button was pressed on the frame at `cursor` (screen), `inWindow` in a window of
    // `window`'s size. Only the left button drags.
    void press(bool leftButton, Point cursor, Point inWindow, Size window);
    // The pointer moved to `cursor` while over the frame or dragging it.
    void move(Point cursor);
    // The button was released: the edit to report, when a drag of a rectangle or of the
    // around-mouse area ended.
    FrameEdit release();
    // Before each refresh: the control point follows the pointer while it is dragged.
    void follow(Point cursor);
    // The cursor the frame shows at this point.
    FrameCursor cursorAt(Point cursor, Point inWindow, Size window) const;
    // An arrow key: the target moves or is resized; returns what changed (None for other keys,
    // the desktop target, or while a capture runs).
    FrameEdit key(FrameKey key, bool ctrl, bool shift);

    bool dragging() const { return m_dragging; }
    const DragZones& zones() const { return m_zones; }

private:
    CaptureState& m_state;
    bool m_dragging = false;
    DragZones m_zones;
    // The last pointer position (rectangle, around-mouse), or the pointer's offset from
    // CapturePoint when the drag began (control).
    Point m_anchor;
};

} // namespace tvx
