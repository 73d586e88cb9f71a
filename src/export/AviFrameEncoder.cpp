/*
 * Turns 24-bit BGR pictures into AVI frames with FFmpeg. chooseFormat picks the encoder's pixel
 * format and a coded size rounded to its chroma steps and block alignment. openContext configures
 * and opens a codec context, convert widens and converts a picture into a frame, and receiveAll
 * drains packets into EncodedFrames. The constructor tries alignments until a context opens and
 * decides whether frames are independent. Independent and uncompressed frames are encoded one by
 * one without shared state; otherwise EncodeNext feeds the single context with rising timestamps,
 * and Flush drains it at the end.
 */
#include "AviFrameEncoder.h"

#include "AviCodecs.h"
#include "FfmpegSupport.h"

#include "core/Error.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>

namespace tvx {

namespace {

using namespace ffmpeg;

// Cinepak tries one to three strips per frame and keeps the best by default; three fixed strips
// (still what old decoders take) cost a third of the time for about 1 dB less on screen text.
constexpr int CinepakStrips = 3;

// Rounds up to a multiple of step, which must be positive: alignUp(101, 4) = 104, and alignUp(100,
// 4) stays 100.
int alignUp(int value, int step) {
    return (value + step - 1) / step * step;
}

std::string codecFailure(const std::string& name, const std::string& what, int error) {
    return "The video encoder \"" + name + "\" " + what + ": " + ErrorText(error);
}

// What one frame needs besides the picture: the pixel format and the coded size.
struct Format {
    const AVCodec* codec = nullptr;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    int codedWidth = 0;
    int codedHeight = 0;
};

// Throws Error when the encoder is missing or not a video encoder, names no pixel formats, or
// takes none that the scaler can produce.
Format chooseFormat(const std::string& name, int width, int height, int align) {
    Format format;
    format.codec = avcodec_find_encoder_by_name(name.c_str());
    if (!format.codec || format.codec->type != AVMEDIA_TYPE_VIDEO)
        throw Error("This system has no video encoder \"" + name + "\"");
    const AVPixelFormat* formats = format.codec->pix_fmts;
    if (!formats) throw Error("The video encoder \"" + name + "\" names no pixel format");
    // The format that loses least of 24-bit colour, among those the converter can make.
    std::vector<AVPixelFormat> usable;
    for (const AVPixelFormat* f = formats; *f != AV_PIX_FMT_NONE; ++f)
        if (sws_isSupportedOutput(*f)) usable.push_back(*f);
    // avcodec_find_best_pix_fmt_of_list reads the list up to an AV_PIX_FMT_NONE end marker, so the
    // marker must be appended after filtering.
    usable.push_back(AV_PIX_FMT_NONE);
    format.pixelFormat =
        avcodec_find_best_pix_fmt_of_list(usable.data(), AV_PIX_FMT_BGR24, 0, nullptr);
    if (format.pixelFormat == AV_PIX_FMT_NONE)
        throw Error("The video encoder \"" + name + "\" takes no pixel format that can be made");
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format.pixelFormat);
    // The chroma steps are 2 for a 4:2:0 format, so both coded sides must be even. A 101 x 75
    // picture with align 1 codes as 102 x 76; Cinepak raises align to 4, giving 104 x 76.
    int stepX = 1 << descriptor->log2_chroma_w, stepY = 1 << descriptor->log2_chroma_h;
    if (format.codec->id == AV_CODEC_ID_CINEPAK) align = std::max(align, 4); // whole 4 x 4 blocks
    stepX = std::max(stepX, align);
    stepY = std::max(stepY, align);
    format.codedWidth = alignUp(width, stepX);
    format.codedHeight = alignUp(height, stepY);
    return format;
}

// A null object, such as a codec without private options, counts as having no option.
bool hasOption(void* object, const char* option) {
    return object && av_opt_find(object, option, nullptr, 0, 0) != nullptr;
}

CodecContextPtr openContext(const Format& format, const AviFrameEncoder::Setup& setup,
                            int threads) {
    QuietLogging();
    CodecContextPtr context(avcodec_alloc_context3(format.codec));
    if (!context) throw Error("Out of memory");
    AVCodecContext* c = context.get();
    c->width = format.codedWidth;
    c->height = format.codedHeight;
    c->pix_fmt = format.pixelFormat;
    // One tick is one frame, measured in milliseconds: a frameTime of 100 gives a time base of
    // 100/1000 s and a frame rate of 10 per second.
    c->time_base = {int(setup.frameTime), 1000};
    c->framerate = {1000, int(setup.frameTime)};
    c->sample_aspect_ratio = {1, 1};
    c->gop_size = int(setup.keyFrameEvery);
    c->keyint_min = int(setup.keyFrameEvery); // Cinepak's key frame step
    c->max_b_frames = 0;                      // AVI keeps frames in the order they are shown
    c->thread_count = threads;
    // Quality 0 .. 10000 as a quantizer from 12 (coarse) down to 2 (fine) for the encoders that
    // take one, and as a constant rate factor from 33 down to 13 for those that have one.
    const std::uint32_t quality = std::min<std::uint32_t>(setup.quality, 10000);
    // Worked values: quality 5000 gives quantizer 7 and crf 23; 10000 gives 2 and 13; 0 gives 12
    // and 33. Integer division keeps 9999 at quantizer 2. Values above 10000 are clamped first.
    const int quantizer = 2 + int((10000 - quality) / 1000);
    // QSCALE with global_quality in lambda units asks for a fixed quantizer instead of a bit rate.
    c->flags |= AV_CODEC_FLAG_QSCALE;
    c->global_quality = FF_QP2LAMBDA * quantizer;
    if (hasOption(c->priv_data, "crf"))
        av_opt_set_double(c->priv_data, "crf", 13 + (10000 - quality) / 500.0, 0);
    // The preset is set only for H.264 encoders that expose the option.
    if (hasOption(c->priv_data, "preset") && format.codec->id == AV_CODEC_ID_H264)
        av_opt_set(c->priv_data, "preset", "veryfast", 0);
    if (format.codec->id == AV_CODEC_ID_CINEPAK) {
        av_opt_set_int(c->priv_data, "max_strips", CinepakStrips, 0);
        av_opt_set_int(c->priv_data, "min_strips", CinepakStrips, 0);
    }
    // Motion JPEG is told its frames use full-range (JPEG) colour.
    if (format.codec->id == AV_CODEC_ID_MJPEG) c->color_range = AVCOL_RANGE_JPEG;
    // A refusal becomes an Error naming the coded size; the constructor catches it to try the next
    // alignment.
    const int result = avcodec_open2(c, format.codec, nullptr);
    if (result < 0)
        throw Error(codecFailure(format.codec->name,
                                 "cannot compress frames of " + std::to_string(c->width) + " x " +
                                     std::to_string(c->height),
                                 result));
    return context;
}

// The picture in the encoder's pixel format and coded size.
FramePtr convert(const Bitmap& picture, const Format& format, SwsContext*& scaler) {
    // The source is packed BGR24, three bytes per pixel: the widened rows and the scaler's input
    // format both rely on it.
    const int width = picture.width(), height = picture.height();
    // Widened pictures repeat their last column and row: no edge of a foreign colour to blur in.
    std::vector<std::uint8_t> widened;
    const std::uint8_t* source = picture.data();
    int sourceStride = int(picture.stride());
    // Each coded row copies a picture row; rows past the bottom copy the last one, and pixels past
    // the right edge copy the last pixel. For 101 x 75 coded as 104 x 76, row 75 repeats row 74
    // and columns 101 to 103 repeat column 100.
    if (format.codedWidth != width || format.codedHeight != height) {
        sourceStride = format.codedWidth * 3;
        widened.resize(std::size_t(sourceStride) * std::size_t(format.codedHeight));
        for (int y = 0; y < format.codedHeight; ++y) {
            std::uint8_t* row = &widened[std::size_t(y) * std::size_t(sourceStride)];
            std::memcpy(row, picture.row(std::min(y, height - 1)), picture.stride());
            for (int x = width; x < format.codedWidth; ++x)
                std::memcpy(row + 3 * x, row + 3 * (width - 1), 3);
        }
        source = widened.data();
    }
    FramePtr frame = AllocateFrame();
    frame->format = format.pixelFormat;
    frame->width = format.codedWidth;
    frame->height = format.codedHeight;
    if (av_frame_get_buffer(frame.get(), 0) < 0) throw Error("Out of memory");
    // Source and target sizes are equal, so the scaler only converts the pixel format.
    // sws_getCachedContext returns the old context when the parameters are unchanged, which is why
    // the sequential path keeps the pointer between calls.
    scaler = sws_getCachedContext(scaler, format.codedWidth, format.codedHeight, AV_PIX_FMT_BGR24,
                                  format.codedWidth, format.codedHeight, format.pixelFormat,
                                  SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                  nullptr, nullptr);
    if (!scaler) throw Error("The frames cannot be converted for the video encoder");
    const std::uint8_t* planes[1] = {source};
    const int strides[1] = {sourceStride};
    // The picture is one packed plane, passed with the stride of whichever buffer holds it.
    sws_scale(scaler, planes, strides, 0, format.codedHeight, frame->data, frame->linesize);
    return frame;
}

// Uncompressed frames: a Windows DIB's rows, bottom to top, each padded to 4 bytes.
EncodedFrame dibRows(const Bitmap& picture) {
    // Rows are padded to a multiple of 4 bytes: a stride of 15 becomes 16. The padding stays zero
    // from assign, and picture row y is written to stored row height - 1 - y.
    const std::size_t stride = picture.stride();
    const std::size_t padded = (stride + 3) & ~std::size_t(3);
    EncodedFrame frame;
    frame.key = true;
    frame.bytes.assign(padded * std::size_t(picture.height()), 0);
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(&frame.bytes[std::size_t(picture.height() - 1 - y) * padded], picture.row(y),
                    stride);
    return frame;
}

// EAGAIN means the encoder wants more input and EOF means it is fully drained; both end the loop.
// Each packet's bytes are copied before the unref, so one packet object is reused.
void receiveAll(AVCodecContext* context, std::vector<EncodedFrame>& out) {
    PacketPtr packet = AllocatePacket();
    for (;;) {
        const int result = avcodec_receive_packet(context, packet.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        if (result < 0) throw Error(codecFailure(context->codec->name, "failed", result));
        out.push_back({std::vector<std::uint8_t>(packet->data, packet->data + packet->size),
                       (packet->flags & AV_PKT_FLAG_KEY) != 0});
        av_packet_unref(packet.get());
    }
}

// A null frame puts the encoder into draining mode; after that, further frames are refused.
void send(AVCodecContext* context, const AVFrame* frame) {
    const int result = avcodec_send_frame(context, frame);
    if (result < 0) throw Error(codecFailure(context->codec->name, "failed", result));
}

} // namespace

// Shared state of the encoder. In the uncompressed case it holds no context and only the coded
// size in format.
struct AviFrameEncoder::Impl {
    Setup setup;
    bool uncompressed = false;
    // True when frames are encoded one at a time with fresh contexts, or as raw DIB rows.
    bool independent = false;
    Format format;
    CodecContextPtr context; // the one encoder (sequential), or the first one opened
    // Used only by EncodeNext's sequential path; the independent path makes and frees its own.
    SwsContext* scaler = nullptr;
    // Counts frames handed to the single context, one tick each.
    std::int64_t nextPts = 0;

