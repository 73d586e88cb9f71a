/*
 * Tests how the capture program's TarvexSettings and the files manager's ManagerSettings read and
 * write their values through a RegFileStore. The store keeps the key as a REGEDIT4 text file and
 * the start-up entry as an autostart desktop file, both in a scratch directory. The fixture writes
 * raw key text or single values, reads with StartUpRead and compares field by field. The start-up
 * read takes values in a fixed order and stops at the first absent or mistyped number, leaving the
 * rest at their defaults, while absent texts read as empty. Write points store set names with set
 * types, and both programs share the autosave values.
 */
#include "core/settings/ManagerSettings.h"
#include "core/settings/TarvexSettings.h"

#include "support/ScratchDir.h"

#include "core/settings/RegFile.h"
#include "core/settings/RegFileStore.h"
#include "core/settings/SettingsWriter.h"

#include <gtest/gtest.h>

using namespace tvx;
using tvx::testing::ScopedEnv;
using tvx::testing::ScratchDir;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    ScratchDir dir;
    // Both the key file and the autostart entry lie under the scratch directory, so tests never
    // touch the user's real configuration.
    RegFileStore store{dir / "config/Xolt/Tvx3.reg", dir / "config/autostart/tvx3.desktop"};
    // bin and temp end in '/', so a name appended to them, as in bin + "takephoto1.wav", forms a
    // path directly.
    const std::string bin = dir / "bin/";
    const std::string temp = dir / "cache/";

    // Stores a key given as the value lines of a REGEDIT4 file.
    void storeLines(const std::string& lines) {
        dir.write("config/Xolt/Tvx3.reg",
                  "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n" + lines);
        // Records a failure, naming the lines, when the written text does not read back as a key.
        ASSERT_TRUE(store.readKey()) << lines;
    }
    // set and remove change one value of the stored key through writeKey and leave the other
    // values as they are.
    void set(const char* name, RegistryValue value) {
        ASSERT_TRUE(store.writeKey([&](RegistryKey& key) { key.setValue(name, value); }));
    }
    void remove(const char* name) {
        ASSERT_TRUE(store.writeKey([&](RegistryKey& key) { key.deleteValue(name); }));
    }
    TarvexSettings readTarvex() const { return TarvexSettings::StartUpRead(store, bin, temp); }
    // The names come in the order the key keeps them, which the write-point test checks. A key
    // must already be stored.
    std::vector<std::string> storedNames() const {
        std::vector<std::string> names;
        const RegistryKey key = store.readKey().value();
        for (const auto& [name, value] : key.values())
            names.push_back(name);
        return names;
    }

    // Every option different from its default, with existing directories.
    TarvexSettings changedOptions() const {
        TarvexSettings s;
        // The aggregate takes the photo, video and audio directories, then AutoSavePriod 2 and
        // AutoSaveNumber 12. Tests that read these back must create the directories first.
        s.AutoSave = {dir / "p/", dir / "v/", dir / "a/", 2, 12};
        s.StartMinimized = true;
        s.HideDelay = 500;
        s.DrawCursorPhoto = true;
        s.PhotoTimer = 3000;
        s.PlaySound = false;
        s.SoundFile = "/usr/share/sounds/click.wav";
        s.SmoothContractI = false;
        s.DrawCursorVideo = false;
        s.AVIWAV = false;
        s.VideoTimer = 10000;
        s.ClickNotify = true;
        s.SmoothContractV = false;
        s.VideoProc = true;
        s.RecordAudio = false;
        s.ShutterShortcutKey = "Ctrl + F5";
        s.PCMFormat = 4;
        s.FlashCaptureRect = false;
        s.CaptureRectColor = 0x00FF0000;
        return s;
    }
};

