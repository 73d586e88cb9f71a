// The recorder on a private X display whose pictures change at known moments, driven by a clock
// of the test's own: which picture each frame of the written file shows, the frames that timer
// ticks missed, the stop, the file names, the memory limit and the flushes that keep a cut-off
// file readable.

#include "capture/Recorder.h"

#include "support/PrivateDisplay.h"
#include "support/ScratchDir.h"
#include "support/TestScreen.h"

#include "core/Error.h"
#include "core/formats/TBOA.h"
#include "core/image/ScaleImage.h"
#include "core/io/FileStream.h"
#include "core/io/MemoryStream.h"
#include "platform/services/sound/NullSoundRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <zlib.h>

using namespace tvx;
using tvx::test::cut;
using tvx::test::pattern;
using tvx::test::TestScreen;
using tvx::testing::ScratchDir;
using namespace std::chrono_literals;

namespace {

// What a file holds. A last frame equal to the one before it (a lone marker byte) is in the
// file, but the reader never delivers it; `count` counts it (CountFrames).
struct Decoded {
    std::uint16_t width = 0, height = 0;
    std::int32_t interval = 0;
    std::string title;
    std::vector<Bitmap> frames;
    std::int32_t count = 0;
};

Decoded decode(Stream& stream) {
    TBOA boa;
    boa.SetStream(&stream);
    boa.OpenRead();
    Decoded d{boa.Width(), boa.Height(), boa.Interval(), boa.Title(), {}, 0};
    while (boa.ReadFrame() >= 0)
        d.frames.push_back(boa.Bitmap());
    boa.CloseRead();
    stream.setPosition(0);
    boa.OpenRead();
    d.count = boa.CountFrames();
    return d;
}

Decoded decodeFile(const std::string& path) {
    FileStream file(path, FileStream::Mode::OpenRead);
    return decode(file);
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whether the bytes are one whole zlib stream, ending with its checksum: a finished file.
bool zlibStreamComplete(const std::string& bytes) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = uInt(bytes.size());
    std::vector<unsigned char> out(1 << 16);
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = out.data();
        zs.avail_out = uInt(out.size());
        rc = inflate(&zs, Z_NO_FLUSH);
    }
    const bool complete = rc == Z_STREAM_END && zs.avail_in == 0;
    inflateEnd(&zs);
    return complete;
}

// A 640 x 480 screen; the recorded rectangle shows a new picture whenever the test asks.
class RecorderTest : public ::testing::Test {
protected:
    // Puts picture number `seed` into the rectangle, on top of the ones before.
    Bitmap showPicture(unsigned seed) {
        Bitmap picture = pattern(int(where.width()), int(where.height()), seed);
        screen.show(where, picture);
        return picture;
    }
    // The clock reads start + ms.
    void at(int ms) { now = start + std::chrono::milliseconds(ms); }

    RecordingJob job(EncodeMode mode) const {
        RecordingJob j;
        j.target.type = CaptureType::Rectangle;
        j.target.CaptureRect = where;
        j.intervalMs = 100;
        j.encode = mode;
        j.place.base = dir / "video";
        return j;
    }

    PrivateDisplay display{"640x480x24"};
    TestScreen screen;
    ScratchDir dir;
    CaptureEngine engine;
    const Rect where{100, 50, 203, 151}; // 103 x 101: odd sizes show rounding faults
    const Recorder::Clock::time_point start = Recorder::Clock::now();
    Recorder::Clock::time_point now = start;
    Recorder recorder{engine, nullptr, [this] { return now; }};
};

