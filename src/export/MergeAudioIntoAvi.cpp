/*
 * Copies the best video stream of one file and the first stream of another, which must be audio,
 * into a new AVI without re-encoding either. Both inputs are opened through FFmpeg, their streams
 * are registered with an AviMuxer that writes into an AtomicFile, and packets from the two readers
 * are merged by timestamp. After the trailer, the video header read straight from the source file
 * is written back over the muxer's. Only then is the file committed, so an exception at any
 * earlier step never reaches the commit.
 */
#include "MergeAudioIntoAvi.h"

#include "AviHeader.h"
#include "AviMuxer.h"
#include "FfmpegSupport.h"

#include "core/Error.h"
#include "core/io/AtomicFile.h"

namespace tvx {

namespace {

using namespace ffmpeg;

// Every failure takes this one path as an Error carrying the text; [[noreturn]] lets callers use
// it where control must not continue.
[[noreturn]] void fail(const std::string& text) {
    throw Error(text);
}

// Opening alone may leave stream parameters unknown; avformat_find_stream_info probes them so
// codecpar and time_base are filled before they are copied. The raw context is given to InputPtr
// before probing, so it already has its owner when a failed probe throws. what names the file's
// role in the message, e.g. "Cannot read the sound ...".
InputPtr openInput(const std::string& path, const char* what) {
    AVFormatContext* raw = nullptr;
    int result = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (result < 0)
        fail(std::string("Cannot read the ") + what + " \"" + path + "\": " + ErrorText(result));
    InputPtr input(raw);
    result = avformat_find_stream_info(input.get(), nullptr);
    if (result < 0)
        fail(std::string("Cannot read the ") + what + " \"" + path + "\": " + ErrorText(result));
    return input;
}

// The next packet of the stream, or false at the end of the file.
bool nextPacket(AVFormatContext* input, int stream, AVPacket* packet, const std::string& path) {
    for (;;) {
        // The one packet is reused, so its previous contents are released before each read;
        // packets of other streams are skipped by looping.
        av_packet_unref(packet);
        const int result = av_read_frame(input, packet);
        if (result == AVERROR_EOF) return false;
        if (result < 0) fail("Cannot read \"" + path + "\": " + ErrorText(result));
        if (packet->stream_index == stream) return true;
    }
}

// Packets are ordered by decoding time when known, else by presentation time, else 0, which sorts
// them first.
std::int64_t timeOf(const AVPacket* packet) {
    return packet->dts != AV_NOPTS_VALUE   ? packet->dts
           : packet->pts != AV_NOPTS_VALUE ? packet->pts
                                           : 0;
}

} // namespace

void MergeAudioIntoAvi(const std::string& video, const std::string& sound,
                       const std::string& target) {
    QuietLogging();
    InputPtr videoInput = openInput(video, "video");
    // av_find_best_stream returns a negative error code when the file has no video stream.
    const int videoStream =
        av_find_best_stream(videoInput.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoStream < 0) fail("The file \"" + video + "\" holds no video");
    InputPtr soundInput = openInput(sound, "sound");
    // Only stream 0 of the sound file is considered: a file whose first stream is not audio is
    // refused even if a later one is.
    if (soundInput->nb_streams < 1 ||
        soundInput->streams[0]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
        fail("The file \"" + sound + "\" holds no sound");
    const int soundStream = 0;
    // The video's own scale and rate, which FFmpeg's reader keeps only in lowest terms.
    std::optional<AviVideoHeader> header;
    // When the file cannot be opened this way or has no readable header, header stays empty and
    // the muxer's own header is left in the output.
    if (auto file = OpenRegularFile(video)) header = ReadAviVideoHeader(*file);

    AVStream* videoIn = videoInput->streams[videoStream];
    AVStream* soundIn = soundInput->streams[soundStream];
    AtomicFile file(target);
    {
        AviMuxer muxer(file.stream(), target);
        // The video keeps its source codec tag; the sound is given 0 instead of its own.
        const int videoOut = muxer.AddStream(videoIn->codecpar, videoIn->time_base.num,
                                             videoIn->time_base.den, videoIn->codecpar->codec_tag);
        const int soundOut =
            muxer.AddStream(soundIn->codecpar, soundIn->time_base.num, soundIn->time_base.den, 0);
        muxer.WriteHeader();

        // The two files are read side by side and each packet goes out in time order, so that
        // the muxer interleaves them without holding more than a few.
        PacketPtr videoPacket = AllocatePacket();
        PacketPtr soundPacket = AllocatePacket();
        bool haveVideo = nextPacket(videoInput.get(), videoStream, videoPacket.get(), video);
        bool haveSound = nextPacket(soundInput.get(), soundStream, soundPacket.get(), sound);
        // Runs until both readers are at end of file; once one is exhausted, the rest of the other
        // is written in turn.
        while (haveVideo || haveSound) {
            // av_compare_ts compares across time bases: video dts 3 in 1/25 (0.12 s) against sound
            // dts 4410 in 1/44100 (0.1 s) gives 1, so the sound packet goes first. Equal times go
            // to video.
            const bool takeVideo =
                haveVideo &&
                (!haveSound || av_compare_ts(timeOf(videoPacket.get()), videoIn->time_base,
                                             timeOf(soundPacket.get()), soundIn->time_base) <= 0);
            if (takeVideo) {
                muxer.Write(videoPacket.get(), videoOut, videoIn->time_base.num,
                            videoIn->time_base.den, true);
                haveVideo = nextPacket(videoInput.get(), videoStream, videoPacket.get(), video);
            } else {
                muxer.Write(soundPacket.get(), soundOut, soundIn->time_base.num,
                            soundIn->time_base.den, true);
                haveSound = nextPacket(soundInput.get(), soundStream, soundPacket.get(), sound);
            }
        }
        muxer.WriteTrailer();
    }
    // Runs after the muxer's block has ended so the muxer is finished with the stream; it restores
    // the unreduced scale and rate. A header with a zero scale or rate is not written back.
    if (header && header->Scale && header->Rate) SetAviVideoHeader(file.stream(), *header);
    // Reached only when every step above succeeded.
    file.commit();
}

} // namespace tvx