// The values after a start-up read, field by field, so that a failure names the field.
void expectSameSettings(const TarvexSettings& got, const TarvexSettings& want) {
    EXPECT_EQ(got.AutoSave.PhotoPath, want.AutoSave.PhotoPath);
    EXPECT_EQ(got.AutoSave.VideoPath, want.AutoSave.VideoPath);
    EXPECT_EQ(got.AutoSave.AudioPath, want.AutoSave.AudioPath);
    EXPECT_EQ(got.CaptureRect, want.CaptureRect);
    EXPECT_EQ(got.CapturePoint, want.CapturePoint);
    EXPECT_EQ(got.CaptureSize, want.CaptureSize);
    EXPECT_EQ(got.CaptureMPos, want.CaptureMPos);
    EXPECT_EQ(got.AutoSave.AutoSavePriod, want.AutoSave.AutoSavePriod);
    EXPECT_EQ(got.AutoSave.AutoSaveNumber, want.AutoSave.AutoSaveNumber);
    EXPECT_EQ(got.StartMinimized, want.StartMinimized);
    EXPECT_EQ(got.HideDelay, want.HideDelay);
    EXPECT_EQ(got.DrawCursorPhoto, want.DrawCursorPhoto);
    EXPECT_EQ(got.PhotoTimer, want.PhotoTimer);
    EXPECT_EQ(got.PlaySound, want.PlaySound);
    EXPECT_EQ(got.SoundFile, want.SoundFile);
    EXPECT_EQ(got.SmoothContractI, want.SmoothContractI);
    EXPECT_EQ(got.DrawCursorVideo, want.DrawCursorVideo);
    EXPECT_EQ(got.AVIWAV, want.AVIWAV);
    EXPECT_EQ(got.VideoTimer, want.VideoTimer);
    EXPECT_EQ(got.ClickNotify, want.ClickNotify);
    EXPECT_EQ(got.SmoothContractV, want.SmoothContractV);
    EXPECT_EQ(got.VideoProc, want.VideoProc);
    EXPECT_EQ(got.RecordAudio, want.RecordAudio);
    EXPECT_EQ(got.ShutterShortcutKey, want.ShutterShortcutKey);
    EXPECT_EQ(got.CaptureProLeft, want.CaptureProLeft);
    EXPECT_EQ(got.CaptureProTop, want.CaptureProTop);
    EXPECT_EQ(got.PCMFormat, want.PCMFormat);
    EXPECT_EQ(got.FlashCaptureRect, want.FlashCaptureRect);
    EXPECT_EQ(got.CaptureRectColor, want.CaptureRectColor);
    // AutoSaveDirsFailed is compared as well, so a read that could not make a directory does not
    // pass as equal.
    EXPECT_EQ(got.AutoSaveDirsFailed, want.AutoSaveDirsFailed);
}

// The defaults as the start-up read resolves them.
TarvexSettings resolvedDefaults(const std::string& bin, const std::string& temp) {
    // The start-up read puts the default autosave directories under temp, so they are set here on
    // top of Defaults(bin).
    TarvexSettings s = TarvexSettings::Defaults(bin);
    s.AutoSave.PhotoPath = temp + "XoltTvx3/Photo/";
    s.AutoSave.VideoPath = temp + "XoltTvx3/Video/";
    s.AutoSave.AudioPath = temp + "XoltTvx3/Audio/";
    return s;
}

TEST_F(SettingsTest, FirstStartWithoutAKeyTakesEveryDefault) {
    const TarvexSettings s = readTarvex();
    expectSameSettings(s, resolvedDefaults(bin, temp));
    EXPECT_EQ(s.SoundFile, bin + "takephoto1.wav");
    EXPECT_EQ(s.ShutterShortcutKey, "Ctrl + Alt + Z");
    EXPECT_EQ(s.CaptureRect, (Rect{100, 100, 200, 200}));
    EXPECT_EQ(s.CaptureProLeft, 319);
    // The read also creates the three default directories.
    for (const char* made : {"XoltTvx3/Photo", "XoltTvx3/Video", "XoltTvx3/Audio"})
        EXPECT_TRUE(std::filesystem::is_directory(temp + made)) << made;
    EXPECT_FALSE(store.readKey()) << "reading creates no key";
}

TEST_F(SettingsTest, OptionsAndExitValuesComeBackAtTheNextStart) {
    TarvexSettings written = changedOptions();
    // Negative coordinates, as on a monitor left of the primary one, must survive the round trip.
    written.CaptureRect = {-1920, 0, -1, 1079};
    written.CapturePoint = {-5, 7};
    written.CaptureSize = {640, 480};
    written.CaptureMPos = {10, -10};
    written.CaptureProLeft = -300;
    written.CaptureProTop = 2000;
    // The stored directories must exist, or the read would replace them with the defaults under
    // temp.
    std::filesystem::create_directories(dir / "p");
    std::filesystem::create_directories(dir / "v");
    std::filesystem::create_directories(dir / "a");
    ASSERT_TRUE(written.WriteOptions(store, false, bin + "Tarvex"));
    ASSERT_TRUE(written.WriteExit(store));

    TarvexSettings got = readTarvex();
    // ReadTargetFrame fills FlashCaptureRect and CaptureRectColor, which the comparison includes.
    got.ReadTargetFrame(store);
    expectSameSettings(got, written);
}

