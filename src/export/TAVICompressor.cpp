/*
 * Drives an AVI export. Open settles the encoder and four-character code, then makes the
 * AtomicFile, muxer and encoder. WriteFrame compresses each bitmap either on an OrderedWorkers
 * pool or through the encoder's EncodeNext on the caller's thread. Close drains both, writes the
 * trailer, rewrites the video header and commits. All state lives in Impl, and IsOpen reports
 * whether the muxer exists. Any exception from these calls resets Impl, so after a failure the
 * object is closed and Open must be called again.
 */
#include "TAVICompressor.h"

#include "AviCodecs.h"
#include "AviFrameEncoder.h"
#include "AviHeader.h"
#include "AviMuxer.h"
#include "FfmpegSupport.h"
#include "OrderedWorkers.h"

#include "core/Error.h"
#include "core/io/AtomicFile.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace tvx {

namespace {

constexpr std::size_t MaxStreamName = 63;

// Spells a tag as its four characters, lowest byte first: 0x44495643 gives "CVID".
std::string textOf(std::uint32_t tag) {
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += char((tag >> (8 * i)) & 0xFF);
    return text;
}

// Frees the parameters on every way out of Open, throws included.
struct FreeParameters {
    void operator()(AVCodecParameters* p) const { avcodec_parameters_free(&p); }
};

} // namespace

TAVISettings InitAVISettings() {
    return TAVISettings{};
}

struct TAVICompressor::Impl {
    TAVISettings settings;
    std::unique_ptr<AtomicFile> file;
    std::unique_ptr<AviMuxer> muxer;
    std::unique_ptr<AviFrameEncoder> encoder;
    std::unique_ptr<OrderedWorkers<Bitmap, EncodedFrame>> workers;
    std::uint64_t maxInFlight = 1;
    std::int64_t given = 0;
    std::int64_t written = 0;
    ffmpeg::PacketPtr packet;

    // The order matters: worker threads hold a raw pointer to the encoder, so they are joined
    // before it goes, and the muxer writes into the file's stream, so it goes before the file.
    void reset() {
        workers.reset(); // waits for the frames being compressed
        muxer.reset();
        encoder.reset();
        file.reset(); // removes the temporary file
        packet.reset();
    }

    // Frame n is stamped n in units of FrameTime ms: at 18 ms a frame, frame 10 sits at 180 ms. An
    // empty frame still becomes a zero-length packet, keeping the count and timing. A failed
    // allocation is reported as out of memory.
    void mux(const EncodedFrame& frame) {
        av_packet_unref(packet.get());
        if (av_new_packet(packet.get(), int(frame.bytes.size())) < 0) throw Error("Out of memory");
        if (!frame.bytes.empty()) std::memcpy(packet->data, frame.bytes.data(), frame.bytes.size());
        packet->pts = packet->dts = written;
        packet->duration = 1;
        if (frame.key) packet->flags |= AV_PKT_FLAG_KEY;
        muxer->Write(packet.get(), 0, int(settings.FrameTime), 1000, false);
        ++written;
    }
};

TAVICompressor::TAVICompressor() : m(std::make_unique<Impl>()) {}

TAVICompressor::~TAVICompressor() {
    Abort();
}

bool TAVICompressor::IsOpen() const {
    return m->muxer != nullptr;
}
std::int64_t TAVICompressor::FramesGiven() const {
    return m->given;
}
std::int64_t TAVICompressor::FramesWritten() const {
    return m->written;
}
const TAVISettings& TAVICompressor::Settings() const {
    return m->settings;
}

