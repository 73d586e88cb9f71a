#include "GifQuantizer.h"

#include "core/Error.h"

#include <array>
#include <cstring>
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

// A part of 256 colours or fewer (counting the entry of the pixels kept apart): every colour
// gets an entry and every pixel its own colour, so there is no error for dithering to spread.
// Screen pictures often are such, and this costs a fraction of a real reduction. False, with
// the frame untouched, for more colours.
bool exactPalette(const std::uint8_t* rgba, std::size_t pixels,
                  const std::optional<TColor>& separate, GifFrameImage& frame) {
    const std::size_t opaqueLimit = separate ? 255 : 256;
    constexpr std::size_t Slots = 1024; // open addressing, at most a quarter full
    std::array<std::uint32_t, Slots> keys{};
    std::array<std::uint8_t, Slots> values{};
    std::vector<TColor> palette;
    std::vector<std::uint8_t> indices(pixels);
    std::size_t opaque = 0;
    int apartIndex = -1;
    std::uint32_t lastKey = 0;
    std::uint8_t lastIndex = 0;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        if (p[3] == 0) {
            if (apartIndex < 0) {
                apartIndex = int(palette.size());
                palette.push_back(*separate);
            }
            indices[i] = std::uint8_t(apartIndex);
            continue;
        }
        // 1 << 24 marks a used slot, so that black is a key too.
        const std::uint32_t key =
            1u << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
        if (key != lastKey) {
            std::size_t slot = (key * 2654435761u >> 22) & (Slots - 1);
            while (keys[slot] != 0 && keys[slot] != key)
                slot = (slot + 1) & (Slots - 1);
            if (keys[slot] == 0) {
                if (opaque == opaqueLimit) return false;
                ++opaque;
                keys[slot] = key;
                values[slot] = std::uint8_t(palette.size());
                palette.push_back(RGB(p[0], p[1], p[2]));
            }
            lastKey = key;
            lastIndex = values[slot];
        }
        indices[i] = lastIndex;
    }
    frame.Palette = std::move(palette);
    frame.Indices = std::move(indices);
    frame.SeparateIndex = apartIndex;
    return true;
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
    const std::uint8_t key[3] = {keyed ? GetBValue(*options.keyColour) : std::uint8_t(0),
                                 keyed ? GetGValue(*options.keyColour) : std::uint8_t(0),
                                 keyed ? GetRValue(*options.keyColour) : std::uint8_t(0)};
    std::optional<TColor> separate = options.keyColour;
    // Every byte is written below: no need to clear 4 bytes a pixel first.
    const std::unique_ptr<std::uint8_t[]> rgba(new std::uint8_t[pixels * 4]);
    std::uint8_t* out = rgba.get();
    for (int y = region.Top; y < region.Bottom; ++y) {
        const std::uint8_t* in = picture.pixel(region.Left, y);
        const std::uint8_t* before =
            options.unchangedFrom ? options.unchangedFrom->pixel(region.Left, y) : nullptr;
        for (std::size_t x = 0; x < width; ++x, in += 3, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            bool apart = keyed && std::memcmp(in, key, 3) == 0;
            if (before) {
                apart = std::memcmp(in, before, 3) == 0;
                before += 3;
                if (apart && !separate) separate = RGB(in[2], in[1], in[0]);
            }
            out[3] = apart ? 0 : 255;
        }
    }

    if (exactPalette(rgba.get(), pixels, separate, frame)) return frame;

    std::unique_ptr<liq_attr, DestroyAttr> attr(liq_attr_create());
    if (!attr) throw Error("Out of memory");
    check(liq_set_max_colors(attr.get(), 256));
    check(liq_set_speed(attr.get(), options.speed));
    std::unique_ptr<liq_image, DestroyImage> image(
        liq_image_create_rgba(attr.get(), rgba.get(), frame.Width, frame.Height, 0));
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
    int& apartIndex = frame.SeparateIndex;
    std::array<std::uint8_t, 256> remap{};
    bool remapNeeded = false;
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        remap[i] = std::uint8_t(i);
        if (separate && c.a == 0) {
            // The entry of the pixels kept apart; should the quantizer have split them, they
            // all go to the first such entry.
            if (apartIndex < 0)
                apartIndex = int(i);
            else
                remap[i] = std::uint8_t(apartIndex), remapNeeded = true;
            frame.Palette[i] = *separate;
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