TEST_F(SettingsTest, WritePointsStoreTheirValuesInTheirOrder) {
    ASSERT_TRUE(changedOptions().WriteOptions(store, false, bin + "Tarvex"));
    EXPECT_EQ(storedNames(),
              (std::vector<std::string>{
                  "StartMinimized", "FlashCaptureRect", "CaptureRectColor", "HideDelay",
                  "ShutterShortcutKey", "DrawCursorPhoto", "PhotoTimer", "PlaySound", "SoundFile",
                  "SmoothContractI", "DrawCursorVideo", "AVIWAV", "VideoTimer", "ClickNotify",
                  "SmoothContractV", "VideoProc", "RecordAudio", "PCMFormat", "PhotoPath",
                  "VideoPath", "AudioPath", "AutoSaveNumber", "AutoSavePriod"}));
    // The key file is deleted between write points, so each list holds only what one write point
    // stored.
    std::filesystem::remove(store.storePath());
    ASSERT_TRUE(TarvexSettings().WriteExit(store));
    EXPECT_EQ(storedNames(),
              (std::vector<std::string>{"CaptureRect", "CapturePoint", "CaptureSize",
                                        "CaptureMPos", "CaptureProLeft", "CaptureProTop"}));
    std::filesystem::remove(store.storePath());
    // Called in this order, the manager's window values come before the shared autosave values in
    // the key.
    ASSERT_TRUE(ManagerSettings().WriteExit(store));
    ASSERT_TRUE(ManagerSettings().WriteOptions(store));
    EXPECT_EQ(storedNames(),
              (std::vector<std::string>{"ManagerProLeft", "ManagerProTop", "ManagerProWidth",
                                        "ManagerProHeight", "ManagerProFull", "PhotoPath",
                                        "VideoPath", "AudioPath", "AutoSaveNumber",
                                        "AutoSavePriod"}));
    // Types: switches and numbers as 32-bit numbers, texts as texts, targets as binary fields.
    const std::string file = dir.read("config/Xolt/Tvx3.reg");
    // A false switch is stored as a dword of zero.
    EXPECT_NE(file.find("\"ManagerProFull\"=dword:00000000\n"), std::string::npos) << file;
    std::filesystem::remove(store.storePath());
    TarvexSettings target;
    target.CaptureRect = {-1, 2, 3, 4};
    target.CaptureMPos = {5, -6};
    ASSERT_TRUE(target.WriteExit(store));
    const std::string exitFile = dir.read("config/Xolt/Tvx3.reg");
    // CaptureRect is stored as four little-endian 32-bit ints, so Left -1 is ff,ff,ff,ff and Top 2
    // is 02,00,00,00.
    EXPECT_NE(exitFile.find("\"CaptureRect\"=hex:ff,ff,ff,ff,02,00,00,00,03,00,00,00,04,00,00,00\n"),
              std::string::npos)
        << exitFile;
    // MPos y of -6 is fa,ff,ff,ff.
    EXPECT_NE(exitFile.find("\"CaptureMPos\"=hex:05,00,00,00,fa,ff,ff,ff\n"), std::string::npos);
    // 0x13f is 319, the CaptureProLeft that default-constructed settings hold.
    EXPECT_NE(exitFile.find("\"CaptureProLeft\"=dword:0000013f\n"), std::string::npos);
}

TEST_F(SettingsTest, OnlyTheExitValuesRestoreTheTargetsButNotTheWindowPlace) {
    TarvexSettings exit;
    exit.CaptureRect = {10, 20, 30, 40};
    exit.CapturePoint = {1, 2};
    exit.CaptureSize = {3, 4};
    exit.CaptureMPos = {5, 6};
    exit.CaptureProLeft = 50;
    exit.CaptureProTop = 60;
    ASSERT_TRUE(exit.WriteExit(store));

    // The targets are read before AutoSavePriod, so they come back. CaptureProLeft and
    // CaptureProTop are read after it and keep their defaults.
    TarvexSettings want = resolvedDefaults(bin, temp);
    want.CaptureRect = exit.CaptureRect;
    want.CapturePoint = exit.CapturePoint;
    want.CaptureSize = exit.CaptureSize;
    want.CaptureMPos = exit.CaptureMPos;
    // The reading stopped at the absent AutoSavePriod: the window opens at 319, 240.
    expectSameSettings(readTarvex(), want);
}

