#pragma once

// Small BOA videos for export tests: a block moving over a still background, or a still
// picture, written through the real encoder.

#include "core/formats/TBOA.h"
#include "core/image/Bitmap.h"
#include "core/io/FileStream.h"

#include <string>

namespace tvx::testing {

// Frame k shows a 4 x 4 block at (k, 4) over light grey; with `still`, every frame is the same.
inline void writeBoaVideo(const std::string& path, int frames, std::int32_t interval = 100,
                          int width = 24, int height = 16, bool still = false) {
    FileStream file(path, FileStream::Mode::Create);
    TBOA boa;
    boa.SetWidth(std::uint16_t(width));
    boa.SetHeight(std::uint16_t(height));
    boa.SetInterval(interval);
    boa.SetStream(&file);
    boa.OpenWrite();
    Bitmap picture(width, height);
    for (int k = 0; k < frames; ++k) {
        picture.fillRgb(0xE0E0E0);
        const int left = still ? 0 : k % (width - 4);
        for (int y = 4; y < 8 && y < height; ++y)
            for (int x = 0; x < 4; ++x)
                picture.setRgb(left + x, y, 0x2050A0);
        boa.WriteFrame(picture);
    }
    boa.CloseWrite();
}

} // namespace tvx::testing
