// The options dialog without its window: loading in centiseconds, the enabling rules, the speed
// label, the checks of OK with their messages, and what OK stores.

#include "capture/OptionsLogic.h"

#include "support/ScratchDir.h"

#include "core/settings/RegFileStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>

using namespace tvx;
using tvx::testing::ScratchDir;

namespace {

TarvexSettings settingsIn(const ScratchDir& dir) {
    TarvexSettings settings = TarvexSettings::Defaults(dir.path());
    settings.AutoSave.PhotoPath = dir / "photo/";
    settings.AutoSave.VideoPath = dir / "video/";
    settings.AutoSave.AudioPath = dir / "audio/";
    settings.SoundFile = dir.write("click.wav", "RIFF");
    return settings;
}

} // namespace

// A stored millisecond value is cut to centiseconds and then held to each field's range; OK
// multiplies by ten. Worked cases: 155 ms loads as 15 and is stored as 150, not 155. 0 ms loads as
// hide 10, photo 0 and frame 1. 4294967295 ms clamps every field to its upper bound, so the
// times-ten product stays within uint32.
TEST(OptionsLogic, NumbersLoadInCentisecondsAndStoreInMilliseconds) {
    struct Case {
        std::uint32_t storedMs; // HideDelay, PhotoTimer and VideoTimer alike
        std::int32_t hideCs;    // 10..100
        std::int32_t photoCs;   // 0..1000
        std::int32_t frameCs;   // 1..1000
    };
    const Case cases[] = {
        {100, 10, 10, 10},
        {10000, 100, 1000, 1000},
        {0, 10, 0, 1}, // below every range but the photo timer's
        {4294967295u, 100, 1000, 1000},
        {155, 15, 15, 15}, // a stored value between centiseconds is cut, not rounded
    };
    for (const Case& c : cases) {
        TarvexSettings settings = TarvexSettings::Defaults("/nowhere/");
        // One stored number feeds all three fields, so each case tests all three ranges at once.
        settings.HideDelay = settings.PhotoTimer = settings.VideoTimer = c.storedMs;
        // The second argument is the autostart state; it is false here because no run entry is
        // involved.
        const OptionsValues values = OptionsValues::Load(settings, false);
        EXPECT_EQ(values.ProHideDelay, c.hideCs) << c.storedMs;
        EXPECT_EQ(values.PhotoTimer, c.photoCs) << c.storedMs;
        EXPECT_EQ(values.VideoFrameRate, c.frameCs) << c.storedMs;
        // The loaded values are applied to a copy of the settings, so what is stored comes only
        // from the centiseconds.
        TarvexSettings applied = settings;
        values.apply(applied);
        EXPECT_EQ(applied.HideDelay, std::uint32_t(c.hideCs) * 10);
        EXPECT_EQ(applied.PhotoTimer, std::uint32_t(c.photoCs) * 10);
        EXPECT_EQ(applied.VideoTimer, std::uint32_t(c.frameCs) * 10);
    }
}

// The stored format is one-based and the list index is zero-based. 20 loads as index 19 and is
// stored as 20 again. An out-of-range 0 loads as index 0 and comes back as 1.
TEST(OptionsLogic, RecordingFormatIsTheListIndexPlusOne) {
    TarvexSettings settings = TarvexSettings::Defaults("/nowhere/");
    for (const auto& [stored, index, storedAgain] :
         {std::tuple{20, 19, 20}, std::tuple{1, 0, 1}, std::tuple{0, 0, 1}}) {
        settings.PCMFormat = stored;
        const OptionsValues values = OptionsValues::Load(settings, false);
        EXPECT_EQ(values.AudioFormat, index);
        TarvexSettings applied = settings;
        values.apply(applied);
        EXPECT_EQ(applied.PCMFormat, storedAgain);
    }
    const std::vector<std::string> lines = RecordingFormatTexts();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front(), "PCM 8.000 kHz, 8 Bit, Mono");
    EXPECT_EQ(lines[5], "PCM 11.025 kHz, 8 Bit, Stereo");
    EXPECT_EQ(lines.back(), "PCM 48.000 kHz, 16 Bit, Stereo");
    // The separator argument only replaces the decimal point in the kHz figure.
    EXPECT_EQ(RecordingFormatTexts(',').back(), "PCM 48,000 kHz, 16 Bit, Stereo");
}

