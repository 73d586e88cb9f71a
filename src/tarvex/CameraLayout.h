#pragma once

// Where every control of the camera window sits, in client pixels. The picture generator draws
// the camera's skin around these same places, so the two always agree.
namespace tvx::camera {

struct Box {
    int x, y, w, h;
    constexpr int centreX2() const { return 2 * x + w; } // twice the centre, to stay integral
    constexpr int centreY2() const { return 2 * y + h; }
};

inline constexpr int Width = 341;
inline constexpr int Height = 244;

inline constexpr Box DisplayPhoto{14, 67, 208, 148};
inline constexpr Box VideoBtn{318, 30, 19, 50};
inline constexpr Box ZoomLbl{270, 144, 22, 22};
inline constexpr Box ZoomDown{263, 142, 36, 26};
inline constexpr Box CircleImg{247, 124, 67, 62};
// The dial's centre inside its picture; in the window it is the centre of the scale label.
inline constexpr int DialCentreX = 34;
inline constexpr int DialCentreY = 31;
inline constexpr Box DesktopButton{267, 125, 28, 17};
inline constexpr Box RectangleButton{248, 140, 20, 30};
inline constexpr Box ControlButton{267, 168, 28, 17};
inline constexpr Box MouseButton{296, 140, 20, 30};
inline constexpr Box ShutButton{248, 0, 81, 17};
inline constexpr Box SaveButton{249, 100, 25, 25};
inline constexpr Box CopyButton{284, 100, 25, 25};
inline constexpr Box OptionsButton{249, 188, 25, 25};
inline constexpr Box ManagerButton{284, 188, 25, 25};
// Shadow buttons are their glyph plus two pixels of shadow on every side.
inline constexpr Box CloseButton{16, 27, 15, 15};
inline constexpr Box MinimizeButton{31, 28, 15, 15};
inline constexpr Box HelpButton{46, 25, 17, 17};

} // namespace tvx::camera
