/*
 * Tests TutorialFile, whose files hold "MTV1", a sound flag byte, a scale byte and a u16-counted
 * description, then parts made of an 8-byte signed length and its bytes: screen, mouse, track and,
 * when the flag is non-zero, sound. Write builds a file from the streams of a TutorialContent, and
 * the constructor parses one, throwing Error "Invalid file." when a field runs past the data. The
 * one exception is a final track, which is read as far as it goes. The tests cover exact bytes,
 * damaged files and reading both animations from one open file.
 */
#include "core/formats/TutorialFile.h"

#include "core/Error.h"
#include "core/io/FileStream.h"
#include "core/io/MemoryStream.h"
#include "core/formats/TBOA.h"

#include "LeBytes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tvx;

namespace {

// Rewinds first, since the part may have been read already, and cuts the buffer to the count that
// readSome returns.
std::string readAll(Stream& s) {
    s.setPosition(0);
    std::string out(std::size_t(s.size()), '\0');
    out.resize(s.readSome(out.data(), out.size()));
    return out;
}

// Gives the message of the Error thrown while opening, or an empty string if none is thrown.
std::string openError(const std::vector<std::uint8_t>& bytes) {
    MemoryStream stream(bytes);
    try {
        TutorialFile file(stream);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// Frame f sets pixel (f % w, 0) to rgb + f on top of the earlier frames, so the last frame read
// back shows its own number, e.g. 0x102035 at (5, 0) after six frames.
std::vector<std::uint8_t> boaOf(std::uint16_t w, std::uint16_t h, std::uint32_t rgb, int frames) {
    MemoryStream stream;
    TBOA boa;
    boa.SetWidth(w);
    boa.SetHeight(h);
    boa.SetInterval(50);
    boa.SetStream(&stream);
    boa.OpenWrite();
    Bitmap picture(w, h);
    for (int f = 0; f < frames; ++f) {
        picture.setRgb(f % w, 0, rgb + std::uint32_t(f));
        boa.WriteFrame(picture);
    }
    boa.CloseWrite();
    return stream.bytes();
}

// The hand-made file: no sound, scale 3, "Hi", parts "abc", "d" and one track point (1, 2).
const std::vector<std::uint8_t> smallFile = LeBytes()
                                                .text("MTV1")
                                                .u8(0)  // no sound
                                                .u8(3)  // Z
                                                .u16(2) // D
                                                .text("Hi")
                                                .part("abc")
                                                .part("d")
                                                .part(std::string("\x01\x00\x02\x00", 4))
                                                .v;

} // namespace

// Without a sound stream the flag is written as 0 and no sound part follows; the two u16 track
// values become a 4-byte part.
TEST(TutorialFile, WritesTheKnownBytes) {
    MemoryStream screen(LeBytes().text("abc").v), mouse(LeBytes().text("d").v),
        track(LeBytes().u16(1).u16(2).v), out;
    TutorialContent content;
    content.scale = 3;
    content.description = "Hi";
    content.screen = &screen;
    content.mouse = &mouse;
    content.track = &track;
    TutorialFile::Write(out, content);
    EXPECT_EQ(out.bytes(), smallFile);
}

TEST(TutorialFile, ReadsHeadersAndPartsAndIgnoresWhatFollowsWithoutSound) {
    auto bytes = smallFile;
    // With no sound, nothing after the track is parsed, so these bytes cause no error.
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF}); // never read
    MemoryStream stream(bytes);
    TutorialFile file(stream);
    EXPECT_EQ(file.SoundFlag(), 0);
    EXPECT_FALSE(file.HasSound());
    EXPECT_EQ(file.Scale(), 3);
    EXPECT_EQ(file.Description(), "Hi");
    EXPECT_EQ(readAll(file.Screen()), "abc");
    EXPECT_EQ(readAll(file.Mouse()), "d");
    EXPECT_EQ(file.ReadTrack(), (std::vector<MousePoint>{{1, 2}}));
    EXPECT_TRUE(file.Sound().empty());
}

