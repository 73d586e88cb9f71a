// TPartStream and TExeStream: streams over a range of another stream or file, whose reads stop at
// the range's end and whose seeks are clamped into it.

#include "core/formats/TExeStream.h"
#include "core/formats/TPartStream.h"

#include "core/Error.h"
#include "core/io/MemoryStream.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <unistd.h>

using namespace tvx;
namespace fs = std::filesystem;

namespace {

// Gives n bytes counting up from first, wrapping at 256, so each byte shows its own offset from
// first.
std::vector<std::uint8_t> counting(std::size_t n, std::uint8_t first = 0) {
    std::vector<std::uint8_t> v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

std::vector<std::uint8_t> readAll(Stream& s) {
    // A single readSome of up to 1000 bytes, enough for every stream in these tests. What the
    // stream returns at its end decides the size.
    std::vector<std::uint8_t> out(1000);
    out.resize(s.readSome(out.data(), out.size()));
    return out;
}

// Seeks on a stream of size 10, starting at position 4.
struct SeekCase {
    std::int64_t offset;
    SeekOrigin origin;
    std::int64_t want;
};
// The INT64_MIN and INT64_MAX cases add the offset to a base such as the size or position, so the
// sum must clamp rather than wrap.
const SeekCase seekCases[] = {
    {-5, SeekOrigin::Begin, 0},       {15, SeekOrigin::Begin, 10},
    {3, SeekOrigin::Begin, 3},        {-3, SeekOrigin::Current, 1},
    {-9, SeekOrigin::Current, 0},     {7, SeekOrigin::Current, 10},
    {-3, SeekOrigin::End, 7},         {5, SeekOrigin::End, 10},
    {INT64_MIN, SeekOrigin::End, 0},  {INT64_MAX, SeekOrigin::Current, 10},
    {INT64_MAX, SeekOrigin::End, 10}, {-11, SeekOrigin::End, 0},
};

// Resets to 4 before each case so every offset starts from the same place. It also checks that
// position agrees with what seek returned.
void checkSeeks(Stream& stream) {
    for (const auto& c : seekCases) {
        stream.seek(4, SeekOrigin::Begin);
        EXPECT_EQ(stream.seek(c.offset, c.origin), c.want)
            << "offset " << c.offset << " origin " << int(c.origin);
        EXPECT_EQ(stream.position(), c.want);
    }
}

class TempDir : public testing::Test {
protected:
    void SetUp() override {
        // The directory name holds the process id and the test name, so tests and runs do not
        // share files.
        m_dir = fs::temp_directory_path() /
                ("tvx-exe-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Always writes to the same path, replacing its contents, so each call gives a file holding
    // exactly these bytes.
    std::string file(const std::vector<std::uint8_t>& bytes) {
        const std::string path = (m_dir / "program").string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    static std::vector<std::uint8_t> contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A trailer is the data length as 4 little-endian bytes followed by the letters X, o, l, t.
    static std::vector<std::uint8_t> trailer(std::uint32_t n) {
        return {std::uint8_t(n),
                std::uint8_t(n >> 8),
                std::uint8_t(n >> 16),
                std::uint8_t(n >> 24),
                'X',
                'o',
                'l',
                't'};
    }
    // a is taken by value so the caller's vector is left untouched and the joined copy is
    // returned.
    static std::vector<std::uint8_t> join(std::vector<std::uint8_t> a,
                                          const std::vector<std::uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    fs::path m_dir;
};

using TExeStreamTest = TempDir;

} // namespace

TEST(TPartStream, ReadsStopAtThePartsEnd) {
    MemoryStream source(counting(100));
    // A part of source starting at offset 20 and 10 bytes long, so it reads source bytes 20 to 29.
    TPartStream part(source, 20, 10);
    EXPECT_EQ(part.size(), 10);
    EXPECT_EQ(readAll(part), counting(10, 20));
    std::uint8_t byte;
    // At the part's end read returns 0, even though the source still has data.
    EXPECT_EQ(part.read(&byte, 1), 0u);
    // a part reaching past the end of its source gives what the source has
    TPartStream tail(source, 95, 10);
    EXPECT_EQ(readAll(tail), counting(5, 95));
}

TEST(TPartStream, SeeksAreClampedIntoThePart) {
    MemoryStream source(counting(100));
    TPartStream part(source, 50, 10);
    checkSeeks(part);
    // Seeking before the start clamps to 0, which is source offset 50.
    part.seek(-5, SeekOrigin::Begin);
    std::uint8_t byte = 0;
    ASSERT_EQ(part.read(&byte, 1), 1u);
    EXPECT_EQ(byte, 50);
}

TEST(TPartStream, PartsSharingOneSourceReadInAnyInterleaving) {
    MemoryStream source(counting(30));
    // All three parts read through one source. Each keeps its own position, so reading in the
    // order c, a, b gives each part's next two bytes whatever the others did.
    TPartStream a(source, 0, 10), b(source, 10, 10), c(source, 20, 10);
    std::vector<std::uint8_t> got;
    std::uint8_t two[2];
    for (int round = 0; round < 5; ++round)
        for (TPartStream* part : {&c, &a, &b}) {
            ASSERT_EQ(part->read(two, 2), 2u);
            got.insert(got.end(), two, two + 2);
        }
    std::vector<std::uint8_t> want;
    for (int round = 0; round < 5; ++round)
        for (int start : {20, 0, 10})
            for (int i = 0; i < 2; ++i)
                want.push_back(std::uint8_t(start + 2 * round + i));
    EXPECT_EQ(got, want);
}

TEST(TPartStream, WritesNothing) {
    MemoryStream source(counting(10));
    TPartStream part(source, 0, 10);
    const std::uint8_t byte = 7;
    // write reports 0 bytes written. writeBuffer, which needs every byte written, throws instead,
    // and the source stays unchanged.
    EXPECT_EQ(part.write(&byte, 1), 0u);
    EXPECT_THROW(part.writeBuffer(&byte, 1), StreamWriteError);
    EXPECT_EQ(source.bytes(), counting(10));
}

TEST_F(TExeStreamTest, ReadsTheDataBeforeTheTrailer) {
    const auto program = counting(50, 100);
    // Layout is 50 bytes of program, then 10 bytes of data, then an 8-byte trailer. base is 68 - 8
    // - 10 = 50.
    const std::string path = file(join(join(program, counting(10)), trailer(10)));
    TExeStream stream(path, TExeStream::Access::ReadOnly);
    EXPECT_EQ(stream.base(), 50);
    EXPECT_EQ(stream.size(), 10);
    EXPECT_EQ(readAll(stream), counting(10)); // the trailer is not data
    checkSeeks(stream);
}

TEST_F(TExeStreamTest, EmptyDataAreaReadsNothing) {
    TExeStream stream(file(join(counting(20), trailer(0))), TExeStream::Access::ReadOnly);
    EXPECT_EQ(stream.size(), 0);
    std::uint8_t byte;
    EXPECT_EQ(stream.read(&byte, 1), 0u);
    // A seek on an empty area clamps to 0.
    EXPECT_EQ(stream.seek(5, SeekOrigin::Begin), 0);
    EXPECT_EQ(stream.read(&byte, 1), 0u);
}

// "Length reaching before the file" has a length of 5 but only 4 bytes before the trailer. The 4
// GiB length cannot fit either.
TEST_F(TExeStreamTest, FilesWithoutAUsableTrailerAreRefusedReadOnly) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"no magic", counting(40)},
        {"magic alone", {'X', 'o', 'l', 't'}},
        {"magic in the wrong case", join(counting(4), {0, 0, 0, 0, 'x', 'o', 'l', 't'})},
        {"length reaching before the file", join(counting(4), trailer(5))},
        {"length of 4 GiB", join(counting(4), trailer(0xFFFFFFFF))},
    };
    for (const auto& c : cases) {
        const std::string path = file(c.bytes);
        try {
            TExeStream stream(path, TExeStream::Access::ReadOnly);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), path + " does not contains any data written by Xolt ExeStream.")
                << c.name;
        }
        // A refused read-only open leaves the file byte for byte as it was.
        EXPECT_EQ(contents(path), c.bytes) << c.name;
    }
    // The whole file as data is fine.
    TExeStream whole(file(join(counting(4), trailer(4))), TExeStream::Access::ReadOnly);
    EXPECT_EQ(whole.base(), 0);
    EXPECT_EQ(readAll(whole), counting(4));
}

