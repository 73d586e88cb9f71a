/*
 * Builds the list of video encoders an AVI file can carry. It walks FFmpeg's codecs, drops those
 * that fail a chain of filters ending in a real open through AviFrameEncoder::Works, and sorts the
 * rest by a fixed preference list. The list is worked out on the first call and kept in a
 * function-local static. Lookup by name searches only that list. Lookup by four-character code
 * asks FFmpeg's AVI tag table directly, packing the code with FourCCTag.
 */
#include "AviCodecs.h"

#include "AviFrameEncoder.h"
#include "FfmpegSupport.h"

#include <algorithm>
#include <cctype>

namespace tvx {

namespace {

const char* const PreferredOrder[] = {"cinepak", "zmbv", "mjpeg", "mpeg4", "libx264", "rawvideo"};

// Gives the index in PreferredOrder, or its length (6) for unlisted names, so every unlisted
// encoder sorts after the listed ones: "mjpeg" gives 2, "ffv1" gives 6.
int rank(const std::string& name) {
    const auto* end = std::end(PreferredOrder);
    const auto* found = std::find(std::begin(PreferredOrder), end, name);
    return found == end ? int(std::size(PreferredOrder)) : int(found - std::begin(PreferredOrder));
}

std::string upper(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Counts as lossy only when FFmpeg has a descriptor for the codec and it carries the lossy
// property; with no descriptor the answer is false.
bool lossy(const AVCodec* codec) {
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec->id);
    return descriptor && (descriptor->props & AV_CODEC_PROP_LOSSY);
}

std::vector<AviEncoder> listEncoders() {
    ffmpeg::QuietLogging();
    std::vector<AviEncoder> encoders;
    const AVOutputFormat* avi = av_guess_format("avi", nullptr, nullptr);
    if (!avi) return encoders;
    void* state = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&state)) {
        if (!av_codec_is_encoder(codec) || codec->type != AVMEDIA_TYPE_VIDEO) continue;
        if (codec->capabilities &
            (AV_CODEC_CAP_HARDWARE | AV_CODEC_CAP_HYBRID | AV_CODEC_CAP_EXPERIMENTAL))
            continue;
        // The query answers 1 only when the muxer can store the codec; 0 and negative (unknown)
        // both drop it.
        if (avformat_query_codec(avi, codec->id, FF_COMPLIANCE_NORMAL) != 1) continue;
        // Of the encoders in outside libraries only x264 is offered: it is the H.264 encoder,
        // and it reports through FFmpeg, where some others print on the terminal themselves.
        if (codec->wrapper_name && std::string(codec->name) != "libx264") continue;
        // Only what really opens here: wrappers of absent devices and codecs with size rules
        // of their own fall out.
        if (!AviFrameEncoder::Works(codec->name)) continue;
        // The raw encoder gets the fixed description "Uncompressed"; the others get FFmpeg's long
        // name, or the encoder name when there is none.
        const bool raw = std::string(codec->name) == UncompressedAviEncoder;
        encoders.push_back({codec->name,
                            raw                ? "Uncompressed"
                            : codec->long_name ? codec->long_name
                                               : codec->name,
                            AviFrameEncoder::FourCCOf(codec->name), lossy(codec)});
    }
    // Orders by rank, then by name, so the encoders left out of PreferredOrder end up in
    // alphabetical order.
    std::stable_sort(encoders.begin(), encoders.end(), [](const auto& a, const auto& b) {
        const int ra = rank(a.name), rb = rank(b.name);
        return ra != rb ? ra < rb : a.name < b.name;
    });
    return encoders;
}

} // namespace

const std::vector<AviEncoder>& AviEncoders() {
    // A function-local static is initialized once, even with concurrent first callers, so only the
    // first call pays for probing every encoder.
    static const std::vector<AviEncoder> encoders = listEncoders();
    return encoders;
}

// A name that FFmpeg knows but the filters dropped (hardware, experimental, failed probe) also
// gives nothing here.
std::optional<AviEncoder> FindAviEncoder(const std::string& name) {
    for (const AviEncoder& encoder : AviEncoders())
        if (encoder.name == name) return encoder;
    return std::nullopt;
}

// Worked example: "CVID" becomes 'C' | 'V' << 8 | 'I' << 16 | 'D' << 24. Shorter strings keep
// spaces in the missing places, and characters past the fourth are ignored.
std::uint32_t FourCCTag(const std::string& fourCC) {
    std::uint8_t c[4] = {' ', ' ', ' ', ' '};
    for (std::size_t i = 0; i < 4 && i < fourCC.size(); ++i)
        c[i] = std::uint8_t(fourCC[i]);
    return std::uint32_t(c[0]) | std::uint32_t(c[1]) << 8 | std::uint32_t(c[2]) << 16 |
           std::uint32_t(c[3]) << 24;
}

std::optional<AviEncoder> FindAviEncoderByFourCC(const std::string& fourCC) {
    ffmpeg::QuietLogging();
    const auto described = [](const AVCodec* codec) {
        return AviEncoder{codec->name, codec->long_name ? codec->long_name : codec->name,
                          AviFrameEncoder::FourCCOf(codec->name), lossy(codec)};
    };
    // The comparison ignores letter case. This code is answered before the AVI muxer is looked up,
    // and it always means the raw encoder.
    if (upper(fourCC) == "DIB ")
        return AviEncoder{UncompressedAviEncoder, "Uncompressed", "DIB ", false};
    const AVOutputFormat* avi = av_guess_format("avi", nullptr, nullptr);
    if (!avi) return std::nullopt;
    // FFmpeg's table lookup falls back to comparing the codes in upper case.
    const AVCodecID id = av_codec_get_id(avi->codec_tag, FourCCTag(fourCC));
    // Unlike FindAviEncoder, the result is not checked against the probed list, so it may be an
    // encoder that AviEncoders leaves out.
    const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_encoder(id);
    if (!codec || codec->type != AVMEDIA_TYPE_VIDEO) return std::nullopt;
    return described(codec);
}

} // namespace tvx