TEST(TutorialFile, AnyNonZeroSoundFlagMeansSound) {
    auto bytes = smallFile;
    // Offset 4 is the sound flag; 0x80 shows that any set bit, not only 1, means sound.
    bytes[4] = 0x80;
    const auto withSound = LeBytes().part("RIFF....WAVE").v;
    bytes.insert(bytes.end(), withSound.begin(), withSound.end());
    MemoryStream stream(bytes);
    TutorialFile file(stream);
    EXPECT_TRUE(file.HasSound());
    EXPECT_EQ(std::string(file.Sound().begin(), file.Sound().end()), "RIFF....WAVE");
}

TEST(TutorialFile, DamagedFilesAreInvalid) {
    auto with = [](std::size_t at, std::vector<std::uint8_t> patch, std::size_t keep = 0) {
        auto b = smallFile;
        std::copy(patch.begin(), patch.end(), b.begin() + long(at));
        if (keep) b.resize(keep);
        return b;
    };
    // After the header (flag at 4, description length at 6..7, "Hi" at 8..9) come the screen
    // length at 10..17, "abc", the mouse length at 21..28, "d" and the track length at 30..37, so
    // keeping 7, 25 or 34 bytes cuts a length field in half.
    const std::size_t l1 = 10; // offset of the screen length
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"other magic", with(0, {'M', 'T', 'V', '2'})},
        {"lower-case magic", with(0, {'m', 't', 'v', '1'})},
        {"ends inside the header", with(0, {}, 7)},
        {"description longer than the file", with(6, {0xFF, 0xFF})},
        {"negative screen length", LeBytes().text("MTV1").u8(0).u8(1).u16(0).i64(-1).v},
        {"screen length past the end", with(l1, {0xFF, 0, 0, 0, 0, 0, 0, 0})},
        {"screen length of 2^63 - 1", with(l1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"mouse length missing", with(0, {}, l1 + 8 + 3 + 4)},
        {"track length missing", with(0, {}, l1 + 8 + 3 + 8 + 1 + 4)},
        {"with sound, a track longer than the file",
         [] {
             // With sound set, a part must follow the track, so here a track one byte short of its
             // claimed 4 is invalid.
             auto b = smallFile;
             b[4] = 1;
             b.resize(b.size() - 1);
             return b;
         }()},
        {"sound flag without a sound length", with(4, {1})},
        {"sound longer than the file",
         [] {
             auto b = smallFile;
             b[4] = 1;
             const auto s = LeBytes().i64(1000).text("RIFF").v;
             b.insert(b.end(), s.begin(), s.end());
             return b;
         }()},
        {"negative sound length",
         [] {
             auto b = smallFile;
             b[4] = 1;
             const auto s = LeBytes().i64(INT64_MIN).v;
             b.insert(b.end(), s.begin(), s.end());
             return b;
         }()},
    };
    // The 2^63 - 1 case must fail even though adding it to its offset overflows a signed 64-bit
    // value.
    for (const auto& c : cases)
        EXPECT_EQ(openError(c.bytes), "Invalid file.") << c.name;
}

