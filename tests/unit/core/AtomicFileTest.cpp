/*
 * Checks the file writing helpers, which build the new content in a temporary file beside the
 * target and put it in place only when the write succeeds. It also checks the readers that accept
 * only regular files. Each test gets a fresh ScratchDir. The entries helper checks that no
 * temporary file is left behind, and firstTemporary predicts the name the first temporary takes.
 * FullDiskTest mounts a 64 KiB tmpfs to produce a real out-of-space error.
 */
#include "core/io/AtomicFile.h"

#include "support/ScratchDir.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tvx;
using tvx::testing::ScratchDir;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    ScratchDir dir;

    std::set<std::string> entries(const std::string& sub = "") const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir / sub))
            names.insert(e.path().filename().string());
        return names;
    }
    // Masks with 07777 to keep only the permission bits and drop the file-type bits.
    mode_t modeOf(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(::stat((dir / name).c_str(), &info), 0) << name;
        return info.st_mode & 07777;
    }
    // The name the first temporary file for name takes in this process.
    std::string firstTemporary(const std::string& name) const {
        // For example, out.raw.tmp-<pid>-1: the suffix counts up from 1 within the process.
        return name + ".tmp-" + std::to_string(::getpid()) + "-1";
    }
};

// Returns the whole Error text so tests can compare the message; other exception types propagate.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndKeepsItsModeUnlessOneIsGiven) {
    // With umask 022, a new file gets 0666 & ~022 = 0644. The old mask is restored before the end.
    const mode_t oldMask = ::umask(022);
    ReplaceFile(dir / "new.txt", [](Stream& out) { out.writeBuffer("new", 3); });
    EXPECT_EQ(dir.read("new.txt"), "new");
    EXPECT_EQ(modeOf("new.txt"), 0644u) << "a new file: 0666 less the umask";

    dir.write("program", "#!/bin/sh\nold\n");
    ::chmod((dir / "program").c_str(), 0750);
    ReplaceFile(dir / "program", [](Stream& out) { out.writeBuffer("#!/bin/sh\n", 10); });
    EXPECT_EQ(dir.read("program"), "#!/bin/sh\n");
    EXPECT_EQ(modeOf("program"), 0750u) << "a program stays runnable";

    ReplaceFile(dir / "program", "private", 0600);
    EXPECT_EQ(modeOf("program"), 0600u);
    ::umask(oldMask);
    EXPECT_EQ(entries(), (std::set<std::string>{"new.txt", "program"}));
}

TEST_F(AtomicFileTest, AFailureLeavesTheOldFileAndNoTemporaryOne) {
    dir.write("photo.bmp", "the old photo");
    EXPECT_THROW(ReplaceFile(dir / "photo.bmp",
                             [](Stream& out) {
                                 out.writeBuffer("half a new", 10);
                                 throw Error("The input ends inside a frame");
                             }),
                 Error);
    EXPECT_EQ(dir.read("photo.bmp"), "the old photo");
    {
        // An AtomicFile destroyed without committing leaves the target as it was.
        AtomicFile abandoned(dir / "photo.bmp");
        abandoned.stream().writeBuffer("never committed", 15);
    }
    EXPECT_EQ(dir.read("photo.bmp"), "the old photo");
    // A missing directory fails and leaves no temporary anywhere.
    EXPECT_THROW(ReplaceFile(dir / "missing/photo.bmp", "x", 0644), Error);
    EXPECT_EQ(entries(), (std::set<std::string>{"photo.bmp"}));
}

// The temporary file is created exclusively under a name of its own: a file that already has
// the name it would take belongs to someone else and is passed over, and no clean-up ever
// removes it, whether the write succeeds or fails.
TEST_F(AtomicFileTest, ATakenTemporaryNameIsPassedOverAndNeverRemoved) {
    dir.write("out.raw", "old");
    dir.write(firstTemporary("out.raw"), "someone else's file");
    ReplaceFile(dir / "out.raw", "new", 0644);
    EXPECT_EQ(dir.read("out.raw"), "new");
    EXPECT_THROW(ReplaceFile(dir / "out.raw", [](Stream&) { throw Error("failed"); }), Error);
    EXPECT_EQ(dir.read("out.raw"), "new");
    EXPECT_EQ(dir.read(firstTemporary("out.raw")), "someone else's file");
    EXPECT_EQ(entries(), (std::set<std::string>{"out.raw", firstTemporary("out.raw")}));

    // A link with that name is not followed either.
    ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / firstTemporary("linked")).c_str()), 0);
    ReplaceFile(dir / "linked", "content", 0644);
    EXPECT_FALSE(dir.exists("target"));
    EXPECT_EQ(dir.read("linked"), "content");
}