TEST_F(SettingsTest, TheFirstBadNumberEndsTheReading) {
    std::filesystem::create_directories(dir / "p");
    std::filesystem::create_directories(dir / "v");
    std::filesystem::create_directories(dir / "a");
    const TarvexSettings options = changedOptions();
    ASSERT_TRUE(options.WriteOptions(store, false, bin + "Tarvex"));

    struct Case {
        const char* name;
        RegistryValue stored;
    };
    // Each breaks the reading at HideDelay: what comes before is read, HideDelay and what
    // comes after keep their defaults.
    const Case cases[] = {
        {"a number stored as text", RegistryValue::text("50")},
        {"a number stored as binary", RegistryValue::binary({50, 0, 0, 0})},
        {"a number of three bytes", RegistryValue{RegistryValue::DWord, {50, 0, 0}}},
    };
    for (const auto& c : cases) {
        set("HideDelay", c.stored);
        const TarvexSettings got = readTarvex();
        // StartMinimized and AutoSaveNumber are read before HideDelay, so they keep the stored
        // values. DrawCursorPhoto and everything after show their defaults.
        EXPECT_TRUE(got.StartMinimized) << c.name;
        EXPECT_EQ(got.AutoSave.AutoSaveNumber, 12) << c.name;
        // 100 is the default, not the stored 500.
        EXPECT_EQ(got.HideDelay, 100u) << c.name;
        EXPECT_FALSE(got.DrawCursorPhoto) << c.name;
        EXPECT_EQ(got.SoundFile, bin + "takephoto1.wav") << c.name;
        EXPECT_EQ(got.ShutterShortcutKey, "Ctrl + Alt + Z") << c.name;
        EXPECT_EQ(got.PCMFormat, 20) << c.name;
    }
    // With HideDelay absent the reading stops there too, and PhotoTimer keeps its default of 0
    // although 3000 is stored.
    remove("HideDelay");
    EXPECT_EQ(readTarvex().PhotoTimer, 0u) << "an absent number ends the reading too";
}

TEST_F(SettingsTest, TextsReadAbsentAsEmptyButAnotherTypeEndsTheReading) {
    std::filesystem::create_directories(dir / "p");
    std::filesystem::create_directories(dir / "v");
    std::filesystem::create_directories(dir / "a");
    ASSERT_TRUE(changedOptions().WriteOptions(store, false, bin + "Tarvex"));
    ASSERT_TRUE(TarvexSettings().WriteExit(store));

    // Absent texts read as empty and the reading goes on. The shortcut key shows an empty text as
    // "(none)".
    remove("SoundFile");
    remove("ShutterShortcutKey");
    TarvexSettings got = readTarvex();
    EXPECT_EQ(got.SoundFile, "");
    EXPECT_EQ(got.ShutterShortcutKey, "(none)");
    EXPECT_EQ(got.PCMFormat, 4) << "the reading goes on after an absent text";

    set("ShutterShortcutKey", RegistryValue::text(""));
    EXPECT_EQ(readTarvex().ShutterShortcutKey, "(none)");

    set("SoundFile", RegistryValue::dword(1));
    got = readTarvex();
    EXPECT_EQ(got.SoundFile, bin + "takephoto1.wav");
    EXPECT_TRUE(got.SmoothContractI) << "values after the foreign text keep their defaults";
    EXPECT_FALSE(got.PlaySound) << "values before it are read";

    set("PhotoPath", RegistryValue::dword(1));
    expectSameSettings(readTarvex(), resolvedDefaults(bin, temp));
}

