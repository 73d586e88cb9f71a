#include "GifEncoder.h"

#include "core/Error.h"

#include <gif_lib.h>

namespace tvx {

namespace {

struct FreeMap {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// GIF colour tables hold a power of two entries, at least 2; the rest stay black.
std::unique_ptr<ColorMapObject, FreeMap> makeMap(const std::vector<TColor>& palette) {
    int size = 2;
    while (size < int(palette.size()))
        size *= 2;
    if (size > 256) throw Error("A GIF colour table holds at most 256 colours");
    std::vector<GifColorType> colours(std::size_t(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = {GetRValue(palette[i]), GetGValue(palette[i]), GetBValue(palette[i])};
    std::unique_ptr<ColorMapObject, FreeMap> map(GifMakeMapObject(size, colours.data()));
    if (!map) throw Error("Out of memory");
    return map;
}

[[noreturn]] void fail(int code) {
    const char* text = GifErrorString(code);
    throw Error(std::string("GIF error: ") + (text ? text : "unknown"));
}

} // namespace

int GifEncoder::output(GifFileType* gif, const std::uint8_t* bytes, int count) {
    auto& target = static_cast<GifEncoder*>(gif->UserData)->m_bytes;
    try {
        target.insert(target.end(), bytes, bytes + count);
    } catch (...) {
        return 0; // giflib reports a write failure
    }
    return count;
}

GifEncoder::GifEncoder(int width, int height, const std::vector<TColor>* globalPalette) {
    if (width < 1 || height < 1 || width > 65535 || height > 65535)
        throw Error("Picture too large for a GIF file");
    int error = 0;
    m_gif = EGifOpen(this, output, &error);
    if (!m_gif) fail(error);
    EGifSetGifVersion(m_gif, true);
    std::unique_ptr<ColorMapObject, FreeMap> map;
    if (globalPalette) map = makeMap(*globalPalette);
    check(EGifPutScreenDesc(m_gif, width, height, 8, 0, map.get()));
}

GifEncoder::~GifEncoder() {
    if (m_gif) EGifCloseFile(m_gif, nullptr);
}

void GifEncoder::check(int result) const {
    if (result == GIF_ERROR) fail(m_gif->Error);
}

void GifEncoder::putLooping(std::uint16_t loops) {
    // GIF89a application extension: identifier and code, then one sub-block {1, loops}.
    static const std::uint8_t identifier[11] = {'N', 'E', 'T', 'S', 'C', 'A',
                                                'P', 'E', '2', '.', '0'};
    const std::uint8_t data[3] = {1, std::uint8_t(loops), std::uint8_t(loops >> 8)};
    check(EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE));
    check(EGifPutExtensionBlock(m_gif, sizeof identifier, identifier));
    check(EGifPutExtensionBlock(m_gif, sizeof data, data));
    check(EGifPutExtensionTrailer(m_gif));
}

void GifEncoder::putGraphicControl(std::uint16_t delay, int transparentIndex, int disposal) {
    // GIF89a graphic control extension: packed fields (disposal in bits 2-4, transparency flag
    // in bit 0), delay, transparent colour index.
    const std::uint8_t block[4] = {
        std::uint8_t((disposal & 7) << 2 | (transparentIndex >= 0 ? 1 : 0)), std::uint8_t(delay),
        std::uint8_t(delay >> 8), std::uint8_t(transparentIndex >= 0 ? transparentIndex : 0)};
    check(EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, sizeof block, block));
}

void GifEncoder::putImage(const GifFrameImage& image, bool local) {
    std::unique_ptr<ColorMapObject, FreeMap> map;
    if (local) map = makeMap(image.Palette);
    check(EGifPutImageDesc(m_gif, image.Left, image.Top, image.Width, image.Height, false,
                           map.get()));
    auto* row = const_cast<GifPixelType*>(image.Indices.data());
    for (int y = 0; y < image.Height; ++y, row += image.Width)
        check(EGifPutLine(m_gif, row, image.Width));
}

void GifEncoder::putCompressedImage(const std::vector<std::uint8_t>& block) {
    // giflib writes straight through output(), so bytes appended between its calls stand
    // where the image would have.
    m_bytes.insert(m_bytes.end(), block.begin(), block.end());
}

std::vector<std::uint8_t> GifEncoder::CompressImage(const GifFrameImage& image) {
    // A file of just this image: header and screen descriptor (13 bytes, no global table),
    // the image, the trailer (1 byte). The image's bytes are what lies between.
    constexpr std::size_t HeaderSize = 6 + 7;
    GifEncoder scratch(image.Left + image.Width, image.Top + image.Height);
    const std::size_t start = scratch.size();
    scratch.putImage(image, true);
    std::vector<std::uint8_t> bytes = scratch.finish();
    if (start != HeaderSize || bytes.size() < HeaderSize + 1)
        throw Error("GIF error: unexpected file layout");
    return std::vector<std::uint8_t>(bytes.begin() + std::ptrdiff_t(HeaderSize), bytes.end() - 1);
}

std::vector<std::uint8_t> GifEncoder::finish() {
    int error = 0;
    GifFileType* gif = m_gif;
    m_gif = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR) fail(error);
    return std::move(m_bytes);
}

} // namespace tvx
