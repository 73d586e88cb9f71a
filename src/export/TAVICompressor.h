#pragma once

#include "core/image/Bitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tvx {

// What TAVICompressor.Open takes. The first eleven fields are those of the system's record;
// the last two choose FFmpeg's encoder and how many frames are compressed at once.
struct TAVISettings {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::string Codec = "CVID";   // the four characters the stream header names
    std::uint32_t Quality = 5000; // 0 .. 10000: the stream header's quality, and the encoder's
    std::uint32_t FrameTime = 18; // ms a frame: the stream's scale, with a rate of 1000
    std::string StreamName;       // at most 63 characters
    std::uint32_t KeyFrameEvery = 18;
    std::uint32_t BytesPerSecond = 153600; // kept for the record; encoders run at a quality
    std::uint32_t Flags = 6;
    bool Compress = true;   // false: uncompressed 24-bit frames
    bool ShowDialog = true; // ask OnChooseCodec, when set, for the encoder
    std::string Encoder;    // FFmpeg's encoder; empty: the listed encoder whose code is Codec
    int Threads = 0;        // frames compressed at once; 0: one for each processor
};

// The defaults above.
TAVISettings InitAVISettings();

// What the codec chooser answers: FFmpeg's encoder and the quality to compress with.
struct AviCodecChoice {
    std::string Encoder;
    std::uint32_t Quality = 5000; // 0 .. 10000
};

// Writes an AVI file of 24-bit frames through FFmpeg's encoders and AVI muxer. The stream
// header names Codec, its scale is FrameTime and its rate 1000.
//
// The file is written under a temporary name beside its final one and put in place by Close:
// a failed or cancelled export leaves no part of an AVI behind and the file it was to replace as
// it was. Every failure throws Error with a text that says what failed (no stream is ever left
// half-made for the frames to go on into).
//
// Frames that can be compressed independently (see AviFrameEncoder) are compressed on Threads
// threads at once, and written in their order as they are done.
class TAVICompressor {
public:
    TAVICompressor();
    ~TAVICompressor(); // as Abort
    TAVICompressor(const TAVICompressor&) = delete;
    TAVICompressor& operator=(const TAVICompressor&) = delete;

    // The codec chooser, asked when ShowDialog is set: it gets the settings and returns the
    // encoder and quality, or nothing when the user cancels.
    std::function<std::optional<AviCodecChoice>(const TAVISettings&)> OnChooseCodec;

    // Returns 0 when the file is open for frames, -1 when the user cancelled the chooser (no
    // file is made). Throws Error when the encoder cannot be found or opened for this size, or
    // the file cannot be made.
    int Open(const std::string& fileName, const TAVISettings& settings);
    // Appends the picture as the next frame; it must be Width x Height. May wait while earlier
    // frames are compressed. Throws Error when a frame cannot be compressed or written.
    void WriteFrame(const Bitmap& bitmap);
    // Writes the frames still being compressed, the index and the header, and puts the file in
    // place. Returns 0; throws Error when any of it fails (the old file then stays).
    int Close();
    // Drops everything: no file is made, an old one stays.
    void Abort();

    bool IsOpen() const;
    // Frames handed over and frames already in the file.
    std::int64_t FramesGiven() const;
    std::int64_t FramesWritten() const;
    // The settings the file is written with (the encoder chosen, its code).
    const TAVISettings& Settings() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace tvx
