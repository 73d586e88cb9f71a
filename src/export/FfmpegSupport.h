#pragma once

// FFmpeg's C headers and what every user of them in this layer shares: owners for its handles,
// its error texts, and quiet logging. Included by the layer's .cpp files only.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace tvx::ffmpeg {

struct FreeCodecContext {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FreeFrame {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FreeScaler {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct CloseInput {
    void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct FreeDictionary {
    void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, FreeCodecContext>;
using FramePtr = std::unique_ptr<AVFrame, FreeFrame>;
using PacketPtr = std::unique_ptr<AVPacket, FreePacket>;
using ScalerPtr = std::unique_ptr<SwsContext, FreeScaler>;
using InputPtr = std::unique_ptr<AVFormatContext, CloseInput>;

// FFmpeg's text for an error code ("Invalid argument"), followed by the last error the library
// logged on this thread when there is one, which often says more.
std::string ErrorText(int error);
// Keeps the libraries from printing on the terminal; their errors are kept for ErrorText.
// Called as an operation starts: it also forgets what this thread's last operation logged.
void QuietLogging();

FramePtr AllocateFrame();
PacketPtr AllocatePacket();

} // namespace tvx::ffmpeg