// The label shows 100 / centiseconds frames per second, rounded to one decimal. For example, 3
// gives 33.33, shown as 33.3, and 7 gives 14.29, shown as 14.3.
TEST(OptionsLogic, SpeedLabel) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {10, "Video Speed: 10.0 Frames per Second"},
        {3, "Video Speed: 33.3 Frames per Second"},
        {1000, "Video Speed: 0.1 Frames per Second"},
        {1, "Video Speed: 100.0 Frames per Second"},
        {7, "Video Speed: 14.3 Frames per Second"},
        {400, "Video Speed: 0.2 Frames per Second"}, // 0.25: a half goes to the even tenth
        {0,
         "Video Speed: 100.0 Frames per Second"}, // outside the range: its edge, no division by 0
    };
    for (const auto& [cs, text] : cases)
        EXPECT_EQ(VideoSpeedText(cs), text) << cs;
    EXPECT_EQ(VideoSpeedText(3, ','), "Video Speed: 33,3 Frames per Second");
}

TEST(OptionsLogic, EnablingFollowsTheBoxesAndKeepsTheirState) {
    struct Case {
        bool flash, sound, cursor, record;
        OptionsEnabling enabled;
    };
    // In every case the first enabling flag is the opposite of the flash box. The other three
    // follow the sound, cursor and record boxes.
    const Case cases[] = {
        {true, true, true, true, {false, true, true, true}},
        {false, false, false, false, {true, false, false, false}},
        {true, false, true, false, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        OptionsValues values;
        values.ProFlashRect = c.flash;
        values.PhotoSound = c.sound;
        values.VideoCursor = c.cursor;
        values.AudioRecord = c.record;
        // Both dependent boxes start checked, so the test can show that computing the enabling
        // never clears them.
        values.AVIWAV = true;
        values.VideoCurNot = true;
        EXPECT_EQ(OptionsEnabling::For(values), c.enabled);
        // Greying out a box leaves what it holds.
        EXPECT_TRUE(values.AVIWAV);
        EXPECT_TRUE(values.VideoCurNot);
    }
    // "Record Audio" off: both AVI boxes grey, still checked, and stored so.
    ScratchDir dir;
    TarvexSettings settings = settingsIn(dir);
    OptionsValues values = OptionsValues::Load(settings, false);
    // Only the record box changes, so apply stores AVIWAV exactly as it was loaded.
    values.AudioRecord = false;
    values.apply(settings);
    EXPECT_FALSE(settings.RecordAudio);
    EXPECT_TRUE(settings.AVIWAV);
}

// The checks run in order: photo path, video path, audio path, then the sound file. Only the first
// failure's message is returned, and nullopt means every check passed.
TEST(OptionsLogic, ChecksStopAtTheFirstFailureWithItsMessage) {
    struct Case {
        const char* name;
        std::function<void(OptionsValues&, const ScratchDir&)> change;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"all fine", [](OptionsValues&, const ScratchDir&) {}, std::nullopt},
        {"photo path under a file",
         [](OptionsValues& v, const ScratchDir& d) { v.AutoSave.PhotoPath = d / "file/x"; },
         "Could not create Photo Path."},
        {"video path under a file",
         [](OptionsValues& v, const ScratchDir& d) { v.AutoSave.VideoPath = d / "file/x/"; },
         "Could not create Video Path."},
        {"empty audio path",
         [](OptionsValues& v, const ScratchDir&) { v.AutoSave.AudioPath.clear(); },
         "Could not create Audio Path."},
        {"empty sound file", [](OptionsValues& v, const ScratchDir&) { v.PhotoSoundFile.clear(); },
         "Sound file not found."},
        {"sound file is a directory",
         [](OptionsValues& v, const ScratchDir& d) { v.PhotoSoundFile = d.path(); },
         "Sound file not found."},
        {"no sound played, no file needed",
         [](OptionsValues& v, const ScratchDir&) {
             v.PhotoSound = false;
             v.PhotoSoundFile = "/missing.wav";
         },
         std::nullopt},
        {"directories before the sound file",
         [](OptionsValues& v, const ScratchDir& d) {
             v.PhotoSoundFile.clear();
             v.AutoSave.AudioPath = d / "file/a";
         },
         "Could not create Audio Path."},
    };
    // Each case gets a fresh scratch directory, so directories made by an earlier case's check
    // cannot make a later one pass.
    for (const Case& c : cases) {
        ScratchDir dir;
        // "file" is a regular file, so no directory can be created under any path below it.
        dir.write("file", "not a directory");
        OptionsValues values = OptionsValues::Load(settingsIn(dir), false);
        c.change(values, dir);
        // With the settings from settingsIn and no change, the check passes. The paths end in a
        // separator and the sound file exists.
        EXPECT_EQ(values.check(), c.message) << c.name;
    }
}