TEST_F(TExeStreamTest, ReadOnlyStreamRefusesWrites) {
    const auto bytes = join(counting(20), trailer(4));
    const std::string path = file(bytes);
    TExeStream stream(path, TExeStream::Access::ReadOnly);
    const std::uint8_t data[3] = {1, 2, 3};
    try {
        stream.write(data, 3);
        FAIL() << "wrote";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Can not write data to readonly stream.");
    }
    EXPECT_EQ(contents(path), bytes);
}

// Opening a file with no trailer in ReadWrite mode appends trailer(0) at once. Writes then grow
// the area and move the trailer after it.
TEST_F(TExeStreamTest, WritableStreamStartsAnEmptyAreaAndMovesTheTrailer) {
    const auto program = counting(30, 7);
    const std::string path = file(program);
    {
        TExeStream stream(path, TExeStream::Access::ReadWrite);
        EXPECT_EQ(stream.size(), 0);
        EXPECT_EQ(contents(path), join(program, trailer(0))); // grew by 8 bytes
        stream.writeBuffer(counting(10, 200).data(), 10);
        EXPECT_EQ(stream.size(), 10);
        EXPECT_EQ(stream.position(), 10);
    }
    // The scope end destroys the stream, after which the file holds program, data, trailer(10).
    EXPECT_EQ(contents(path), join(join(program, counting(10, 200)), trailer(10)));

    // Reopened: a write inside the data leaves the trailer; one past the end moves it.
    TExeStream stream(path, TExeStream::Access::ReadWrite);
    EXPECT_EQ(stream.base(), 30);
    stream.seek(2, SeekOrigin::Begin);
    const std::uint8_t ab[2] = {0xAA, 0xBB};
    stream.writeBuffer(ab, 2);
    auto data = counting(10, 200);
    data[2] = 0xAA;
    data[3] = 0xBB;
    EXPECT_EQ(contents(path), join(join(program, data), trailer(10)));
    // From position 9, the two-byte write overwrites the last byte and appends one, so the length
    // in the trailer becomes 11.
    stream.seek(-1, SeekOrigin::End);
    stream.writeBuffer(ab, 2);
    data[9] = 0xAA;
    data.push_back(0xBB);
    EXPECT_EQ(contents(path), join(join(program, data), trailer(11)));
    stream.seek(0, SeekOrigin::Begin);
    EXPECT_EQ(readAll(stream), data);
}

TEST_F(TExeStreamTest, TruncateCutsTheAreaAndTheFile) {
    const auto program = counting(16);
    const std::string path = file(join(join(program, counting(10, 50)), trailer(10)));
    TExeStream stream(path, TExeStream::Access::ReadWrite);
    stream.seek(0, SeekOrigin::End);
    // Truncating below the position moves the position back to the new size, 3. The file loses the
    // cut bytes and keeps a rewritten trailer.
    stream.truncate(3);
    EXPECT_EQ(stream.size(), 3);
    EXPECT_EQ(stream.position(), 3);
    EXPECT_EQ(contents(path), join(join(program, counting(3, 50)), trailer(3)));
    stream.truncate(0);
    EXPECT_EQ(contents(path), join(program, trailer(0)));
}

TEST_F(TExeStreamTest, MissingFileGivesTheOpenError) {
    EXPECT_THROW(TExeStream((m_dir / "absent").string(), TExeStream::Access::ReadOnly), Error);
    // Even ReadWrite does not create a missing file. It throws and leaves no file behind.
    EXPECT_THROW(TExeStream((m_dir / "absent").string(), TExeStream::Access::ReadWrite), Error);
    EXPECT_FALSE(fs::exists(m_dir / "absent"));
}