// Each case keeps smallFile up to the track length and appends a claimed length and some bytes.
// Track() holds only the bytes present, and none for a negative claim. ReadTrack returns only
// whole 4-byte points, so 3 bytes give none.
TEST(TutorialFile, WithoutSoundATrackLongerThanTheFileIsReadAsFarAsItGoes) {
    // The track is the last part: the player reads what there is of it.
    const std::size_t trackLength = 10 + 8 + 3 + 8 + 1; // offset of the track length
    const struct {
        const char* name;
        std::int64_t claimed;
        std::vector<std::uint8_t> present;
        std::int64_t length;
        std::vector<MousePoint> points;
    } cases[] = {
        {"one byte short", 4, {1, 0, 2}, 3, {}},
        {"two points of three", 12, {1, 0, 2, 0, 3, 0, 4, 0}, 8, {{1, 2}, {3, 4}}},
        {"2^63 - 1 bytes claimed", INT64_MAX, {5, 0, 6, 0}, 4, {{5, 6}}},
        {"nothing present", 4, {}, 0, {}},
        {"a negative length reads nothing", -4, {1, 0, 2, 0}, 0, {}},
    };
    for (const auto& c : cases) {
        auto bytes = smallFile;
        bytes.resize(trackLength);
        const auto tail = LeBytes().i64(c.claimed).bytes(c.present).v;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        MemoryStream stream(bytes);
        try {
            TutorialFile file(stream);
            EXPECT_EQ(file.Track().size(), c.length) << c.name;
            EXPECT_EQ(file.ReadTrack(), c.points) << c.name;
        } catch (const Error& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

// Of the 6 track bytes, 640 and 480 make one point, and the 2 bytes left over are dropped.
TEST(TutorialFile, TrackDropsAPartialRecord) {
    auto bytes = LeBytes()
                     .text("MTV1")
                     .u8(0)
                     .u8(1)
                     .u16(0)
                     .part("")
                     .part("")
                     .i64(6)
                     .u16(640)
                     .u16(480)
                     .u16(7)
                     .v;
    MemoryStream stream(bytes);
    TutorialFile file(stream);
    EXPECT_EQ(file.ReadTrack(), (std::vector<MousePoint>{{640, 480}}));
}

TEST(TutorialFile, BothAnimationsPlayFromOneOpenFileInTurn) {
    const auto screen = boaOf(40, 30, 0x102030, 6);
    const auto mouse = boaOf(8, 8, 0xA0B0C0, 4);
    // The process id keeps concurrent runs from sharing a file name.
    const std::string path = std::filesystem::temp_directory_path() /
                             ("tvx-tutorial-" + std::to_string(::getpid()) + ".mtv");
    {
        MemoryStream s(screen), m(mouse), t(LeBytes().u16(5).u16(6).u16(7).u16(8).v);
        MemoryStream sound(LeBytes().text("RIFF").v);
        FileStream out(path, FileStream::Mode::Create);
        TutorialContent content;
        content.scale = 2;
        content.description = std::string(65535, 'x'); // the longest there is
        content.screen = &s;
        content.mouse = &m;
        content.track = &t;
        content.sound = &sound;
        TutorialFile::Write(out, content);
    }
    FileStream in(path, FileStream::Mode::OpenRead);
    TutorialFile file(in);
    // Removed right after opening so nothing is left behind; everything after this reads through
    // in alone.
    std::filesystem::remove(path);
    EXPECT_EQ(file.Description().size(), 65535u);
    EXPECT_EQ(file.ReadTrack(), (std::vector<MousePoint>{{5, 6}, {7, 8}}));
    TBOA a, b;
    // Both decoders read parts of one file stream, and the loop below takes frames from each in
    // turn until neither yields one.
    a.SetStream(&file.Screen());
    b.SetStream(&file.Mouse());
    a.OpenRead();
    b.OpenRead();
    EXPECT_EQ(a.Width(), 40);
    EXPECT_EQ(b.Width(), 8);
    int framesA = 0, framesB = 0;
    for (bool more = true; more;) {
        const bool gotA = a.ReadFrame() >= 0;
        const bool gotB = b.ReadFrame() >= 0;
        framesA += gotA;
        framesB += gotB;
        more = gotA || gotB;
    }
    EXPECT_EQ(framesA, 6);
    EXPECT_EQ(framesB, 4);
    // The last frames were 5 and 3, so those pixels hold the base colour plus 5 and plus 3.
    EXPECT_EQ(a.Bitmap().rgb(5, 0), 0x102035u);
    EXPECT_EQ(b.Bitmap().rgb(3, 0), 0xA0B0C3u);
    EXPECT_EQ(std::string(file.Sound().begin(), file.Sound().end()), "RIFF");
}

// One empty stream serves as every part; 65536 characters exceed the u16 length, and a missing
// track is refused too.
TEST(TutorialFile, WriteRefusesWhatTheFormatCannotHold) {
    MemoryStream part, out;
    TutorialContent content;
    content.screen = content.mouse = content.track = &part;
    content.description = std::string(65536, 'x');
    EXPECT_THROW(TutorialFile::Write(out, content), Error);
    content.description.clear();
    content.track = nullptr;
    EXPECT_THROW(TutorialFile::Write(out, content), Error);
}
