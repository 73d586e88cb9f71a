/*
 * Connects FFmpeg's AVI muxer to a Stream through a custom I/O context whose write and seek
 * callbacks forward to m_out. Exceptions must not pass through FFmpeg, so the callbacks store the
 * stream's exception in m_streamError and return an error code instead. check rethrows that
 * exception before turning FFmpeg's codes into Error. The calls go AddStream for each stream, then
 * WriteHeader, Write for each packet, and WriteTrailer.
 */
#include "AviMuxer.h"

#include "FfmpegSupport.h"

#include "core/Error.h"
#include "core/io/Stream.h"

namespace tvx {

namespace {
constexpr int IoBufferSize = 256 * 1024;
}

AviMuxer::AviMuxer(Stream& out, std::string path) : m_out(out), m_path(std::move(path)) {
    ffmpeg::QuietLogging();
    if (avformat_alloc_output_context2(&m_format, nullptr, "avi", nullptr) < 0 || !m_format)
        throw Error("This system's FFmpeg cannot write AVI files");
    auto* buffer = static_cast<unsigned char*>(av_malloc(IoBufferSize));
    if (!buffer) throw Error("Out of memory");
    // Opens the context for writing, with this as the callbacks' opaque pointer and no read
    // callback.
    m_io = avio_alloc_context(buffer, IoBufferSize, 1, this, nullptr, writeBytes, seekTo);
    if (!m_io) {
        av_free(buffer);
        throw Error("Out of memory");
    }
    m_format->pb = m_io;
    // With custom I/O, avformat_free_context leaves pb alone, so the destructor frees the I/O
    // context and its buffer itself.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
}

AviMuxer::~AviMuxer() {
    if (m_format) avformat_free_context(m_format);
    if (m_io) {
        // The buffer is freed through m_io->buffer, because FFmpeg may replace the buffer it was
        // first given.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

int AviMuxer::writeBytes(void* opaque, std::uint8_t* buffer, int size) {
    auto* self = static_cast<AviMuxer*>(opaque);
    // Once the stream has failed, later writes are refused at once and the first exception is
    // kept.
    if (self->m_streamError) return AVERROR(EIO);
    try {
        self->m_out.writeBuffer(buffer, std::size_t(size));
        return size;
    } catch (...) {
        self->m_streamError = std::current_exception();
    }
    return AVERROR(EIO);
}

std::int64_t AviMuxer::seekTo(void* opaque, std::int64_t offset, int whence) {
    auto* self = static_cast<AviMuxer*>(opaque);
    try {
        // AVSEEK_FORCE is masked off; AVSEEK_SIZE reports the size without moving.
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return self->m_out.size();
        case SEEK_SET:
            return self->m_out.seek(offset, SeekOrigin::Begin);
        case SEEK_CUR:
            return self->m_out.seek(offset, SeekOrigin::Current);
        case SEEK_END:
            return self->m_out.seek(offset, SeekOrigin::End);
        default:
            return AVERROR(EINVAL);
        }
    } catch (...) {
        // Keeps only the first exception, so a seek failing after a write failure does not hide
        // it.
        if (!self->m_streamError) self->m_streamError = std::current_exception();
    }
    return AVERROR(EIO);
}

void AviMuxer::check(int result, const char* what) {
    // The stream's exception wins over the result code, so a full disk surfaces as the stream's
    // own error even when FFmpeg reports only EIO.
    if (m_streamError) std::rethrow_exception(m_streamError);
    if (result < 0)
        throw Error("Cannot write the AVI file \"" + m_path + "\": " + what + " failed. " +
                    ffmpeg::ErrorText(result));
}

int AviMuxer::AddStream(const AVCodecParameters* parameters, int timeBaseNum, int timeBaseDen,
                        std::uint32_t tag, const std::string& title) {
    AVStream* stream = avformat_new_stream(m_format, nullptr);
    if (!stream) throw Error("Out of memory");
    check(avcodec_parameters_copy(stream->codecpar, parameters), "describing a stream");
    stream->codecpar->codec_tag = tag;
    stream->time_base = {timeBaseNum, timeBaseDen};
    // Video streams get the inverse of their time base as frame rate: 100/1000 gives 10 frames per
    // second.
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
        stream->avg_frame_rate = stream->r_frame_rate = {timeBaseDen, timeBaseNum};
    if (!title.empty()) av_dict_set(&stream->metadata, "title", title.c_str(), 0);
    return stream->index;
}

void AviMuxer::WriteHeader() {
    AVDictionary* options = nullptr;
    // The option is passed only for bottom-up raw frames, and the dictionary is freed whether or
    // not the header succeeds.
    if (m_bottomUp) av_dict_set(&options, "flipped_raw_rgb", "1", 0);
    const int result = avformat_write_header(m_format, &options);
    av_dict_free(&options);
    check(result, "writing the header");
}

void AviMuxer::Write(AVPacket* packet, int stream, int timeBaseNum, int timeBaseDen,
                     bool interleave) {
    packet->stream_index = stream;
    // avformat_write_header may change a stream's time base, so times are rescaled from the
    // caller's base to the one the stream has now.
    av_packet_rescale_ts(packet, {timeBaseNum, timeBaseDen}, m_format->streams[stream]->time_base);
    check(interleave ? av_interleaved_write_frame(m_format, packet)
                     : av_write_frame(m_format, packet),
          "writing a frame");
}

void AviMuxer::WriteTrailer() {
    check(av_write_trailer(m_format), "writing the index");
    // The trailer call can succeed while bytes still sit in the I/O buffer, so they are flushed
    // and the context's error is checked as well.
    avio_flush(m_io);
    check(m_io->error, "writing the index");
}

} // namespace tvx
