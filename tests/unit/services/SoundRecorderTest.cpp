// The sound recorder on a real PulseAudio server of the test's own, whose default input records
// what plays into its sink: tones played by the same sound system come back in the wave file at
// their pitch, in every layout asked for, and every way a recording can fail leaves either no
// file or a complete one.

#include "platform/services/sound/SoundSystem.h"

#include "support/FileSizeLimit.h"
#include "support/PrivateSoundServer.h"
#include "support/ToneWave.h"

#include "core/Error.h"
#include "core/formats/TWave.h"
#include "core/io/LittleEndian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

using namespace tvx;
using namespace tvx::testing;
using namespace std::chrono_literals;

namespace {

constexpr std::size_t HeaderSize = 44;

// A wave file as the recorder left it: its header's fields as they are on disk, and its bytes.
struct RecordedFile {
    std::string bytes;
    TWaveFormat format;
    std::uint32_t riffSize = 0;
    std::uint32_t dataSize = 0;

    explicit RecordedFile(const std::string& content) : bytes(content) {
        if (bytes.size() < HeaderSize) return;
        const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
        riffSize = le::u32(b + 4);
        format = TWaveFormat::read(b + 20);
        dataSize = le::u32(b + 40);
    }
    // The wave's layout: our header, nothing else, the lengths telling the file's size.
    void expectComplete() const {
        ASSERT_GE(bytes.size(), HeaderSize);
        EXPECT_EQ(bytes.substr(0, 16), std::string("RIFF") + bytes.substr(4, 4) + "WAVEfmt ");
        EXPECT_EQ(le::u32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 16), 16u);
        EXPECT_EQ(bytes.substr(36, 4), "data");
        const std::size_t padding = dataSize & 1;
        EXPECT_EQ(bytes.size(), HeaderSize + dataSize + padding);
        EXPECT_EQ(riffSize, bytes.size() - 8);
        EXPECT_EQ(dataSize % std::max<std::uint16_t>(format.blockAlign, 1), 0u);
    }
    // One channel's samples as shares of full scale.
    std::vector<double> channel(int index) const {
        std::vector<double> samples;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data()) + HeaderSize;
        const std::size_t width = format.bitsPerSample / 8;
        for (std::size_t at = index * width; at + width <= dataSize; at += format.blockAlign)
            samples.push_back(width == 1 ? (data[at] - 128) / 128.0
                                         : std::int16_t(le::u16(data + at)) / 32768.0);
        return samples;
    }
};

// The tone in a recording: where the samples are loud, its pitch counted by zero crossings.
struct HeardTone {
    double start = 0, seconds = 0; // of the loud stretch
    double frequency = 0;
    double peak = 0;
};

HeardTone toneIn(const std::vector<double>& samples, std::uint32_t rate) {
    HeardTone tone;
    const auto loud = [](double sample) { return std::abs(sample) > 0.2; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end()) return tone;
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base() - 1;
    tone.start = double(first - samples.begin()) / rate;
    tone.seconds = double(last - first) / rate;
    std::ptrdiff_t firstCrossing = -1, lastCrossing = -1;
    int crossings = 0;
    for (auto at = first + 1; at <= last; ++at) {
        tone.peak = std::max(tone.peak, std::abs(*at));
        if ((*(at - 1) < 0) == (*at < 0)) continue;
        lastCrossing = at - samples.begin();
        if (firstCrossing < 0) firstCrossing = lastCrossing;
        ++crossings;
    }
    if (crossings > 1)
        tone.frequency = (crossings - 1) / 2.0 / (double(lastCrossing - firstCrossing) / rate);
    return tone;
}