int TAVICompressor::Open(const std::string& fileName, const TAVISettings& given) {
    // Any export already open is dropped first, with its unfinished file.
    Abort();
    TAVISettings settings = given;
    if (settings.Compress && settings.ShowDialog && OnChooseCodec) {
        const std::optional<AviCodecChoice> chosen = OnChooseCodec(settings);
        if (!chosen) return -1;
        // Codec stays when it is a code of the chosen encoder's codec; see below.
        settings.Encoder = chosen->Encoder;
        // A quality above the range is clamped: 12000 becomes 10000.
        settings.Quality = std::min<std::uint32_t>(chosen->Quality, 10000);
    }
    // Uncompressed output always uses UncompressedAviEncoder; otherwise an empty Encoder is looked
    // up by Codec, and a missing one throws before any file is made.
    if (!settings.Compress) {
        settings.Encoder = UncompressedAviEncoder;
    } else if (settings.Encoder.empty()) {
        const auto encoder = FindAviEncoderByFourCC(settings.Codec);
        if (!encoder)
            throw Error("This system has no video encoder for the codec \"" + settings.Codec +
                        "\"");
        settings.Encoder = encoder->name;
    }
    if (settings.StreamName.size() > MaxStreamName) settings.StreamName.resize(MaxStreamName);
    int threads = settings.Threads;
    // hardware_concurrency may return 0, so at least one thread is used.
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));

    try {
        m->encoder = std::make_unique<AviFrameEncoder>(AviFrameEncoder::Setup{
            settings.Encoder, settings.Width, settings.Height, settings.FrameTime, settings.Quality,
            settings.KeyFrameEvery, threads});
        std::unique_ptr<AVCodecParameters, FreeParameters> parameters(avcodec_parameters_alloc());
        if (!parameters) throw Error("Out of memory");
        m->encoder->FillParameters(parameters.get());

        // The stream header names Codec when it is a code of the encoder's codec (in any case);
        // otherwise the codec's usual code.
        std::uint32_t tag = 0;
        if (settings.Encoder != UncompressedAviEncoder) {
            const AVOutputFormat* avi = av_guess_format("avi", nullptr, nullptr);
            tag = FourCCTag(settings.Codec);
            // When Codec's tag belongs to a different codec than the encoder's, the encoder's
            // usual tag is used and Codec is rewritten to match, so Settings reports what the
            // header names.
            if (av_codec_get_id(avi->codec_tag, tag) != parameters->codec_id) {
                tag = av_codec_get_tag(avi->codec_tag, parameters->codec_id);
                settings.Codec = textOf(tag);
            }
        } else {
            settings.Codec = "DIB ";
        }

        m->file = std::make_unique<AtomicFile>(fileName);
        m->muxer = std::make_unique<AviMuxer>(m->file->stream(), fileName);
        m->muxer->AddStream(parameters.get(), int(settings.FrameTime), 1000, tag,
                            settings.StreamName);
        m->muxer->SetBottomUpRawFrames(settings.Encoder == UncompressedAviEncoder);
        m->muxer->WriteHeader();
        m->packet = ffmpeg::AllocatePacket();
        // Without independent frames or with one thread there is no pool, and WriteFrame encodes
        // in order on the caller's thread.
        if (m->encoder->IndependentFrames() && threads > 1) {
            AviFrameEncoder* encoder = m->encoder.get();
            m->workers = std::make_unique<OrderedWorkers<Bitmap, EncodedFrame>>(
                threads,
                [encoder](const Bitmap& frame) { return encoder->EncodeIndependent(frame); });
            // Enough frames queued to keep every thread busy, few enough to bound the memory.
            m->maxInFlight = std::uint64_t(threads) * 2;
        }
    } catch (...) {
        // Undoes whatever was already made, so IsOpen stays false.
        m->reset();
        throw;
    }
    // Settings and counters change only once everything has been made.
    m->settings = settings;
    m->given = m->written = 0;
    return 0;
}

void TAVICompressor::WriteFrame(const Bitmap& bitmap) {
    if (!IsOpen()) throw Error("The AVI file is not open");
    // A wrong size ends the export: everything is reset and nothing is committed.
    if (bitmap.width() != m->settings.Width || bitmap.height() != m->settings.Height) {
        m->reset();
        throw Error("Every frame of the video must be " + std::to_string(m->settings.Width) +
                    " x " + std::to_string(m->settings.Height) + " pixels");
    }
    try {
        if (m->workers) {
            // Blocks on pop until fewer than maxInFlight frames are pending; with 4 threads at
            // most 8 wait. After the push, every result already done is written without waiting.
            while (m->workers->inFlight() >= m->maxInFlight)
                m->mux(m->workers->pop());
            m->workers->push(bitmap);
            while (m->workers->ready())
                m->mux(m->workers->pop());
        } else {
            // EncodeNext may return no frame or several, so FramesWritten can lag FramesGiven
            // until Flush.
            for (const EncodedFrame& frame : m->encoder->EncodeNext(bitmap))
                m->mux(frame);
        }
    } catch (...) {
        m->reset();
        throw;
    }
    // Counts only frames accepted without an exception.
    ++m->given;
}

int TAVICompressor::Close() {
    if (!IsOpen()) return 0;
    try {
        // The pool is drained before Flush so the frames still pending keep their order.
        if (m->workers)
            while (m->workers->inFlight() > 0)
                m->mux(m->workers->pop());
        for (const EncodedFrame& frame : m->encoder->Flush())
            m->mux(frame);
        m->muxer->WriteTrailer();
        // The muxer is gone before the header is rewritten, so it does not touch the stream
        // afterwards.
        m->muxer.reset();
        SetAviVideoHeader(m->file->stream(), {m->settings.FrameTime, 1000, m->settings.Quality});
        m->file->commit();
    } catch (...) {
        m->reset();
        throw;
    }
    m->reset();
    return 0;
}

void TAVICompressor::Abort() {
    m->reset();
}

} // namespace tvx
