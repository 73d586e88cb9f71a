#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>

namespace tvx::manager {

// The viewer's level meter for a level `fraction` (0 .. 1) on a black picture of `size`: lines
// across the meter's length, every third one left black to give it segments, lit up to the
// level and dim above it, green to 0.7 of the length, yellow to 0.9, red beyond. The meter runs
// left to right when the picture is wider than high, and bottom to top otherwise.
QImage DrawLevelMeter(QSize size, double fraction);

// The colour of a line at `position` (0 .. 1 along the meter) for the level `fraction`: lit
// below the level, dim at or above it.
QRgb LevelMeterColour(double position, double fraction);

} // namespace tvx::manager
