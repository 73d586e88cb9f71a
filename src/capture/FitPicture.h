#pragma once

#include "core/image/Bitmap.h"

namespace tvx {

// Brings the picture to exactly width x height, keeping its top-left: what lies beyond is cut
// off, what is missing is black (as screen parts off the screen are). A video frame whose
// scaling failed keeps its grabbed size and is fitted to the video's this way.
void FitPicture(Bitmap& picture, int width, int height);

} // namespace tvx