TEST_F(AtomicFileTest, ALinkKeepsPointingAtTheReplacedFile) {
    dir.write("dotfiles/Tvx3.reg", "old");
    std::filesystem::create_directories(dir / "config");
    ASSERT_EQ(::symlink((dir / "dotfiles/Tvx3.reg").c_str(), (dir / "config/Tvx3.reg").c_str()), 0);
    // Replacing through a symlink writes the file the link points at and keeps the link itself.
    ReplaceFile(dir / "config/Tvx3.reg", "new", 0600);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "config/Tvx3.reg"));
    EXPECT_EQ(dir.read("dotfiles/Tvx3.reg"), "new");
    EXPECT_EQ(entries("config"), (std::set<std::string>{"Tvx3.reg"}));
    EXPECT_EQ(entries("dotfiles"), (std::set<std::string>{"Tvx3.reg"}));
}

TEST_F(AtomicFileTest, NamesThatAreNoRegularFile) {
    // A device is written, never renamed over (tests may run as root, who could).
    ReplaceFile("/dev/null", [](Stream& out) { out.writeBuffer("discarded", 9); });
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    std::filesystem::create_directories(dir / "folder");
    EXPECT_EQ(messageOf([&] { ReplaceFile(dir / "folder", "x", 0644); }),
              "Cannot write file \"" + dir / "folder" + "\". Is a directory");
    EXPECT_EQ(entries(), (std::set<std::string>{"folder"}));
}

TEST_F(AtomicFileTest, ReadingTakesOnlyRegularFilesAndNeverWaits) {
    // A missing file yields an empty result rather than an error.
    EXPECT_FALSE(OpenRegularFile(dir / "missing"));
    EXPECT_FALSE(ReadFileStart(dir / "missing", 10));
    dir.write("settings", "0123456789");
    EXPECT_EQ(ReadFileStart(dir / "settings", 4), "0123");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // A FIFO is refused by name.
    EXPECT_EQ(messageOf([&] { OpenRegularFile(dir / "pipe"); }),
              "Cannot open file \"" + dir / "pipe" + "\". Not a regular file");
    std::filesystem::create_directories(dir / "folder");
    EXPECT_EQ(messageOf([&] { ReadFileStart(dir / "folder", 10); }),
              "Cannot open file \"" + dir / "folder" + "\". Is a directory");
}

// A real full disk: a small tmpfs of our own (skipped where mounting is not allowed).
class FullDiskTest : public AtomicFileTest {
protected:
    std::string disk;
    bool mounted = false;

    void SetUp() override {
        disk = dir / "disk";
        std::filesystem::create_directories(disk);
        // Mounting usually needs privileges, so the test is skipped if the mount fails.
        mounted = ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted) GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    }
    void TearDown() override {
        // MNT_DETACH detaches the mount even while something still uses it.
        if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
    }
};

TEST_F(FullDiskTest, AFullDiskKeepsTheOldFileAndSaysWhichFileAndWhy) {
    const std::string path = disk + "/photo.bmp";
    ReplaceFile(path, "the old photo", 0644);
    // The 256 KiB write cannot fit in the 64 KiB tmpfs.
    const std::string large(256 * 1024, 'x');
    EXPECT_EQ(messageOf([&] { ReplaceFile(path, large, 0644); }),
              "Stream write error in file \"" + path + "\". No space left on device");
    EXPECT_EQ(dir.read("disk/photo.bmp"), "the old photo");
    EXPECT_EQ(entries("disk"), (std::set<std::string>{"photo.bmp"}));

    // Any stream on a file names it, with the system's reason.
    FileStream file(disk + "/other", FileStream::Mode::Create);
    EXPECT_EQ(messageOf([&] { file.writeBuffer(large.data(), large.size()); }),
              "Stream write error in file \"" + disk + "/other\". No space left on device");
}

} // namespace
