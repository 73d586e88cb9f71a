#pragma once

#include "core/image/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVCodecParameters;

namespace tvx {

// One frame as the AVI file stores it.
struct EncodedFrame {
    std::vector<std::uint8_t> bytes;
    bool key = false;
};

// The FFmpeg encoder behind TAVICompressor: takes our 24-bit pictures, widens them (repeating
// the last column and row) to the sizes the encoder needs (multiples of 4 for Cinepak, of 2 for
// 4:2:0 video), converts them to the encoder's pixel format and compresses them.
//
// When every frame is a key frame and the encoder has no threads of its own, each frame is
// compressed by a fresh encoder: the bytes of a frame then depend on that frame alone, so frames
// can be compressed on several threads at once and still give exactly the bytes of one thread
// doing them in order. (Cinepak, for one, carries its random generator and its strip count from
// frame to frame.) Other encoders take the frames one after another on one context, with their
// own threads.
class AviFrameEncoder {
public:
    struct Setup {
        std::string encoder; // FFmpeg's name; UncompressedAviEncoder for DIB rows
        int width = 0;
        int height = 0;
        std::uint32_t frameTime = 100; // ms; the time base is frameTime / 1000
        std::uint32_t quality = 5000;  // 0 .. 10000, mapped to the encoder's own scale
        std::uint32_t keyFrameEvery = 1;
        int threads = 1; // for encoders with threads of their own; 0: FFmpeg picks
    };

    // Opens the encoder once, so that settings it refuses fail here with a clear text.
    explicit AviFrameEncoder(const Setup& setup);
    ~AviFrameEncoder();
    AviFrameEncoder(const AviFrameEncoder&) = delete;
    AviFrameEncoder& operator=(const AviFrameEncoder&) = delete;

    // Whether frames are independent (see above) and EncodeIndependent may be used.
    bool IndependentFrames() const;
    int CodedWidth() const;
    int CodedHeight() const;
    // The stream's description for the AVI muxer (codec, size, extradata; no tag).
    void FillParameters(AVCodecParameters* parameters) const;

    // Compresses one frame with a fresh encoder. Safe to call from several threads at once.
    EncodedFrame EncodeIndependent(const Bitmap& picture) const;
    // Hands the next frame to the one encoder; returns the frames it gives back (any number).
    std::vector<EncodedFrame> EncodeNext(const Bitmap& picture);
    // The frames the encoder still holds.
    std::vector<EncodedFrame> Flush();

    // Whether the named encoder opens here for a small picture.
    static bool Works(const std::string& name);
    // The four-character code an AVI file names the encoder's codec with, upper case ("CVID");
    // "DIB " for uncompressed frames.
    static std::string FourCCOf(const std::string& name);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace tvx
