/*
 * Implements `tvx record`: the options become a RecordingJob, the output place is resolved, and
 * the main thread then drives a Recorder frame by frame. StopSignals blocks SIGINT and SIGTERM
 * before the capture engine, the sound system or the recorder can start threads, and its waitUntil
 * is both the pause until the next frame and the check for a stop. After recorder.stop the main
 * thread polls waitEncodingDone every 50 ms, so that a second signal can abandon the frames still
 * waiting. Any exception abandons the recorder before it propagates.
 */
#include "Args.h"
#include "CaptureArgs.h"
#include "Command.h"

#include "capture/Recorder.h"
#include "core/Error.h"
#include "core/settings/DateFileName.h"
#include "core/settings/EnsureDirectory.h"
#include "core/settings/TarvexSettings.h"
#include "core/settings/UserDirectories.h"
#include "core/text/TerminalText.h"
#include "platform/services/sound/SoundSystem.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <iostream>

namespace tvx::cli {

namespace {

using Clock = Recorder::Clock;

// The video and audio directories as the capture program resolves them at start.
void recordingDirectories(RecordingPlace& place) {
    // Settings are read exactly as at a start of the capture program, so the same directories
    // result.
    const auto store = SettingsStore::open();
    const std::string programDirectory = ProgramDirectory();
    const TarvexSettings settings =
        TarvexSettings::StartUpRead(*store, programDirectory, FindTempDir(programDirectory));
    // The || stops at the first failure, so the audio directory is not tried when the video one
    // cannot be made.
    if (!EnsureDirectory(settings.AutoSave.VideoPath) ||
        !EnsureDirectory(settings.AutoSave.AudioPath))
        throw Error(std::string(AutoSaveDirsFailedMessage));
    place.videoDirectory = settings.AutoSave.VideoPath;
    place.audioDirectory = settings.AutoSave.AudioPath;
}

// SIGINT and SIGTERM are taken as requests to stop: blocked for the whole process (threads
// started later inherit that) and waited for with sigtimedwait, which is also the sleep between
// frames. Returns whether one arrived before `until`.
class StopSignals {
public:
    StopSignals() {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGINT);
        sigaddset(&m_set, SIGTERM);
        // The old mask is kept in m_previous for the destructor to restore.
        pthread_sigmask(SIG_BLOCK, &m_set, &m_previous);
    }
    ~StopSignals() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool waitUntil(Clock::time_point until) {
        for (;;) {
            // When the frame is already overdue, left is not positive and wait stays zero, so
            // sigtimedwait only takes a signal that is already pending.
            const auto left = until - Clock::now();
            timespec wait{0, 0};
            if (left.count() > 0) {
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
                // For 1.25 s left: 1250000000 ns gives tv_sec 1 and tv_nsec 250000000.
                wait.tv_sec = time_t(ns / 1000000000);
                wait.tv_nsec = long(ns % 1000000000);
            }
            // Returns the signal's number, or -1 on timeout or interruption; with a null info
            // pointer nothing more is reported.
            const int signal = sigtimedwait(&m_set, nullptr, &wait);
            if (signal == SIGINT || signal == SIGTERM) return true;
            // A timeout returns false only once the time has really come; otherwise the remaining
            // time is computed again.
            if (Clock::now() >= until) return false;
            // EINTR from another signal: wait on.
        }
    }

private:
    sigset_t m_set;
    sigset_t m_previous;
};

int runRecord(const std::vector<std::string>& args) {
    Args parsed(args,
                {"--target", "--scale", "--smooth", "--interval", "--seconds", "--sound",
                 "--format", "--encode", "-o", "--output"},
                {"--cursor", "--stats"});
    if (!parsed.positionals().empty())
        throw UsageError{"Unexpected argument " + parsed.positionals()[0]};
    RecordingJob job;
    job.target = parseTarget(parsed.value("--target").value_or("desktop"));
    job.CaptureScale = parseScale(parsed.value("--scale").value_or("1"));
    job.smoothing = parseSmoothing(parsed.value("--smooth").value_or("on"));
    job.drawCursor = parsed.has("--cursor");
    // The interval is limited to VideoTimerRange, the same range the capture program uses.
    job.intervalMs =
        std::uint32_t(parseInteger(parsed.value("--interval").value_or("100"), VideoTimerRange.low,
                                   VideoTimerRange.high, "--interval"));
    const auto seconds = parsed.value("--seconds");
    // Zero stands for no time limit; a given value must lie between 1 and 86400 seconds.
    const long limit = seconds ? parseInteger(*seconds, 1, 86400, "--seconds") : 0;
    const std::string sound = parsed.value("--sound").value_or("on");
    if (sound != "on" && sound != "off") throw UsageError{"--sound is on or off"};
    job.sound = sound == "on";
    job.soundFormat = StandardWaveFormat(int(
        parseInteger(parsed.value("--format").value_or("20"), 1, StandardFormatCount, "--format")));
    const std::string encode = parsed.value("--encode").value_or("after");
    if (encode != "during" && encode != "after") throw UsageError{"--encode is during or after"};
    job.encode = encode == "during" ? EncodeMode::During : EncodeMode::After;
    // When both are given, -o wins over --output.
    const auto output = parsed.value("-o") ? parsed.value("-o") : parsed.value("--output");
    // With an output base the settings store is not read at all.
    if (output)
        job.place.base = *output;
    else
        recordingDirectories(job.place);

    // Before any thread starts, so that none of them takes the signals.
    StopSignals signals;
    // Constructed after StopSignals, so that any thread it starts inherits the blocked mask.
    CaptureEngine engine;
    // Connected only when sound is wanted, so a video alone never waits for a sound server.
    const std::unique_ptr<SoundSystem> soundSystem =
        job.sound ? SoundSystem::open("tvx record") : nullptr;
    // A null sound recorder tells the Recorder to record video alone.
    Recorder recorder(engine, soundSystem ? &soundSystem->recorder() : nullptr);
    // The date name is taken just before start, only when there is no output base.
    if (!output) job.place.dateName = DateFileName();
    recorder.start(job);
    // Failing to record sound does not stop the recording; the reason goes to standard error.
    if (job.sound && !recorder.soundRecorded())
        std::cerr << TerminalMessage("Recording without sound: " + recorder.soundError()) << "\n";

    // Without a limit, end is the largest time point, so the min below always picks the next frame
    // time.
    const Clock::time_point end =
        limit > 0 ? recorder.startTime() + std::chrono::seconds(limit) : Clock::time_point::max();
    try {
        // The frame due at the end is still grabbed.
        for (;;) {
            // A signal breaks out before the pending frame is grabbed.
            if (signals.waitUntil(std::min(recorder.nextFrameTime(), end))) break;
            recorder.tick(false);
            // Checked after tick, so the frame due exactly at end is still grabbed.
            if (Clock::now() >= end) break;
        }
        recorder.stop();
        // Interrupted once more while the rest is written: the file keeps what is written.
        while (!recorder.waitEncodingDone(std::chrono::milliseconds(0))) {
            if (signals.waitUntil(Clock::now() + std::chrono::milliseconds(50))) {
                recorder.abandon();
                std::cerr << "Stopped before every frame was written\n";
                std::cout << TerminalText(recorder.videoFile()) << "\n";
                // 130 is the shell convention for a stop by SIGINT (128 + 2); the video path is
                // still printed because the file keeps what was written.
                return 130;
            }
        }
    } catch (...) {
        // Abandoned so that no recorder thread is left running while the exception leaves
        // runRecord.
        recorder.abandon();
        throw;
    }
    if (parsed.has("--stats"))
        std::cerr << "Frames written: " << recorder.framesEncoded() << "\n"
                  << "Frames grabbed: " << recorder.framesGrabbed() << "\n"
                  << "Largest queue: " << recorder.largestQueue() << "\n";
    // The error is taken before release, and the paths are printed before it is thrown, so a
    // failed encoding still names its files and exits with status 1.
    const auto error = recorder.encodingError();
    recorder.release();
    std::cout << TerminalText(recorder.videoFile()) << "\n";
    if (recorder.soundRecorded()) std::cout << TerminalText(recorder.audioFile()) << "\n";
    if (error) throw Error(*error);
    return 0;
}

const Command::Registrar registrar{{
    "record",
    "record a video of the screen, with its sound",
    "Usage: tvx record [--target desktop | rect:L,T,R,B | control:X,Y | mouse:WxH]\n"
    "                  [--scale 1/N | N] [--smooth on|off] [--cursor] [--interval MS]\n"
    "                  [--seconds N] [--sound on|off] [--format 1-20] [--encode during|after]\n"
    "                  [--stats] [-o BASE]\n\n"
    "Records the target as the capture program does, one frame every MS milliseconds (10 to\n"
    "10000, default 100), until N seconds have passed or SIGINT or SIGTERM arrives; then writes\n"
    "the frames still waiting and prints the paths of the files. The targets and --scale,\n"
    "--smooth and --cursor are those of tvx shot, except that desktop means every monitor.\n"
    "Frame k shows the screen at k x MS after the start: frames whose time passes without a grab\n"
    "repeat the one before, so the video lasts as long as the recording and its sound.\n"
    "--encode during writes the frames while recording; after (the default) writes them after\n"
    "the stop, starting early when the waiting frames would take too much memory. Written\n"
    "frames reach the file about once a second, so a recording cut off decodes up to there;\n"
    "`tvx repair` completes such a file.\n"
    "--sound on (the default) records the default sound input beside the video in the PCM\n"
    "format numbered 1 to 20 (default 20: 48 kHz, 16 bit, stereo); without sound the video is\n"
    "recorded alone. The files are BASE.boa and BASE.wav, which must not exist yet; without -o\n"
    "they go to the capture program's video and audio directories under one date name, for\n"
    "example 2007-05-14,13-45-09.boa and 2007-05-14,13-45-09.wav.\n"
    "--stats prints on standard error the frames written, the frames actually grabbed and the\n"
    "most frames that waited for the encoder at once.\n",
    runRecord,
}};

} // namespace

} // namespace tvx::cli