std::string message(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

class SoundRecorderTest : public ::testing::Test {
protected:
    PrivateSoundServer server;
    std::unique_ptr<SoundSystem> sound = SoundSystem::open("tvx test");
    SoundRecorder& recorder = sound->recorder();
    const ScratchDir& dir = server.dir();

    void SetUp() override { ASSERT_TRUE(sound->connected()); }

    // Waits until the recording has this much sound in its file.
    void recordFor(std::chrono::milliseconds length, std::uint32_t rate) {
        const auto frames = std::int64_t(rate) * length.count() / 1000;
        ASSERT_TRUE(waitFor([&] { return recorder.framesWritten() >= frames; }))
            << "only " << recorder.framesWritten() << " frames; " << recorder.failure();
    }
};

TEST_F(SoundRecorderTest, TonesComeBackAtTheirPitchInEveryLayout) {
    struct Case {
        int format;
        double frequency;
    };
    const Case cases[] = {
        {9, 440},   // 22050 Hz, 8 bits, mono
        {20, 1000}, // 48000 Hz, 16 bits, stereo
        {1, 300},   // 8000 Hz, 8 bits, mono
        {8, 700},   // 11025 Hz, 16 bits, stereo
        {14, 2500}, // 44100 Hz, 8 bits, stereo
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        const std::string name = "tone" + std::to_string(c.format) + ".wav";
        const std::string path = dir / name;
        const TWaveFormat format = StandardWaveFormat(c.format);
        recorder.start(path, format);
        EXPECT_TRUE(recorder.recording());
        // The server's input starts in its own time (an idle null sink takes up to a second),
        // so the tone waits for the first samples.
        ASSERT_TRUE(waitFor([&] { return recorder.framesWritten() > 0; }));
        std::this_thread::sleep_for(200ms);
        // Played by the same system, beside the recording on its connection.
        sound->player().play(toneWave(TWaveFormat::Pcm, 16, 1, 44100, 1.0, 0.5, c.frequency));
        EXPECT_TRUE(waitFor([&] { return !sound->player().playing(); }));
        std::this_thread::sleep_for(300ms);
        recorder.stop();
        EXPECT_FALSE(recorder.recording());
        EXPECT_EQ(recorder.failure(), "");

        const RecordedFile file(dir.read(name));
        file.expectComplete();
        EXPECT_EQ(file.format, format);
        EXPECT_EQ(recorder.framesWritten(), file.dataSize / format.blockAlign);
        TWave wave;
        wave.LoadFromFile(path);
        EXPECT_EQ(wave.StandardFormat(), c.format);
        EXPECT_EQ(wave.DataSize(), file.dataSize);
        for (int channel = 0; channel < format.channels; ++channel) {
            const HeardTone tone = toneIn(file.channel(channel), format.samplesPerSec);
            EXPECT_NEAR(tone.frequency, c.frequency, c.frequency * 0.01) << "channel " << channel;
            EXPECT_NEAR(tone.peak, 0.5, 0.08) << "channel " << channel;
            // Nothing lost or doubled on the way: the tone lasts its second.
            EXPECT_NEAR(tone.seconds, 1.0, 0.06) << "channel " << channel;
            EXPECT_GT(tone.start, 0.1) << "the recording ran before the tone";
        }
    }
}

TEST_F(SoundRecorderTest, KilledRecorderLeavesAWaveOfAllButItsLastSecond) {
    const std::string path = dir / "killed.wav";
    const TWaveFormat format = StandardWaveFormat(20);
    pid_t child = spawnProgram({TVX_RECORD_UNTIL_KILLED, path, "20"}, {}, dir / "child.out",
                               dir / "child.log");
    ASSERT_GT(child, 0);
    struct stat info {};
    const bool recorded = waitFor([&] {
        return ::stat(path.c_str(), &info) == 0 &&
               std::size_t(info.st_size) >= HeaderSize + format.avgBytesPerSec * 5 / 2;
    });
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(recorded) << dir.read("child.log");

    const RecordedFile file(dir.read("killed.wav"));
    const std::size_t inFile = file.bytes.size() - HeaderSize;
    EXPECT_EQ(file.format, format);
    EXPECT_EQ(file.riffSize, HeaderSize - 8 + file.dataSize) << "the lengths agree";
    EXPECT_EQ(file.dataSize % format.blockAlign, 0u);
    EXPECT_LE(file.dataSize, inFile) << "never more than the file holds";
    // Brought up to date about once a second: at most a second and a little more behind.
    EXPECT_GE(file.dataSize, format.avgBytesPerSec);
    EXPECT_LE(inFile - file.dataSize, format.avgBytesPerSec * 3 / 2);
    TWave wave;
    wave.LoadFromFile(path);
    EXPECT_EQ(wave.DataSize(), file.dataSize);
}

TEST_F(SoundRecorderTest, RefusedWriteEndsTheRecordingWithACompleteFile) {
    const std::string path = dir / "full.wav";
    const TWaveFormat format = StandardWaveFormat(11); // 22050 Hz, 16 bits, mono
    {
        // Room for 25000 frames and half of the next one.
        FileSizeLimit limit(HeaderSize + 50001);
        recorder.start(path, format);
        EXPECT_TRUE(waitFor([&] { return !recorder.recording(); }))
            << "the recording went on past the refused write";
    }
    EXPECT_EQ(recorder.failure(), "Stream write error in file \"" + path + "\". File too large");
    // Complete before any stop: the program may never get to it.
    const RecordedFile ended(dir.read("full.wav"));
    ended.expectComplete();
    EXPECT_EQ(ended.dataSize, 50000u);
    recorder.stop();
    EXPECT_EQ(RecordedFile(dir.read("full.wav")).bytes, ended.bytes);
    EXPECT_EQ(recorder.framesWritten(), 25000);
    EXPECT_EQ(recorder.failure(), "Stream write error in file \"" + path + "\". File too large");

    // The next recording starts afresh.
    recorder.start(dir / "next.wav", format);
    EXPECT_EQ(recorder.failure(), "");
    recordFor(200ms, format.samplesPerSec);
    recorder.stop();
    RecordedFile(dir.read("next.wav")).expectComplete();
}

TEST_F(SoundRecorderTest, ServerGoingAwayEndsTheRecordingWithACompleteFile) {
    const std::string path = dir / "lost.wav";
    const TWaveFormat format = StandardWaveFormat(12);
    recorder.start(path, format);
    recordFor(1500ms, format.samplesPerSec);
    server.stop();
    EXPECT_TRUE(waitFor([&] { return !recorder.recording(); }));
    EXPECT_EQ(recorder.failure().rfind("Lost the connection to the sound server: ", 0), 0u)
        << recorder.failure();
    const RecordedFile file(dir.read("lost.wav"));
    file.expectComplete();
    EXPECT_GE(file.dataSize, format.avgBytesPerSec * 3 / 2);
    recorder.stop();
    EXPECT_EQ(recorder.framesWritten(), file.dataSize / format.blockAlign);
    EXPECT_EQ(message([&] {
                  recorder.start(dir / "later.wav", format);
              }).rfind("Lost the connection to the sound server: ", 0),
              0u);
    EXPECT_FALSE(dir.exists("later.wav"));
}

TEST_F(SoundRecorderTest, ServerThatHangsIsGivenUpWithoutAFile) {
    const TWaveFormat format = StandardWaveFormat(20);
    server.freeze();
    EXPECT_EQ(message([&] { recorder.start(dir / "hung.wav", format); }),
              "The sound server did not answer within 3000 ms.");
    server.thaw();
    EXPECT_FALSE(dir.exists("hung.wav"));
    EXPECT_FALSE(recorder.recording());
    // The server back, recording works again.
    recorder.start(dir / "after.wav", format);
    recordFor(200ms, format.samplesPerSec);
    recorder.stop();
    RecordedFile(dir.read("after.wav")).expectComplete();
}

TEST_F(SoundRecorderTest, ExistingFileIsNeverReplaced) {
    dir.write("taken.wav", "keep");
    EXPECT_EQ(message([&] { recorder.start(dir / "taken.wav", StandardWaveFormat(20)); }),
              "Cannot create file \"" + dir / "taken.wav" + "\". File exists");
    EXPECT_EQ(dir.read("taken.wav"), "keep");
    EXPECT_FALSE(recorder.recording());
}

TEST_F(SoundRecorderTest, OnlyTheStandardFormatsAreRecorded) {
    const auto layout = [](std::uint16_t tag, std::uint16_t bits, std::uint16_t channels,
                           std::uint32_t rate) {
        TWaveFormat format;
        format.formatTag = tag;
        format.bitsPerSample = bits;
        format.channels = channels;
        format.samplesPerSec = rate;
        format.blockAlign = std::uint16_t(channels * bits / 8);
        format.avgBytesPerSec = rate * format.blockAlign;
        return format;
    };
    TWaveFormat badAlignment = StandardWaveFormat(20);
    badAlignment.blockAlign = 2;
    const TWaveFormat formats[] = {
        layout(TWaveFormat::Pcm, 24, 1, 48000), // no such width in the table
        layout(IeeeFloatTag, 32, 2, 44100),     // floats
        layout(TWaveFormat::Pcm, 16, 3, 44100), // three channels
        layout(TWaveFormat::Pcm, 16, 1, 32000), // no such rate in the table
        badAlignment,                           // a header that contradicts itself
        TWaveFormat{},                          // nothing at all
    };
    for (const auto& format : formats) {
        EXPECT_EQ(message([&] { recorder.start(dir / "refused.wav", format); }),
                  "Cannot record sound in this format (" + WaveFormatText(format) + ").");
        EXPECT_FALSE(dir.exists("refused.wav"));
        EXPECT_FALSE(recorder.recording());
    }
}

TEST_F(SoundRecorderTest, SoundLastsFromTheStartToTheStop) {
    // The test's server is fresh, so its input wakes from idle and sends its first samples late:
    // the file must still last as long as the recording, or it drifts from its video.
    const TWaveFormat format = StandardWaveFormat(9);
    const auto beforeStart = std::chrono::steady_clock::now();
    recorder.start(dir / "timed.wav", format);
    const auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(2500ms);
    const auto beforeStop = std::chrono::steady_clock::now();
    recorder.stop();
    const auto stopped = std::chrono::steady_clock::now();
    EXPECT_EQ(recorder.failure(), "");
    const RecordedFile file(dir.read("timed.wav"));
    file.expectComplete();
    const double seconds = double(file.dataSize) / format.avgBytesPerSec;
    const auto span = [](auto from, auto to) {
        return std::chrono::duration<double>(to - from).count();
    };
    EXPECT_GE(seconds, span(started, beforeStop) - 0.02);
    EXPECT_LE(seconds, span(beforeStart, stopped) + 0.02);
}

TEST_F(SoundRecorderTest, StopWithoutStartAndSecondStartAreHarmless) {
    recorder.stop();
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(recorder.framesWritten(), 0);
    EXPECT_EQ(recorder.failure(), "");

    const TWaveFormat format = StandardWaveFormat(4);
    recorder.start(dir / "first.wav", format);
    EXPECT_EQ(message([&] { recorder.start(dir / "second.wav", format); }),
              "A sound recording is running already.");
    EXPECT_FALSE(dir.exists("second.wav"));
    EXPECT_TRUE(recorder.recording()) << "the running recording goes on";
    recordFor(300ms, format.samplesPerSec);
    recorder.stop();
    const auto frames = recorder.framesWritten();
    const RecordedFile file(dir.read("first.wav"));
    file.expectComplete();
    EXPECT_EQ(frames, file.dataSize / format.blockAlign);
    recorder.stop();
    EXPECT_EQ(recorder.framesWritten(), frames);
    EXPECT_EQ(dir.read("first.wav"), file.bytes);
}

TEST(SoundRecorder, NoServerGivesTheReasonAndNoFile) {
    ScratchDir dir;
    ScopedEnv server("PULSE_SERVER", ("unix:" + dir / "nothing-here").c_str());
    const auto sound = SoundSystem::open("tvx test");
    const std::string error =
        message([&] { sound->recorder().start(dir / "sound.wav", StandardWaveFormat(20)); });
    EXPECT_EQ(error.rfind("No sound server: ", 0), 0u) << error;
    EXPECT_FALSE(dir.exists("sound.wav"));
    EXPECT_FALSE(sound->recorder().recording());
    sound->recorder().stop(); // harmless
}

TEST(SoundRecorder, NoInputGivesTheReasonAndNoFile) {
    PrivateSoundServer server(PrivateSoundServer::Devices::None);
    const auto sound = SoundSystem::open("tvx test");
    ASSERT_TRUE(sound->connected());
    const std::string path = server.dir() / "sound.wav";
    const std::string error =
        message([&] { sound->recorder().start(path, StandardWaveFormat(20)); });
    EXPECT_EQ(error.rfind("No sound input to record from: ", 0), 0u) << error;
    EXPECT_FALSE(server.dir().exists("sound.wav"));
    EXPECT_FALSE(sound->recorder().recording());
}

} // namespace
