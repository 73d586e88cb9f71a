/*
 * Sends FFmpeg's log output to a per-thread string instead of the terminal, so ErrorText can add
 * the last error logged on the calling thread to av_strerror's text. QuietLogging installs the
 * callback once per process and clears this thread's record; ErrorText uses up the record. The
 * allocators turn a null from FFmpeg into Error.
 */
#include "FfmpegSupport.h"

#include "core/Error.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace tvx::ffmpeg {

namespace {

thread_local std::string lastLoggedError;

void logCallback(void*, int level, const char* format, va_list args) {
    // A higher level number is less severe, so warnings and info are dropped and only errors or
    // worse are kept.
    if (level > AV_LOG_ERROR) return;
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    std::string text = line;
    // Messages become one line, and an empty one keeps the previous error.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    for (char& c : text)
        if (c == '\n') c = ' ';
    if (!text.empty()) lastLoggedError = text;
}

} // namespace

void QuietLogging() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(logCallback); });
    lastLoggedError.clear();
}

std::string ErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    std::string result = text;
    if (!lastLoggedError.empty()) {
        result += " (" + lastLoggedError + ")";
        lastLoggedError.clear();
    }
    return result;
}

FramePtr AllocateFrame() {
    FramePtr frame(av_frame_alloc());
    if (!frame) throw Error("Out of memory");
    return frame;
}

PacketPtr AllocatePacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet) throw Error("Out of memory");
    return packet;
}

} // namespace tvx::ffmpeg
