#include "GifQuantizer.h"

#include "core/Error.h"

#include <array>
#include <memory>

#include <libimagequant.h>

namespace tvx {

namespace {

struct DestroyAttr {
    void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
};
struct DestroyImage {
    void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct DestroyResult {
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};

void check(liq_error error) {
    if (error == LIQ_OUT_OF_MEMORY) throw Error("Out of memory");
    if (error != LIQ_OK)
        throw Error("The colours of the picture could not be reduced (error " +
                    std::to_string(int(error)) + ")");
}

} // namespace

GifFrameImage QuantizeForGif(const Bitmap& picture, const Rect& region,
                             const GifQuantizeOptions& options) {
    GifFrameImage frame;
    frame.Left = region.Left;
    frame.Top = region.Top;
    frame.Width = int(region.width());
    frame.Height = int(region.height());
    const std::size_t width = std::size_t(frame.Width);
    const std::size_t pixels = width * std::size_t(frame.Height);

    // libimagequant reads RGBA; a key colour's pixels become fully transparent, which it keeps
    // in an entry of their own and never mixes with opaque pixels when it dithers.
    const bool keyed = options.keyColour.has_value();
    const std::uint8_t keyRed = keyed ? GetRValue(*options.keyColour) : 0;
    const std::uint8_t keyGreen = keyed ? GetGValue(*options.keyColour) : 0;
    const std::uint8_t keyBlue = keyed ? GetBValue(*options.keyColour) : 0;
    std::vector<std::uint8_t> rgba(pixels * 4);
    std::uint8_t* out = rgba.data();
    for (int y = region.Top; y < region.Bottom; ++y) {
        const std::uint8_t* in = picture.pixel(region.Left, y);
        for (std::size_t x = 0; x < width; ++x, in += 3, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = keyed && in[2] == keyRed && in[1] == keyGreen && in[0] == keyBlue ? 0 : 255;
        }
    }

    std::unique_ptr<liq_attr, DestroyAttr> attr(liq_attr_create());
    if (!attr) throw Error("Out of memory");
    check(liq_set_max_colors(attr.get(), 256));
    check(liq_set_speed(attr.get(), options.speed));
    std::unique_ptr<liq_image, DestroyImage> image(
        liq_image_create_rgba(attr.get(), rgba.data(), frame.Width, frame.Height, 0));
    if (!image) throw Error("Out of memory");
    liq_result* rawResult = nullptr;
    check(liq_image_quantize(image.get(), attr.get(), &rawResult));
    std::unique_ptr<liq_result, DestroyResult> result(rawResult);
    check(liq_set_dithering_level(result.get(),
                                  options.dithering == GifDithering::FloydSteinberg ? 1.0f : 0.0f));
    frame.Indices.resize(pixels);
    check(liq_write_remapped_image(result.get(), image.get(), frame.Indices.data(),
                                   frame.Indices.size()));

    const liq_palette* palette = liq_get_palette(result.get());
    frame.Palette.resize(palette->count);
    int keyIndex = -1;
    std::array<std::uint8_t, 256> remap{};
    bool remapNeeded = false;
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        remap[i] = std::uint8_t(i);
        if (keyed && c.a == 0) {
            // The key colour's entry; should the quantizer have split the transparent pixels,
            // they all go to the first such entry.
            if (keyIndex < 0)
                keyIndex = int(i);
            else
                remap[i] = std::uint8_t(keyIndex), remapNeeded = true;
            frame.Palette[i] = *options.keyColour;
            continue;
        }
        TColor colour = RGB(c.r, c.g, c.b);
        // An opaque entry that happens to equal the key colour would share its transparency;
        // the smallest step of red away keeps it apart.
        if (keyed && colour == *options.keyColour) colour ^= 1;
        frame.Palette[i] = colour;
    }
    if (remapNeeded)
        for (std::uint8_t& index : frame.Indices)
            index = remap[index];
    return frame;
}

} // namespace tvx