TEST_F(SettingsTest, BinaryValuesShorterThanTheirFieldOverwriteItsFirstBytes) {
    storeLines("\"CaptureRect\"=hex:01,00,00,00,02,00\n" // Left 1, then half of Top
               "\"CapturePoint\"=hex:\n"
               "\"CaptureSize\"=hex:00,04,00,00,00,03,00,00\n"
               "\"CaptureMPos\"=hex:ff,ff,ff,ff\n");
    const TarvexSettings got = readTarvex();
    // Six bytes set Left to 1 and the low two bytes of Top. The default Top of 100 has zero high
    // bytes, so Top reads 2 and Right and Bottom keep 200.
    EXPECT_EQ(got.CaptureRect, (Rect{1, 2, 200, 200}));
    // An empty binary value changes nothing, and the default point stays.
    EXPECT_EQ(got.CapturePoint, (Point{150, 150}));
    // 00,04,00,00 is 0x400 = 1024, and 00,03,00,00 is 0x300 = 768.
    EXPECT_EQ(got.CaptureSize, (Point{1024, 768}));
    // Four ff bytes set x to -1 and leave y at its default of 150.
    EXPECT_EQ(got.CaptureMPos, (Point{-1, 150}));
}

TEST_F(SettingsTest, BinaryValuesLongerThanTheirFieldOrOfAnotherTypeEndTheReading) {
    const char* breakers[] = {
        "\"CaptureSize\"=hex:01,00,00,00,02,00,00,00,03\n",
        "\"CaptureSize\"=dword:00000001\n",
        "\"CaptureSize\"=\"100,100\"\n",
    };
    for (const char* breaker : breakers) {
        storeLines("\"PhotoPath\"=\"" + dir.path() + "p/\"\n"
                   "\"CaptureRect\"=hex:01,00,00,00,02,00,00,00,03,00,00,00,04,00,00,00\n" +
                   breaker +
                   "\"CaptureMPos\"=hex:05,00,00,00,06,00,00,00\n"
                   "\"AutoSavePriod\"=dword:00000000\n");
        // Each breaker sits between CaptureRect and CaptureMPos. Values before it are read;
        // CaptureSize and the values after it keep their defaults, so AutoSavePriod reads 1
        // although 0 is stored.
        const TarvexSettings got = readTarvex();
        EXPECT_EQ(got.AutoSave.PhotoPath, dir / "p/") << breaker;
        EXPECT_EQ(got.CaptureRect, (Rect{1, 2, 3, 4})) << breaker;
        EXPECT_EQ(got.CaptureSize, (Point{100, 100})) << breaker;
        EXPECT_EQ(got.CaptureMPos, (Point{150, 150})) << breaker;
        EXPECT_EQ(got.AutoSave.AutoSavePriod, 1) << breaker;
    }
}

TEST_F(SettingsTest, NumbersAreSigned32BitAndSwitchesAnyNonZero) {
    storeLines("\"AutoSavePriod\"=dword:00000000\n"
               "\"AutoSaveNumber\"=dword:ffffffff\n"
               "\"StartMinimized\"=dword:00000005\n"
               "\"HideDelay\"=dword:ffffffff\n"
               "\"DrawCursorPhoto\"=dword:80000000\n");
    const TarvexSettings got = readTarvex();
    EXPECT_EQ(got.AutoSave.AutoSaveNumber, -1);
    // Any non-zero dword, as 5 or 0x80000000, reads as true.
    EXPECT_TRUE(got.StartMinimized);
    // Read as unsigned, ffffffff is above the range and is brought down to 1000, not read as -1
    // and raised to 100.
    EXPECT_EQ(got.HideDelay, 1000u) << "unsigned: the far end of its range";
    EXPECT_TRUE(got.DrawCursorPhoto);
}