    ~Impl() { sws_freeContext(scaler); }
};

AviFrameEncoder::AviFrameEncoder(const Setup& setup) : m(std::make_unique<Impl>()) {
    QuietLogging();
    m->setup = setup;
    if (setup.width < 1 || setup.height < 1) throw Error("The video has no picture to compress");
    // The upper bound keeps int(frameTime) positive in the time base and frame rate.
    if (setup.frameTime < 1 || setup.frameTime > 0x7FFFFFFF)
        throw Error("The frame time of a video must be at least 1 ms");
    // No FFmpeg context is opened for DIB rows; the coded size is the picture's own.
    if (setup.encoder == UncompressedAviEncoder) {
        m->uncompressed = m->independent = true;
        m->format.codedWidth = setup.width;
        m->format.codedHeight = setup.height;
        return;
    }
    // Some encoders work on blocks and refuse other sizes (Microsoft Video-1: multiples of 4);
    // their frames are widened to the next size they take.
    std::exception_ptr first; // what the picture's own size met: the clearest message
    // chooseFormat runs outside the try, so a missing encoder or pixel format throws at once. Only
    // open failures move on to the next alignment, and the first one is rethrown when none opens.
    for (int align : {1, 4, 8, 16}) {
        m->format = chooseFormat(setup.encoder, setup.width, setup.height, align);
        const bool ownThreads = (m->format.codec->capabilities &
                                 (AV_CODEC_CAP_FRAME_THREADS | AV_CODEC_CAP_SLICE_THREADS |
                                  AV_CODEC_CAP_OTHER_THREADS)) != 0;
        // Frames are independent only when each is a key frame and the codec runs no threads of
        // its own.
        m->independent = setup.keyFrameEvery == 1 && !ownThreads;
        try {
            // Independent mode opens with one thread, so a frame's bytes do not depend on
            // threading; the context opened here is kept only to check the settings and fill the
            // stream parameters.
            m->context = openContext(m->format, setup, m->independent ? 1 : setup.threads);
            return;
        } catch (const Error&) {
            if (!first) first = std::current_exception();
        }
    }
    std::rethrow_exception(first);
}

AviFrameEncoder::~AviFrameEncoder() = default;

bool AviFrameEncoder::IndependentFrames() const {
    return m->independent;
}
int AviFrameEncoder::CodedWidth() const {
    return m->format.codedWidth;
}
int AviFrameEncoder::CodedHeight() const {
    return m->format.codedHeight;
}

// Raw frames are described as 24-bit BGR at the picture size; otherwise the description, extradata
// included, is copied from the opened context.
void AviFrameEncoder::FillParameters(AVCodecParameters* parameters) const {
    if (m->uncompressed) {
        parameters->codec_type = AVMEDIA_TYPE_VIDEO;
        parameters->codec_id = AV_CODEC_ID_RAWVIDEO;
        parameters->format = AV_PIX_FMT_BGR24;
        parameters->bits_per_coded_sample = 24;
        parameters->width = m->setup.width;
        parameters->height = m->setup.height;
        return;
    }
    const int result = avcodec_parameters_from_context(parameters, m->context.get());
    if (result < 0) throw Error("Out of memory");
}

// Touches only read-only state of m: each call opens its own context and scaler, freeing the
// scaler on every path. Sending the frame and then the drain marker gets all output in one
// receiveAll, and exactly one packet must come back.
EncodedFrame AviFrameEncoder::EncodeIndependent(const Bitmap& picture) const {
    if (m->uncompressed) return dibRows(picture);
    CodecContextPtr context = openContext(m->format, m->setup, 1);
    SwsContext* scaler = nullptr;
    FramePtr frame;
    try {
        frame = convert(picture, m->format, scaler);
    } catch (...) {
        sws_freeContext(scaler);
        throw;
    }
    sws_freeContext(scaler);
    frame->pts = 0;
    // Asks the encoder to make this frame a key frame.
    frame->pict_type = AV_PICTURE_TYPE_I;
    std::vector<EncodedFrame> packets;
    send(context.get(), frame.get());
    send(context.get(), nullptr);
    receiveAll(context.get(), packets);
    if (packets.size() != 1)
        throw Error("The video encoder \"" + m->setup.encoder + "\" gave " +
                    std::to_string(packets.size()) + " packets for one frame");
    return std::move(packets.front());
}

std::vector<EncodedFrame> AviFrameEncoder::EncodeNext(const Bitmap& picture) {
    // In independent mode each call gives exactly one frame.
    if (m->independent) return {EncodeIndependent(picture)};
    FramePtr frame = convert(picture, m->format, m->scaler);
    frame->pts = m->nextPts++;
    std::vector<EncodedFrame> packets;
    send(m->context.get(), frame.get());
    // May return no frames while the encoder buffers, or several once it catches up.
    receiveAll(m->context.get(), packets);
    return packets;
}

// Independent mode buffers nothing. Otherwise the context is drained, so any later EncodeNext
// fails with an Error.
std::vector<EncodedFrame> AviFrameEncoder::Flush() {
    std::vector<EncodedFrame> packets;
    if (m->independent) return packets;
    send(m->context.get(), nullptr);
    receiveAll(m->context.get(), packets);
    return packets;
}

bool AviFrameEncoder::Works(const std::string& name) {
    try {
        // Probes a 64 x 48 picture at 100 ms per frame, quality 5000, every frame a key frame, one
        // thread. Only Error counts as failure; other exceptions pass through.
        AviFrameEncoder probe({name, 64, 48, 100, 5000, 1, 1});
        return true;
    } catch (const Error&) {
        return false;
    }
}

// The tag's lowest byte is the first character, and each is put in upper case. When the codec or
// the AVI muxer is missing, the result is empty; when the muxer has no tag for the codec, it is
// four NUL characters.
std::string AviFrameEncoder::FourCCOf(const std::string& name) {
    if (name == UncompressedAviEncoder) return "DIB ";
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    const AVOutputFormat* avi = av_guess_format("avi", nullptr, nullptr);
    if (!codec || !avi) return "";
    const unsigned tag = av_codec_get_tag(avi->codec_tag, codec->id);
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += char(std::toupper(int((tag >> (8 * i)) & 0xFF)));
    return text;
}

} // namespace tvx