struct ScaleCase {
    const char* name;
    EncodeMode mode;
    TFraction scale;
    Smoothing smoothing;
    Size size;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class RecorderFrames : public RecorderTest, public ::testing::WithParamInterface<ScaleCase> {};

// Frame k shows the screen at k x 100 ms, or at the tick that comes for it within the interval.
// Ticks for frames 1, 2, 3 and then only at 600 (two merged away): frames 4 and 5 repeat frame 3,
// and the file keeps its nominal interval.
TEST_P(RecorderFrames, EachFrameShowsTheScreenAtItsTime) {
    const ScaleCase& c = GetParam();
    RecordingJob j = job(c.mode);
    j.CaptureScale = c.scale;
    j.smoothing = c.smoothing;
    const Bitmap a = showPicture(1);
    recorder.start(j);
    EXPECT_EQ(recorder.videoSize(), c.size);
    std::vector<Bitmap> expected;
    const auto scaled = [&](Bitmap picture) {
        ScaleImage(picture, c.scale, c.smoothing);
        return picture;
    };
    at(90), recorder.tick(false); // before frame 1: nothing
    at(100), recorder.tick(false), expected.push_back(scaled(a));
    at(280), recorder.tick(false), expected.push_back(scaled(a)); // late, but still frame 2
    at(290), recorder.tick(false);                                // frame 3 is not due yet
    EXPECT_EQ(recorder.framesCaptured(), 2);
    const Bitmap b = showPicture(2);
    at(310), recorder.tick(false), expected.push_back(scaled(b));
    const Bitmap cPicture = showPicture(3);
    at(600), recorder.tick(false);
    expected.push_back(scaled(b));
    expected.push_back(scaled(b));
    expected.push_back(scaled(cPicture));
    EXPECT_EQ(recorder.framesCaptured(), 6);
    EXPECT_EQ(recorder.framesGrabbed(), 4);
    at(640), recorder.stop();
    ASSERT_TRUE(recorder.waitEncodingDone(10s));
    EXPECT_FALSE(recorder.encodingError());
    EXPECT_EQ(recorder.framesEncoded(), 6);
    recorder.release();
    EXPECT_EQ(recorder.state(), Recorder::State::Idle);

    const Decoded d = decodeFile(dir / "video.boa");
    EXPECT_EQ(d.width, c.size.width);
    EXPECT_EQ(d.height, c.size.height);
    EXPECT_EQ(d.interval, 100);
    EXPECT_EQ(d.title, "Captured by Tarvex3");
    ASSERT_EQ(d.frames.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(d.frames[i] == expected[i]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    , RecorderFrames,
    ::testing::Values(
        ScaleCase{"EncodedAfterTheStop", EncodeMode::After, {1, 1}, Smoothing::On, {103, 101}},
        ScaleCase{"EncodedWhileRecording", EncodeMode::During, {1, 1}, Smoothing::On, {103, 101}},
        // Averaging drops the odd column and row; dropping pixels rounds half to even.
        ScaleCase{"HalfSmoothed", EncodeMode::After, {1, 2}, Smoothing::On, {51, 50}},
        ScaleCase{"HalfNotSmoothed", EncodeMode::During, {1, 2}, Smoothing::Off, {52, 50}},
        ScaleCase{"Doubled", EncodeMode::After, {2, 1}, Smoothing::On, {206, 202}}),
    [](const auto& info) { return std::string(info.param.name); });

// The video lasts as long as the recording: a stop long after the last tick repeats the last
// frame up to the stop (the whole intervals elapsed).
TEST_F(RecorderTest, TheStopFillsTheVideoUpToItsMoment) {
    const Bitmap a = showPicture(4);
    recorder.start(job(EncodeMode::During));
    at(100), recorder.tick(false);
    at(1099), recorder.stop();
    ASSERT_TRUE(recorder.waitEncodingDone(10s));
    const Decoded d = decodeFile(dir / "video.boa");
    EXPECT_EQ(d.count, 10);
    ASSERT_EQ(d.frames.size(), 9u); // the last one repeats, unseen
    for (const Bitmap& frame : d.frames)
        EXPECT_TRUE(frame == a);
}

// Stopped before the first frame, in either mode: a complete file with its header and no frame.
TEST_F(RecorderTest, ARecordingWithoutFramesIsACompleteFile) {
    for (EncodeMode mode : {EncodeMode::After, EncodeMode::During}) {
        RecordingJob j = job(mode);
        j.place.base = dir / (mode == EncodeMode::After ? "after" : "during");
        recorder.start(j);
        at(90), recorder.stop();
        ASSERT_TRUE(recorder.waitEncodingDone(10s));
        recorder.release();
        const std::string file = j.place.base + ".boa";
        const Decoded d = decodeFile(file);
        EXPECT_EQ(d.title, "Captured by Tarvex3");
        EXPECT_TRUE(d.frames.empty());
        EXPECT_TRUE(zlibStreamComplete(contentOf(file)));
        at(0);
    }
}

// A new recording cannot start while the last one is still recorded or written, and a refused
// start leaves no file.
TEST_F(RecorderTest, OneRecordingAtATime) {
    recorder.start(job(EncodeMode::After));
    RecordingJob second = job(EncodeMode::After);
    second.place.base = dir / "second";
    EXPECT_THROW(recorder.start(second), Error);
    at(100), recorder.tick(false);
    recorder.stop();
    // Whether or not the writing is over yet, the recording is not released.
    EXPECT_THROW(recorder.start(second), Error);
    ASSERT_TRUE(recorder.waitEncodingDone(10s));
    recorder.release();
    EXPECT_FALSE(dir.exists("second.boa"));
    // The name is taken now: the next start is refused and leaves the file alone.
    const std::string before = contentOf(dir / "video.boa");
    EXPECT_THROW(recorder.start(job(EncodeMode::After)), Error);
    EXPECT_EQ(contentOf(dir / "video.boa"), before);
    EXPECT_EQ(recorder.state(), Recorder::State::Idle);
}

// Without a sound input the video is recorded alone, under the name it would share with the
// sound; when the name is taken in either directory, both files take the next one.
TEST_F(RecorderTest, VideoAndSoundShareTheDateName) {
    // What records where no sound server answers: every start is refused with the reason.
    NullSoundRecorder sound("No sound input");
    Recorder withSound(engine, &sound, [this] { return now; });
    ScratchDir videos, sounds;
    RecordingJob j = job(EncodeMode::After);
    j.place = {videos.path(), sounds.path(), "2007-05-14,13-45-09", ""};
    j.sound = true;
    j.soundFormat = StandardWaveFormat(20);
    sounds.write("2007-05-14,13-45-09.wav", "an older sound");

    withSound.start(j);
    EXPECT_EQ(withSound.videoFile(), videos / "2007-05-14,13-45-09 (2).boa");
    EXPECT_EQ(withSound.audioFile(), sounds / "2007-05-14,13-45-09 (2).wav");
    EXPECT_FALSE(withSound.soundRecorded());
    EXPECT_EQ(withSound.soundError(), "No sound input");
    at(100), withSound.tick(false);
    at(200), withSound.stop();
    ASSERT_TRUE(withSound.waitEncodingDone(10s));
    withSound.release();
    EXPECT_EQ(decodeFile(withSound.videoFile()).count, 2);
    // No empty sound file is left for the name.
    EXPECT_FALSE(sounds.exists("2007-05-14,13-45-09 (2).wav"));
    EXPECT_EQ(sounds.read("2007-05-14,13-45-09.wav"), "an older sound");

    // With no sound recorder at all, the same.
    j.place.dateName = "2007-05-14,13-45-10";
    recorder.start(j);
    EXPECT_FALSE(recorder.soundRecorded());
    EXPECT_EQ(recorder.audioFile(), sounds / "2007-05-14,13-45-10.wav");
    recorder.stop();
    ASSERT_TRUE(recorder.waitEncodingDone(10s));
    EXPECT_FALSE(sounds.exists("2007-05-14,13-45-10.wav"));
}

// The around-mouse area follows the cursor from frame to frame.
TEST_F(RecorderTest, TheAroundMouseAreaFollowsTheCursor) {
    const Rect whole{0, 0, 640, 480};
    const Bitmap desktop = pattern(640, 480, 9);
    const xcb_window_t window = screen.show(whole, desktop);
    RecordingJob j = job(EncodeMode::During);
    j.target.type = CaptureType::AroundMouse;
    j.target.CaptureSize = {40, 30};
    const xcb_cursor_t cursor = screen.frameCursor({0, 0});
    screen.pointAt(window, cursor, {100, 100});
    recorder.start(j);
    at(100), recorder.tick(false);
    screen.pointAt(window, cursor, {300, 250});
    at(200), recorder.tick(false);
    recorder.stop();
    ASSERT_TRUE(recorder.waitEncodingDone(10s));
    const Decoded d = decodeFile(dir / "video.boa");
    ASSERT_EQ(d.frames.size(), 2u);
    EXPECT_TRUE(d.frames[0] == cut(desktop, {80, 85, 120, 115}));
    EXPECT_TRUE(d.frames[1] == cut(desktop, {280, 235, 320, 265}));
}

// Beyond the memory limit no picture is grabbed: the frames repeat until the encoder catches
// up, and the time stays right.
TEST_F(RecorderTest, BeyondTheMemoryLimitFramesRepeat) {
    RecordingJob j = job(EncodeMode::After);
    j.limits.earlyBytes = std::size_t(1) << 40; // never early: the queue only grows
    j.limits.maxBytes = 100;
    const Bitmap a = showPicture(5);
    recorder.start(j);
    at(100), recorder.tick(false);
    showPicture(6);
    for (int k = 2; k <= 5; ++k)
        at(100 * k), recorder.tick(false);
    EXPECT_EQ(recorder.framesCaptured(), 5);
    EXPECT_EQ(recorder.framesGrabbed(), 1);
    recorder.stop();
    ASSERT_TRUE(recorder.waitEncodingDone(10s));
    const Decoded d = decodeFile(dir / "video.boa");
    EXPECT_EQ(d.count, 5);
    ASSERT_EQ(d.frames.size(), 4u);
    for (const Bitmap& frame : d.frames)
        EXPECT_TRUE(frame == a);
}

// Encoding after the stop starts early once the queued frames pass the budget.
TEST_F(RecorderTest, EncodingAfterTheStopStartsEarlyPastTheBudget) {
    RecordingJob j = job(EncodeMode::After);
    j.limits.earlyBytes = 1000; // less than one changed picture
    recorder.start(j);
    showPicture(7);
    at(100), recorder.tick(false);
    for (int i = 0; i < 500 && recorder.framesEncoded() < 1; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(recorder.framesEncoded(), 1);
    // An unchanged frame costs nothing: it waits for the stop.
    at(200), recorder.tick(false);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(recorder.framesEncoded(), 1);
    EXPECT_EQ(recorder.state(), Recorder::State::Recording);
    recorder.stop();
    ASSERT_TRUE(recorder.waitEncodingDone(10s));
    EXPECT_EQ(recorder.framesEncoded(), 2);
}

// Written frames reach the file at each flush: a copy taken while the recording still runs
// (as a crash would leave it) decodes up to the last flush.
TEST_F(RecorderTest, ACutOffFileDecodesUpToTheLastFlush) {
    RecordingJob j = job(EncodeMode::During);
    j.limits.flushEvery = 0ms; // after every frame
    std::vector<Bitmap> shown;
    recorder.start(j);
    for (int k = 1; k <= 4; ++k) {
        shown.push_back(showPicture(10 + unsigned(k)));
        at(100 * k), recorder.tick(false);
    }
    for (int i = 0; i < 500 && recorder.framesEncoded() < 4; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(recorder.framesEncoded(), 4);
    const std::string bytes = contentOf(dir / "video.boa");
    MemoryStream copy;
    copy.writeBuffer(bytes.data(), bytes.size());
    copy.setPosition(0);
    const Decoded d = decode(copy);
    ASSERT_EQ(d.frames.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(d.frames[i] == shown[i]) << "frame " << i;
    recorder.abandon();
    // Abandoned: the file is closed with what was written.
    EXPECT_EQ(decodeFile(dir / "video.boa").frames.size(), 4u);
}

// A target that cannot be recorded is refused before any file is made.
TEST_F(RecorderTest, RefusesTargetsWithoutFiles) {
    RecordingJob tooSmall = job(EncodeMode::After);
    tooSmall.CaptureScale = {1, 10};
    tooSmall.target.CaptureRect = {0, 0, 9, 100};
    EXPECT_THROW(recorder.start(tooSmall), AreaTooSmallError);
    RecordingJob noWindow = job(EncodeMode::After);
    noWindow.target.type = CaptureType::Control;
    noWindow.target.CapturePoint = {-5, -5};
    EXPECT_THROW(recorder.start(noWindow), EmptyAreaError);
    EXPECT_FALSE(dir.exists("video.boa"));
}

} // namespace