// A time no options dialog can store would stall the capture (0xFFFFFFFF ms of hide delay is
// 49 days with input ignored): it is read as the nearest time the dialog allows.
TEST_F(SettingsTest, StoredTimesAreBroughtIntoTheRangesTheDialogAllows) {
    std::filesystem::create_directories(dir / "p");
    std::filesystem::create_directories(dir / "v");
    std::filesystem::create_directories(dir / "a");
    ASSERT_TRUE(changedOptions().WriteOptions(store, false, bin + "Tarvex"));
    TarvexSettings exit;
    exit.CaptureProLeft = 7;
    // CaptureProLeft is read after every clamped value, so reading it back as 7 shows the reading
    // went on.
    ASSERT_TRUE(exit.WriteExit(store));
    struct Case {
        const char* name;
        std::uint32_t stored;
        std::int64_t read;
    };
    // The ranges are HideDelay 100 to 1000, PhotoTimer 0 to 10000, VideoTimer 10 to 10000 and
    // PCMFormat 0 to 20. PCMFormat takes ffffffff as signed -1 and raises it to 0, while the
    // timers take large values as unsigned, as 0x80000000 giving 10000.
    const Case cases[] = {
        {"HideDelay", 0, 100},
        {"HideDelay", 5, 100},
        {"HideDelay", 100, 100},
        {"HideDelay", 550, 550},
        {"HideDelay", 1000, 1000},
        {"HideDelay", 1001, 1000},
        {"HideDelay", 0xFFFFFFFF, 1000},
        {"PhotoTimer", 0, 0},
        {"PhotoTimer", 10000, 10000},
        {"PhotoTimer", 10001, 10000},
        {"PhotoTimer", 0x80000000, 10000},
        {"VideoTimer", 0, 10},
        {"VideoTimer", 9, 10},
        {"VideoTimer", 10, 10},
        {"VideoTimer", 10000, 10000},
        {"VideoTimer", 0xFFFFFFFF, 10000},
        {"PCMFormat", 0, 0},
        {"PCMFormat", 20, 20},
        {"PCMFormat", 21, 20},
        {"PCMFormat", 0xFFFFFFFF, 0},
    };
    for (const auto& c : cases) {
        set(c.name, RegistryValue::dword(c.stored));
        const TarvexSettings got = readTarvex();
        const std::string name = c.name;
        const std::int64_t read = name == "HideDelay"    ? got.HideDelay
                                  : name == "PhotoTimer" ? got.PhotoTimer
                                  : name == "VideoTimer" ? got.VideoTimer
                                                         : got.PCMFormat;
        EXPECT_EQ(read, c.read) << c.name << " stored as " << c.stored;
        EXPECT_EQ(got.CaptureProLeft, 7) << "the reading goes on after " << c.name;
        set(c.name, RegistryValue::dword(c.read)); // back in range for the next case
    }
    // The retention period is not brought into a range: a count or unit no dialog can store
    // turns the clean-up off, where the nearest allowed one would start deleting captures.
    set("AutoSaveNumber", RegistryValue::dword(0));
    set("AutoSavePriod", RegistryValue::dword(7));
    const TarvexSettings got = readTarvex();
    EXPECT_EQ(got.AutoSave.AutoSaveNumber, 0);
    EXPECT_EQ(got.AutoSave.AutoSavePriod, 7);
    // This count and unit give RetentionLimitDays no day limit, so no clean-up runs.
    EXPECT_FALSE(RetentionLimitDays(got.AutoSave.retention()));
}

