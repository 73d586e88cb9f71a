/*
 * Tests the lesson loader by writing small lesson files into a scratch directory and loading them
 * back with TutorialLesson. Three helpers build the inputs: boaOf encodes an animation into memory
 * with TBOA, track packs mouse points into bytes, and writeLesson joins a screen stream, a fixed
 * mouse animation and a track into one file with TutorialFile::Write. The tests then check the
 * sizes and interval read at load, stepping and rewinding of the animation and the track, and that
 * every file that cannot play throws "Invalid file.".
 */
#include "orbview/TutorialLesson.h"

#include "support/ScratchDir.h"

#include "core/Error.h"
#include "core/io/FileStream.h"
#include "core/io/MemoryStream.h"

#include <gtest/gtest.h>

using namespace tvx;
using tvx::testing::ScratchDir;

namespace {

// Frame f sets one more pixel on row 0, at column f % w, to 0x102030 + f. The picture is reused,
// so the pixels build up: frame 0 sets (0, 0) to 0x102030 and frame 1 adds (1, 0) = 0x102031. The
// tests tell frames apart by these pixels.
std::vector<std::uint8_t> boaOf(std::uint16_t w, std::uint16_t h, std::int32_t interval,
                                int frames) {
    MemoryStream stream;
    TBOA boa;
    boa.SetWidth(w);
    boa.SetHeight(h);
    boa.SetInterval(interval);
    boa.SetStream(&stream);
    // Width, height, interval and stream are all set before OpenWrite.
    boa.OpenWrite();
    Bitmap picture(w, h);
    for (int f = 0; f < frames; ++f) {
        picture.setRgb(f % w, 0, 0x102030u + std::uint32_t(f));
        boa.WriteFrame(picture);
    }
    boa.CloseWrite();
    return stream.bytes();
}

std::string writeLesson(const ScratchDir& dir, std::vector<std::uint8_t> screenBytes,
                        std::vector<std::uint8_t> trackBytes, std::uint8_t scale = 2) {
    // The mouse animation is always 8 x 6 with interval 50, so the half mouse width of 4 and the
    // draw interval of 50 expected below match it, not the screen's 120.
    MemoryStream screen(std::move(screenBytes)), mouse(boaOf(8, 6, 50, 5)),
        track(std::move(trackBytes));
    TutorialContent content;
    content.scale = scale;
    content.description = "Click.";
    // The streams are locals handed over by address; they live until Write has returned.
    content.screen = &screen;
    content.mouse = &mouse;
    content.track = &track;
    const std::string path = dir.path() + "lesson.mtv";
    FileStream out(path, FileStream::Mode::Create);
    TutorialFile::Write(out, content);
    return path;
}

// Each coordinate becomes two bytes, low byte first: 300 is written as 0x2C, 0x01.
std::vector<std::uint8_t> track(std::initializer_list<std::pair<int, int>> points) {
    std::vector<std::uint8_t> bytes;
    for (const auto& [x, y] : points)
        for (const int v : {x, y}) {
            bytes.push_back(std::uint8_t(v));
            bytes.push_back(std::uint8_t(v >> 8));
        }
    return bytes;
}

TEST(TutorialLesson, LoadsSizesIntervalsAndTheFirstFrames) {
    ScratchDir dir;
    TutorialLesson lesson(writeLesson(dir, boaOf(40, 30, 120, 3), track({{1, 2}})));
    const LessonSizes sizes = lesson.sizes();
    EXPECT_EQ(sizes.scale, 2);
    EXPECT_EQ(sizes.screen, (Size{40, 30}));
    // The 40-pixel screen at scale 2 gives a view 80 wide.
    EXPECT_EQ(sizes.viewWidth(), 80);
    EXPECT_EQ(sizes.halfMouseWidth(), 4);
    EXPECT_EQ(lesson.drawInterval(), 50);
    EXPECT_EQ(lesson.description(), "Click.");
    EXPECT_FALSE(lesson.hasSound());
    EXPECT_EQ(lesson.screenPicture().rgb(0, 0), 0x102030u);
}

TEST(TutorialLesson, TrackThatRunsOutKeepsItsLastPlaceUntilRewound) {
    ScratchDir dir;
    TutorialLesson lesson(writeLesson(dir, boaOf(40, 30, 120, 3), track({{1, 2}, {300, 7}})));
    EXPECT_EQ(lesson.nextTrackPoint(), (Point{1, 2}));
    // 300 needs the high byte, so this checks that both bytes are read.
    EXPECT_EQ(lesson.nextTrackPoint(), (Point{300, 7}));
    EXPECT_EQ(lesson.nextTrackPoint(), (Point{300, 7}));
    EXPECT_EQ(lesson.nextTrackPoint(), (Point{300, 7}));
    lesson.rewind();
    EXPECT_EQ(lesson.nextTrackPoint(), (Point{1, 2}));
}

TEST(TutorialLesson, AnimationsEndAndRestartFromTheirFirstFrame) {
    ScratchDir dir;
    TutorialLesson lesson(writeLesson(dir, boaOf(40, 30, 120, 3), {}));
    // Pixel (1, 0) is only set by the second frame, so this is its value before any advance.
    const std::uint32_t untouched = lesson.screenPicture().rgb(1, 0);
    // The first frame was decoded at load; two more follow.
    EXPECT_TRUE(lesson.advanceScreen());
    EXPECT_EQ(lesson.screenPicture().rgb(1, 0), 0x102031u);
    EXPECT_TRUE(lesson.advanceScreen());
    // Three frames: one decoded at load and two advances, so the third advance reports the end.
    EXPECT_FALSE(lesson.advanceScreen());
    lesson.rewind();
    EXPECT_EQ(lesson.screenPicture().rgb(0, 0), 0x102030u);
    EXPECT_EQ(lesson.screenPicture().rgb(1, 0), untouched);
    EXPECT_TRUE(lesson.advanceScreen());
    // An empty track keeps the top left corner.
    EXPECT_EQ(lesson.nextTrackPoint(), (Point{0, 0}));
}

TEST(TutorialLesson, AnythingThatKeepsItFromPlayingIsAnInvalidFile) {
    ScratchDir dir;
    // Screen bytes that are not a BOA stream at all.
    const std::string notBoa = writeLesson(dir, {'B', 'O', 'X', 1, 2, 3}, {});
    const std::string damaged = dir.path() + "damaged.mtv";
    {
        FileStream out(damaged, FileStream::Mode::Create);
        // A file with only these four bytes, ending before anything else.
        out.writeBuffer("MTV0", 4);
    }
    // A bad screen stream, a truncated file and a missing file all give the same message.
    for (const std::string& path : {notBoa, damaged, std::string(dir.path() + "missing.mtv")}) {
        try {
            TutorialLesson lesson(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), "Invalid file.") << path;
        }
    }
}

} // namespace
