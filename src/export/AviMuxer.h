#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

struct AVCodecParameters;
struct AVFormatContext;
struct AVIOContext;
struct AVPacket;
struct AVStream;

namespace tvx {

class Stream;

// FFmpeg's AVI muxer writing into one of our streams (the temporary file of an AtomicFile). A
// failure of the stream (a full disk) comes back as the stream's own error; a failure of the
// muxer as Error naming the file.
class AviMuxer {
public:
    // path names the file in messages.
    AviMuxer(Stream& out, std::string path);
    ~AviMuxer();
    AviMuxer(const AviMuxer&) = delete;
    AviMuxer& operator=(const AviMuxer&) = delete;

    // A new stream, described by parameters (copied), in the time base num/den; tag 0 lets the
    // muxer pick the codec's usual four-character code. Returns its index.
    int AddStream(const AVCodecParameters* parameters, int timeBaseNum, int timeBaseDen,
                  std::uint32_t tag, const std::string& title = {});
    // Uncompressed 24-bit frames are stored bottom row first, as Windows DIBs are.
    void SetBottomUpRawFrames(bool on) { m_bottomUp = on; }
    void WriteHeader();
    // Writes one packet of a stream, its times in the time base given to AddStream. With
    // interleave, FFmpeg orders the packets of several streams.
    void Write(AVPacket* packet, int stream, int timeBaseNum, int timeBaseDen, bool interleave);
    void WriteTrailer();

private:
    void check(int result, const char* what);
    static int writeBytes(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seekTo(void* opaque, std::int64_t offset, int whence);

    Stream& m_out;
    std::string m_path;
    AVFormatContext* m_format = nullptr;
    AVIOContext* m_io = nullptr;
    std::exception_ptr m_streamError;
    bool m_bottomUp = false;
};

} // namespace tvx
