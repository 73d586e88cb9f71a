#pragma once

#include <QString>

namespace tvx::manager {

class TMainForm;

// What the tile area shows, as text, one line each: "heading March 05 2007", then per tile
// "tile 14:07:55 2007-03-05,14-07-55.bmp" with " selected" when it is, or "(no files)"; the last
// line is the selection hint. Tests of the real program under a desktop read it.
QString TileDumpText(const TMainForm& form);

// Writes the dump to `path` (replaced whole) every time the tiles or the selection change, for
// as long as the form lives.
void DumpTilesTo(TMainForm& form, const QString& path);

} // namespace tvx::manager
