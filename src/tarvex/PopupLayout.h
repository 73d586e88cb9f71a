#pragma once

#include "CameraLayout.h"

// Where the parts of the preview popup sit, in client pixels. The picture generator draws the
// popup's frame and its four words at these same places, so the two always agree.
namespace tvx::popup {

using camera::Box;

inline constexpr int Width = 128;
inline constexpr int Height = 108;

// The viewing area: the last photo or video, centred and proportional.
inline constexpr Box Display{4, 4, 119, 89};
// The four words along the bottom, and the buttons over them.
inline constexpr Box Camera{3, 95, 38, 11};
inline constexpr Box Save{46, 95, 24, 11};
inline constexpr Box Copy{75, 95, 25, 11};
inline constexpr Box Exit{105, 95, 18, 11};

// The marker of the around-mouse target: its size, and its see-through colour (purple, kept out
// of the target frame's window region).
inline constexpr int MarkerSize = 16;
inline constexpr unsigned MarkerKey = 0x800080; // 0xRRGGBB

} // namespace tvx::popup