// Checking creates the directories. Applying then stores each path with a trailing separator,
// adding one where it is missing.
TEST(OptionsLogic, TypedPathsAreMadeAndStoredAsDirectories) {
    ScratchDir dir;
    dir.write("file", "not a directory");
    OptionsValues values = OptionsValues::Load(settingsIn(dir), false);
    // A path whose parent exists, without a final separator; a backslash at the end is part of a
    // directory's name here, so it is a directory of its own and gets its separator.
    values.AutoSave.PhotoPath = dir / "shots/today";
    values.AutoSave.VideoPath = dir / "clips\\";
    values.AutoSave.AudioPath = dir / "file/sound";
    // The photo and video directories are creatable; the audio one under "file" is not, so the
    // third check fails.
    EXPECT_EQ(values.check(), "Could not create Audio Path.");
    // What the check made before the failure stays.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "shots/today"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "clips\\"));
    values.AutoSave.AudioPath = dir / "sound/";
    // Apply runs only after a passing check, as OK does.
    ASSERT_EQ(values.check(), std::nullopt);
    TarvexSettings settings = settingsIn(dir);
    values.apply(settings);
    EXPECT_EQ(settings.AutoSave.PhotoPath, dir / "shots/today/");
    // The backslash stays in the name, and the separator goes after it.
    EXPECT_EQ(settings.AutoSave.VideoPath, dir / "clips\\/");
    EXPECT_EQ(settings.AutoSave.AudioPath, dir / "sound/");
}

// The full OK round trip: load, change, check, apply, write. Then a fresh start-up read must load
// values equal to the ones applied.
TEST(OptionsLogic, OkStoresWhatTheNextStartReads) {
    ScratchDir dir;
    RegFileStore store(dir / "config/Tvx3.reg", dir / "autostart/tvx3.desktop");
    TarvexSettings settings = settingsIn(dir);
    // In a new scratch directory there is no run entry yet, so start-up loads as off.
    OptionsValues values = OptionsValues::Load(settings, store.runEntryExists());
    EXPECT_FALSE(values.ProStartUp);
    values.ProStartUp = true;
    values.ProMinimized = true;
    values.ProFlashRect = false;
    values.ProCapCol = 0xFF0000;
    // 55 centiseconds is stored as 550 ms.
    values.ProHideDelay = 55;
    // The no-shortcut text is stored as the literal "(none)", as the later check expects.
    values.ShutShort = std::string(NoShortcutText);
    values.PhotoCursor = true;
    values.PhotoTimer = 300;
    // 1000 centiseconds per frame is the top of the frame range, stored as 10000 ms.
    values.VideoFrameRate = 1000;
    values.VideoCursor = false;
    values.AudioRecord = false;
    values.AVIWAV = false;
    values.AudioFormat = 4;
    values.AutoSave.AutoSaveNumber = 1000;
    values.AutoSave.AutoSavePriod = 2;
    ASSERT_EQ(values.check(), std::nullopt);
    values.apply(settings);
    EXPECT_EQ(settings.VideoTimer, 10000u);
    EXPECT_EQ(settings.ShutterShortcutKey, "(none)");
    // With start-up on, writing the options also creates the autostart entry.
    ASSERT_TRUE(settings.WriteOptions(store, values.ProStartUp, "/opt/tvx/Tarvex"));
    EXPECT_TRUE(store.runEntryExists());
    // The start-up read stops at the first missing number; the window's place, written at exit,
    // comes before the recording format.
    ASSERT_TRUE(settings.WriteExit(store));

    // The frame's colour and flashing are read by the target frame window's own read.
    TarvexSettings read = TarvexSettings::StartUpRead(store, dir.path(), dir.path());
    read.ReadTargetFrame(store);
    const OptionsValues again = OptionsValues::Load(read, store.runEntryExists());
    // Equality covers every field set above, including colour, flashing, timers and autosave
    // values, so any field not written or read back fails here.
    EXPECT_EQ(again, values);

    // Off again: the autostart entry goes.
    values.ProStartUp = false;
    // Writing with start-up off removes the entry that the earlier write created.
    ASSERT_TRUE(settings.WriteOptions(store, values.ProStartUp, "/opt/tvx/Tarvex"));
    EXPECT_FALSE(store.runEntryExists());
}
