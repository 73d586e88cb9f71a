#pragma once

#include "core/image/Bitmap.h"
#include "core/image/PictureLimit.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tvx {

class Stream;
class InflateStream;
class DeflateStream;
class BoundedReader;
class FieldWriter;

// Reads and writes BOA ("Bitmaps Optimized Animation") data frame by frame.
//
// The data is one zlib stream holding a 14-byte header ("BOA", version, width, height, interval,
// title length), the title, and frames. A frame is a marker byte followed by runs
// {0x00, x:u16, y:u16, count:u32, count x BGR}; a run covers pixels in raster order and may wrap
// into the next rows. The writer's marker is 0x01; a reader takes any byte but 0x00 as one. Frame 0
// is drawn over an all-white picture; each later frame only carries the pixels that changed. All
// integers are little-endian.
//
// Neither direction holds more than the header, two pictures and zlib's own buffers. The stream
// stays owned by the caller.
class TBOA {
public:
    enum class TCompressionLevel { None, Fastest, Default, Best };
    enum class TBOAMode { Closed, Writing, Reading };
    // Whether reading keeps the decoded picture in Bitmap, or only hands the runs to the caller
    // (ReadFrameRuns), so that a reader that shrinks or skims frames holds no picture at all.
    enum class TBOAPicture { Kept, Skipped };
    // Receives the pixels of a frame's runs as they are read: count pixels (3 bytes each, blue,
    // green, red) from raster index start (y x Width + x). A run comes whole from the kept
    // picture, or in pieces of at most 64 KB when the picture is skipped.
    using RunPixels =
        std::function<void(std::uint64_t start, const std::uint8_t* pixels, std::size_t count)>;

    static constexpr int MaxTitleLength = 1000;

    TBOA();
    ~TBOA();
    TBOA(const TBOA&) = delete;
    TBOA& operator=(const TBOA&) = delete;

    std::uint16_t Width() const { return m_width; }
    void SetWidth(std::uint16_t width) { m_width = width; }
    std::uint16_t Height() const { return m_height; }
    void SetHeight(std::uint16_t height) { m_height = height; }
    std::int32_t Interval() const { return m_interval; }
    void SetInterval(std::int32_t interval) { m_interval = interval; }
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    TCompressionLevel CompressionLevel() const { return m_compressionLevel; }
    void SetCompressionLevel(TCompressionLevel level) {
        m_compressionLevel = level;
        m_zlibLevel = -1;
    }
    // Tools and benchmarks may ask for any zlib level 0..9; it wins over CompressionLevel.
    void SetZlibLevel(int level);
    // Level 9 searches matches with a shorter chain than zlib's own level 9 (see OpenWrite);
    // false gives zlib's level 9 exactly, for comparison.
    void SetScreenTuning(bool on) { m_screenTuning = on; }
    tvx::Stream* Stream() const { return m_stream; }
    void SetStream(tvx::Stream* stream) { m_stream = stream; }

    // The decoded picture while reading, the reference picture while writing.
    const tvx::Bitmap& Bitmap() const { return m_bitmap; }
    TBOAMode Mode() const { return m_mode; }
    std::uint8_t Version() const { return m_version; }
    // Frames are counted in 64 bits: a few megabytes of zlib data can hold 2^31 empty frames.
    std::int64_t FrameIndex() const { return m_frameIndex; }

    // The largest picture, in pixels, that OpenRead and OpenWrite accept; the toolset's picture
    // limit unless lowered. A size beyond it is refused before anything is allocated or written.
    void SetMaxPixels(std::uint64_t maxPixels) { m_maxPixels = maxPixels; }

    // Throws "No stream", "Data is not BOA", "Data created with newer version of BOA.", "Picture
    // too large", the zlib layer's "Error" or "Stream read error". A failed call leaves the
    // object closed. With TBOAPicture::Skipped, Bitmap stays empty and nothing of the picture's
    // size is allocated: frames are read with ReadFrameRuns only.
    void OpenRead(TBOAPicture picture = TBOAPicture::Kept);
    // Returns the new FrameIndex, or -1 when no frame is left. Data that ends inside a frame
    // delivers what was read; a run outside the picture throws "BOA data is damaged". After
    // either, and after any error, every later call returns -1.
    std::int64_t ReadFrame();
    // As ReadFrame, and also writes the pixels of the frame's runs into target, which must be
    // Width x Height; pixels no run covers are left as they are.
    std::int64_t ReadFrameTo(tvx::Bitmap& target);
    // As ReadFrame, and hands every run's pixels to sink, in the order the data holds them (runs
    // are checked to lie inside the picture first). The only way to read frames after an
    // OpenRead with TBOAPicture::Skipped.
    std::int64_t ReadFrameRuns(const RunPixels& sink);
    // Skims the rest of the data: the markers after the first, plus 1 if any run was met.
    std::int64_t CountFrames();
    void CloseRead();

    // Throws "No stream", or "Picture too large" for a size OpenRead would refuse; the title is
    // written cut at a NUL byte and to 1000 characters.
    void OpenWrite();
    // The picture must be Width x Height.
    void WriteFrame(const tvx::Bitmap& picture);
    // Makes every frame written so far readable from the stream as it is (a zlib sync flush at
    // this frame boundary), so that a writer cut off later leaves data that decodes up to here.
    void FlushWrite();
    void CloseWrite();

private:
    std::int64_t decodeFrame(tvx::Bitmap* also, const RunPixels* sink);

    std::uint16_t m_width = 100;
    std::uint16_t m_height = 100;
    std::int32_t m_interval = 1000;
    std::string m_title;
    TCompressionLevel m_compressionLevel = TCompressionLevel::Best;
    tvx::Bitmap m_bitmap;
    tvx::Stream* m_stream = nullptr;
    TBOAMode m_mode = TBOAMode::Closed;
    std::uint8_t m_version = 0;
    std::int64_t m_frameIndex = -1;
    // Each pair: the zlib layer, and the fields over it, which go first.
    std::unique_ptr<DeflateStream> m_compressor;
    std::unique_ptr<FieldWriter> m_writer;
    std::unique_ptr<InflateStream> m_decompressor;
    std::unique_ptr<BoundedReader> m_reader;
    int m_zlibLevel = -1; // -1: follow m_compressionLevel
    bool m_screenTuning = true;
    std::uint64_t m_maxPixels = MaxPicturePixels;
    bool m_ended = false; // the reader met the end of the data or damage
    bool m_pictureKept = true;
};

} // namespace tvx
