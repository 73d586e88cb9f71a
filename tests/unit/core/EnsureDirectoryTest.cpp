/*
 * Tests EnsureDirectory, ProgramFile and ProgramDirectory, and FindTempDir. EnsureDirectory
 * creates a chain of directories with mode 0700, and the tests check its true/false result for
 * existing, created and blocked paths. The FindTempDir tests point HOME, TMPDIR and XDG_CACHE_HOME
 * at a scratch tree and check the order it falls back through. That order is the cache directory,
 * then a per-user directory in the temporary path, then the program directory given as its
 * argument.
 */
#include "core/settings/EnsureDirectory.h"

#include "support/ScratchDir.h"

#include "core/settings/UserDirectories.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tvx;
using tvx::testing::ScopedEnv;
using tvx::testing::ScratchDir;

namespace {

// lstat does not follow a symlink, and 07777 keeps the permission bits plus setuid, setgid and
// sticky, so extra bits would fail the 0700 check.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(EnsureDirectory, CreatesTheWholeChainPrivateToTheUser) {
    ScratchDir dir;
    struct Case {
        std::string path;
        bool result;
    };
    dir.write("file", "x");
    // Trailing slashes and doubled slashes are accepted. An existing file anywhere in the path
    // makes the result false, as does an empty path.
    const Case cases[] = {
        {dir / "a/b/c/", true},
        {dir / "a/b/c", true},         // exists already
        {dir / "d/e", true},           // the last name is a directory too
        {dir / "f//g/", true},
        {dir.path(), true},
        {dir / "file", false},         // a file is not a directory
        {dir / "file/sub/", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnsureDirectory(c.path), c.result) << c.path;
    // Every level the call created has mode 0700, not only the last one.
    for (const char* made : {"a", "a/b", "a/b/c", "d", "d/e", "f", "f/g"})
        EXPECT_EQ(modeOf(dir / made), 0700u) << made;
}

TEST(ProgramDirectory, IsWhereTheRunningProgramLies) {
    const std::string file = ProgramFile();
    // The test program itself is core_tests, so the file name part of ProgramFile must match.
    EXPECT_EQ(file.substr(file.rfind('/') + 1), "core_tests");
    // ProgramDirectory ends with a slash, so appending the file name rebuilds ProgramFile.
    EXPECT_EQ(ProgramDirectory() + "core_tests", file);
}

class TempDirTest : public ::testing::Test {
protected:
    ScratchDir dir;
    // Members are built in declaration order, so dir exists before HOME and TMPDIR are pointed
    // into it.
    ScopedEnv home{"HOME", (dir / "home").c_str()};
    ScopedEnv tmp{"TMPDIR", (dir / "tmp").c_str()};
    void SetUp() override {
        std::filesystem::create_directories(dir / "home");
        std::filesystem::create_directories(dir / "tmp");
        std::filesystem::create_directories(dir / "bin");
        // A plain file named blocked makes any directory path below it impossible to create.
        dir.write("blocked", "a file where a directory should be");
    }
    // The expected private temporary directory is under TMPDIR, named with the effective user id
    // and ending in a slash.
    const std::string privateTemp = dir / ("tmp/tvx-" + std::to_string(::geteuid()) + "/");
};

TEST_F(TempDirTest, IsTheCacheDirectoryCreatedPrivate) {
    const ScopedEnv cache("XDG_CACHE_HOME", (dir / "cache/deep").c_str());
    // The cache variable's directory is created, intermediate levels included, and returned with a
    // trailing slash.
    EXPECT_EQ(FindTempDir(dir / "bin/"), dir / "cache/deep/");
    EXPECT_EQ(modeOf(dir / "cache/deep"), 0700u);
}

TEST_F(TempDirTest, ARelativeCacheVariableIsIgnored) {
    const ScopedEnv cache("XDG_CACHE_HOME", "relative/cache");
    // A relative XDG_CACHE_HOME is skipped, and the cache under HOME is used.
    EXPECT_EQ(FindTempDir(dir / "bin/"), dir / "home/.cache/");
}

TEST_F(TempDirTest, FallsBackToAPrivateDirectoryInTheTemporaryPath) {
    const ScopedEnv cache("XDG_CACHE_HOME", (dir / "blocked/cache").c_str());
    // When the cache directory cannot be made, the per-user directory in TMPDIR is used and
    // created with mode 0700.
    EXPECT_EQ(FindTempDir(dir / "bin/"), privateTemp);
    EXPECT_EQ(modeOf(privateTemp), 0700u);
}

TEST_F(TempDirTest, RefusesATemporaryDirectoryOthersCouldHavePlaced) {
    const ScopedEnv cache("XDG_CACHE_HOME", (dir / "blocked/cache").c_str());
    // Open to everybody: someone else may have made it.
    std::filesystem::create_directory(privateTemp);
    ::chmod(privateTemp.c_str(), 0777);
    // A per-user directory that already exists with mode 0777 is not used, and the program
    // directory comes back with a slash added.
    EXPECT_EQ(FindTempDir(dir / "bin"), dir / "bin/");
    // A link to somewhere else.
    std::filesystem::remove(privateTemp);
    std::filesystem::create_directories(dir / "elsewhere");
    ::chmod((dir / "elsewhere").c_str(), 0700);
    // The link is placed at the path without its trailing slash, so the name itself is the symlink
    // and is refused as well.
    std::filesystem::create_directory_symlink(dir / "elsewhere",
                                              privateTemp.substr(0, privateTemp.size() - 1));
    EXPECT_EQ(FindTempDir(dir / "bin/"), dir / "bin/");
}

} // namespace