TEST_F(SettingsTest, DirectoriesThatCannotExistFallBackToTheirDefaults) {
    dir.write("file", "x");
    storeLines("\"PhotoPath\"=\"" + dir.path() + "file/Photo/\"\n"  // under a file
               "\"VideoPath\"=\"" + dir.path() + "new/Video\"\n"    // creatable, no separator
               "\"AudioPath\"=\"\"\n");                                   // empty
    const TarvexSettings got = readTarvex();
    // A directory under a file cannot be made, so PhotoPath takes the default under temp.
    EXPECT_EQ(got.AutoSave.PhotoPath, temp + "XoltTvx3/Photo/");
    // The creatable path is made and read back with a trailing '/'.
    EXPECT_EQ(got.AutoSave.VideoPath, dir / "new/Video/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "new/Video"));
    EXPECT_EQ(got.AutoSave.AudioPath, temp + "XoltTvx3/Audio/");
    EXPECT_FALSE(got.AutoSaveDirsFailed);

    // When even the default cannot be made, the failure is kept for the options dialog.
    const TarvexSettings failed = TarvexSettings::StartUpRead(store, bin, dir / "file/cache/");
    EXPECT_TRUE(failed.AutoSaveDirsFailed);
    // PhotoPath still holds the default that could not be made.
    EXPECT_EQ(failed.AutoSave.PhotoPath, dir / "file/cache/XoltTvx3/Photo/");
}

TEST_F(SettingsTest, TargetFrameReadHasItsOwnDefaults) {
    TarvexSettings s;
    s.FlashCaptureRect = false;
    s.CaptureRectColor = 7;
    // With no key stored, ReadTargetFrame applies its own defaults, the flash on and colour 255,
    // over what the settings held.
    s.ReadTargetFrame(store);
    EXPECT_TRUE(s.FlashCaptureRect);
    EXPECT_EQ(s.CaptureRectColor, 255);

    storeLines("\"FlashCaptureRect\"=dword:00000000\n\"CaptureRectColor\"=\"blue\"\n");
    // The switch is read as off. The colour stored as text ends the reading, and the colour keeps
    // 255.
    s.ReadTargetFrame(store);
    EXPECT_FALSE(s.FlashCaptureRect);
    EXPECT_EQ(s.CaptureRectColor, 255);
    // The switch is read before the colour, so its absence stops the reading before the stored
    // colour is reached.
    storeLines("\"CaptureRectColor\"=dword:00ff0000\n");
    s.ReadTargetFrame(store);
    EXPECT_EQ(s.CaptureRectColor, 255) << "the absent switch ends the reading";
}

TEST_F(SettingsTest, LoadOnStartupWritesOrRemovesOnlyTheAutostartEntry) {
    const TarvexSettings s = changedOptions();
    ASSERT_TRUE(s.WriteOptions(store, false, bin + "Tarvex"));
    EXPECT_FALSE(std::filesystem::exists(dir / "config/autostart"))
        << "an absent entry is neither written nor deleted";
    // With the start-up option on, the entry is written with Exec naming the quoted program path.
    ASSERT_TRUE(s.WriteOptions(store, true, bin + "Tarvex"));
    EXPECT_TRUE(store.runEntryExists());
    EXPECT_NE(dir.read("config/autostart/tvx3.desktop").find("Exec=\"" + bin + "Tarvex\"\n"),
              std::string::npos);
    // With the option off again, the existing entry is removed.
    ASSERT_TRUE(s.WriteOptions(store, false, bin + "Tarvex"));
    EXPECT_FALSE(store.runEntryExists());
}

TEST_F(SettingsTest, ManagerReadsItsWindowAndTheSharedValues) {
    // With no key, the manager takes its window defaults and the default autosave paths under
    // temp.
    ManagerSettings first = ManagerSettings::StartUpRead(store, temp);
    EXPECT_EQ(first.ManagerProLeft, 222);
    EXPECT_EQ(first.ManagerProTop, 153);
    EXPECT_EQ(first.ManagerProWidth, 655);
    EXPECT_EQ(first.ManagerProHeight, 457);
    EXPECT_FALSE(first.ManagerProFull);
    EXPECT_EQ(first.AutoSave.PhotoPath, temp + "XoltTvx3/Photo/");

    // The manager's own exit values alone: the reading stops at the absent AutoSavePriod.
    ManagerSettings window;
    window.ManagerProLeft = 1;
    window.ManagerProFull = true;
    ASSERT_TRUE(window.WriteExit(store));
    // Left stays 222 although 1 is stored, so the manager reads its window values after
    // AutoSavePriod.
    EXPECT_EQ(ManagerSettings::StartUpRead(store, temp).ManagerProLeft, 222);

    // The options the capture program confirmed are the manager's at its next start.
    TarvexSettings options = changedOptions();
    std::filesystem::create_directories(dir / "p");
    std::filesystem::create_directories(dir / "v");
    std::filesystem::create_directories(dir / "a");
    // These options supply AutoSavePriod, so the reading now reaches the window values and
    // ManagerProLeft 1 and ManagerProFull come back.
    ASSERT_TRUE(options.WriteOptions(store, false, bin + "Tarvex"));
    const ManagerSettings got = ManagerSettings::StartUpRead(store, temp);
    EXPECT_EQ(got.AutoSave.PhotoPath, dir / "p/");
    EXPECT_EQ(got.AutoSave.AutoSavePriod, 2);
    EXPECT_EQ(got.AutoSave.AutoSaveNumber, 12);
    EXPECT_EQ(got.ManagerProLeft, 1);
    EXPECT_TRUE(got.ManagerProFull);

    // And the other way round.
    ManagerSettings shared = got;
    shared.AutoSave.AutoSaveNumber = 3;
    shared.AutoSave.AutoSavePriod = 0;
    // The manager writes only its shared autosave values. The capture program reads them, and
    // HideDelay keeps the 500 it stored itself.
    ASSERT_TRUE(shared.WriteOptions(store));
    const TarvexSettings tarvex = readTarvex();
    EXPECT_EQ(tarvex.AutoSave.AutoSaveNumber, 3);
    EXPECT_EQ(tarvex.AutoSave.AutoSavePriod, 0);
    EXPECT_EQ(tarvex.HideDelay, 500u);
}

} // namespace
