/*
 * Checks the settings store, a registry-style text file kept beside a lock file, with a desktop
 * file for starting at login. writeKey reads the key on disk, passes it to a callback to change,
 * and replaces the file only when the whole result can be written. That is how earlier values and
 * other processes' values survive. readKey gives no key for a missing, unreadable or non-regular
 * store. Several tests fork children so that a blocking open or a concurrent writer cannot hang
 * the test process itself.
 */
#include "core/settings/RegFileStore.h"

#include "support/ScratchDir.h"

#include "core/settings/DesktopEntry.h"
#include "core/settings/ManagerSettings.h"
#include "core/settings/RegFile.h"
#include "core/settings/TarvexSettings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tvx;
using tvx::testing::ScopedEnv;
using tvx::testing::ScratchDir;

namespace {

class RegFileStoreTest : public ::testing::Test {
protected:
    ScratchDir dir;
    RegFileStore store{dir / "config/Xolt/Tvx3.reg", dir / "config/autostart/tvx3.desktop"};

    // Lists the names directly inside a subdirectory, to prove that a write leaves no temporary or
    // extra file behind.
    std::set<std::string> entries(const std::string& sub) const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir / sub))
            names.insert(e.path().filename().string());
        return names;
    }
};

TEST_F(RegFileStoreTest, AMissingFileIsAMissingKey) { EXPECT_FALSE(store.readKey()); }

TEST_F(RegFileStoreTest, WriteCreatesAPrivateFileAndKeepsOtherValues) {
    ASSERT_TRUE(store.writeKey([](RegistryKey& key) {
        key.setValue("PhotoPath", RegistryValue::text("/p/"));
        key.setValue("HideDelay", RegistryValue::dword(5));
    }));
    // The second write changes only HideDelay. PhotoPath survives because writeKey edits the key
    // already on disk.
    ASSERT_TRUE(store.writeKey(
        [](RegistryKey& key) { key.setValue("HideDelay", RegistryValue::dword(6)); }));
    const auto key = store.readKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->value("PhotoPath")->asText(), "/p/");
    EXPECT_EQ(key->value("HideDelay")->asDWord(), 6u);
    struct stat info {};
    ASSERT_EQ(::stat(store.storePath().c_str(), &info), 0);
    // The store is private to the user: 0600 for the file and 0700 for the directory the write
    // created.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir / "config/Xolt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Nothing but the store and its lock is left beside it.
    EXPECT_EQ(entries("config/Xolt"), (std::set<std::string>{"Tvx3.reg", "Tvx3.reg.lock"}));
}

// One damaged line of the store (garbage appended by hand, a line cut short) loses only its own
// value, as a damaged registry value would: the others are read, the next write carries them
// on, and the damaged file is kept as it was beside the store before that write replaces it.
TEST_F(RegFileStoreTest, ADamagedLineLosesOnlyItsValueAndTheFileIsKept) {
    TarvexSettings options;
    options.HideDelay = 700;
    options.AutoSave = {"/p/", "/v/", "/a/", 0, 9};
    ASSERT_TRUE(options.WriteOptions(store, false, "/usr/bin/Tarvex"));
    // The appended dword line is cut off and followed by control bytes. The earlier PCMFormat
    // line, written by WriteOptions, must still give 20.
    const std::string damaged =
        dir.read("config/Xolt/Tvx3.reg") + "\"PCMFormat\"=dword:0000\"\n\x01garbage\x1b[2J\n";
    dir.write("config/Xolt/Tvx3.reg", damaged);

    auto key = store.readKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->value("HideDelay")->asDWord(), 700u);
    EXPECT_EQ(key->value("AudioPath")->asText(), "/a/");
    EXPECT_EQ(key->value("AutoSavePriod")->asDWord(), 0u);
    EXPECT_EQ(key->value("PCMFormat")->asDWord(), 20u) << "the line before the damaged one";

    // The capture program's exit write keeps every option that could be read.
    TarvexSettings exit;
    exit.CaptureProLeft = 12;
    // A fresh settings object sets only CaptureProLeft, so every other value present after this
    // write was carried over from the damaged file.
    ASSERT_TRUE(exit.WriteExit(store));
    key = store.readKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->value("HideDelay")->asDWord(), 700u);
    EXPECT_EQ(key->value("AutoSaveNumber")->asDWord(), 9u);
    EXPECT_EQ(key->value("CaptureProLeft")->asDWord(), 12u);
    EXPECT_FALSE(RegFile::parse(dir.read("config/Xolt/Tvx3.reg")).damaged);

    // The damaged bytes are kept unchanged in the .bad copy, with the same private mode as the
    // store.
    EXPECT_EQ(dir.read("config/Xolt/Tvx3.reg.bad"), damaged);
    struct stat info {};
    ASSERT_EQ(::stat(store.damagedCopyPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(entries("config/Xolt"),
              (std::set<std::string>{"Tvx3.reg", "Tvx3.reg.bad", "Tvx3.reg.lock"}));
    // A sound store makes no copy: the kept one stays as it was.
    ASSERT_TRUE(exit.WriteExit(store));
    EXPECT_EQ(dir.read("config/Xolt/Tvx3.reg.bad"), damaged);
}

// A pipe where the store should be must not hang the programs (or tvx settings, tvx purge) on
// an open that waits for a writer: reading gives no key and writing fails, at once.
TEST_F(RegFileStoreTest, APipeInPlaceOfTheStoreNeverBlocks) {
    std::filesystem::create_directories(dir / "config/Xolt");
    // A named pipe stands where the store file goes, and opening it for reading could wait forever
    // for a writer.
    ASSERT_EQ(::mkfifo(store.storePath().c_str(), 0600), 0);
    // The read and the write run in a child, so a hang blocks only the child; the child exits 0
    // only when both of them failed.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool read = store.readKey().has_value();
        const bool written = store.writeKey([](RegistryKey&) {});
        ::_exit(!read && !written ? 0 : 1);
    }
    int status = 0;
    pid_t done = 0;
    // Polls up to 1000 times at 10 ms apart, about ten seconds, before killing the child and
    // failing.
    for (int waited = 0; waited < 1000 && done == 0; ++waited) {
        done = ::waitpid(child, &status, WNOHANG);
        if (done == 0) ::usleep(10000);
    }
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "reading a pipe as the store blocked";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat info {};
    // lstat is used so the check sees the path itself: a write must not have renamed a new file
    // over the pipe.
    ASSERT_EQ(::lstat(store.storePath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was replaced";
}

TEST_F(RegFileStoreTest, AFailedWriteChangesNothing) {
    ASSERT_TRUE(store.writeKey(
        [](RegistryKey& key) { key.setValue("PCMFormat", RegistryValue::dword(3)); }));
    const std::string before = dir.read("config/Xolt/Tvx3.reg");
    // A value name with a line break cannot be written in this form, so the whole write fails,
    // including the valid PCMFormat change.
    EXPECT_FALSE(store.writeKey([](RegistryKey& key) {
        key.setValue("PCMFormat", RegistryValue::dword(4));
        key.setValue("bad\nname", RegistryValue::dword(4)); // the form cannot hold it
    }));
    EXPECT_EQ(dir.read("config/Xolt/Tvx3.reg"), before);
    EXPECT_EQ(entries("config/Xolt"), (std::set<std::string>{"Tvx3.reg", "Tvx3.reg.lock"}));

    dir.write("blocked", "a file where the settings directory should be");
    // A regular file stands where a directory of the store path must go, so that directory cannot
    // be created.
    RegFileStore blocked(dir / "blocked/Xolt/Tvx3.reg", dir / "blocked/autostart/tvx3.desktop");
    EXPECT_FALSE(blocked.writeKey([](RegistryKey&) {}));
    EXPECT_FALSE(blocked.readKey());
    EXPECT_FALSE(blocked.writeRunEntry("/usr/bin/Tarvex"));
    // A store that exists but cannot be read is neither read nor replaced.
    std::filesystem::create_directories(dir / "odd/Tvx3.reg");
    RegFileStore unreadable(dir / "odd/Tvx3.reg", dir / "odd/tvx3.desktop");
    EXPECT_FALSE(unreadable.readKey());
    EXPECT_FALSE(unreadable.writeKey([](RegistryKey&) {}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "odd/Tvx3.reg"));
    RegFileStore nowhere({}, {});
    EXPECT_FALSE(nowhere.writeKey([](RegistryKey&) {}));
    EXPECT_FALSE(nowhere.runEntryExists());
}

TEST_F(RegFileStoreTest, StoreFileFollowsTheUsersConfigDirectory) {
    // An absolute XDG_CONFIG_HOME holds both the store directory and the autostart directory.
    const ScopedEnv config("XDG_CONFIG_HOME", (dir / "xdg").c_str());
    const RegFileStore user = RegFileStore::forUser();
    EXPECT_EQ(user.storePath(), dir / "xdg/Xolt/Tvx3.reg");
    EXPECT_EQ(user.autostartPath(), dir / "xdg/autostart/tvx3.desktop");
    // A relative XDG_CONFIG_HOME is ignored, and the store falls back to .config under HOME.
    const ScopedEnv relative("XDG_CONFIG_HOME", "xdg");
    const ScopedEnv home("HOME", (dir / "home").c_str());
    EXPECT_EQ(RegFileStore::forUser().storePath(), dir / "home/.config/Xolt/Tvx3.reg");
}

TEST_F(RegFileStoreTest, RunEntryIsAnAutostartFile) {
    EXPECT_FALSE(store.runEntryExists());
    const std::string program = "/opt/my $tools/it's \"here\"\\now/100%/Tarvex";
    ASSERT_TRUE(store.writeRunEntry(program));
    EXPECT_TRUE(store.runEntryExists());
    const std::string entry = dir.read("config/autostart/tvx3.desktop");
    EXPECT_EQ(entry, AutostartEntry(program));
    // In the file, each $, double quote and backslash inside the quotes is preceded by two
    // backslashes. The Exec quoting adds one, and the desktop file's own string escaping doubles
    // it; a % becomes %%.
    EXPECT_NE(entry.find("\nExec=\"/opt/my \\\\$tools/it's \\\\\"here\\\\\"\\\\\\\\now/100%%/"
                         "Tarvex\"\n"),
              std::string::npos)
        << entry;
    EXPECT_TRUE(store.deleteRunEntry());
    EXPECT_FALSE(store.runEntryExists());
    EXPECT_TRUE(store.deleteRunEntry()) << "an absent entry is already gone";
}

TEST(DesktopEntry, ExecArgumentQuotesEverythingAShellOrLauncherWouldRead) {
    struct Case {
        const char* path;
        const char* exec;
    };
    // Semicolons, pipes and ampersands stay as they are inside the double quotes. A line break and
    // a tab become two-character escapes.
    const Case cases[] = {
        {"/usr/bin/Tarvex", "\"/usr/bin/Tarvex\""},
        {"/a b/T", "\"/a b/T\""},
        {"/a$HOME", "\"/a\\\\$HOME\""},
        {"/a`id`", "\"/a\\\\`id\\\\`\""},
        {"/a\"b", "\"/a\\\\\"b\""},
        {"/a\\b", "\"/a\\\\\\\\b\""},
        {"/a%f", "\"/a%%f\""},
        {"/a\nb\tc", "\"/a\\nb\\tc\""},
        {"/a;b|c&d", "\"/a;b|c&d\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExecArgument(c.path), c.exec) << c.path;
}

// Two processes write through the same store at once, each its own values many times over and
// then its program's exit values; nothing either wrote may be missing, and a reader meanwhile
// must never meet a damaged file.
TEST_F(RegFileStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    // Each child writes 150 names of its own, so any lost update shows up as a missing name.
    constexpr int Writes = 150;
    // The store exists before the children start, so a read that finds no key during the run can
    // only be a failed or damaged read.
    ASSERT_TRUE(store.writeKey([](RegistryKey&) {}));
    const auto writer = [&](char tag) {
        RegFileStore own(store.storePath(), store.autostartPath());
        for (int i = 0; i < Writes; ++i) {
            const bool ok = own.writeKey([&](RegistryKey& key) {
                key.setValue(std::string(1, tag) + std::to_string(i), RegistryValue::dword(i));
            });
            if (!ok)
                return 1;
        }
        // After its loop, each child makes its program's exit write, which must also keep
        // everything the other child wrote.
        if (tag == 'T') {
            TarvexSettings tarvex;
            tarvex.CaptureProLeft = -7;
            tarvex.CaptureRect = {1, 2, 3, 4};
            return tarvex.WriteExit(own) ? 0 : 1;
        }
        ManagerSettings manager;
        manager.ManagerProFull = true;
        manager.ManagerProWidth = 800;
        return manager.WriteExit(own) ? 0 : 1;
    };
    pid_t children[2];
    const char tags[2] = {'T', 'M'};
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0)
            ::_exit(writer(tags[c]));
    }
    int damagedReads = 0;
    // The parent reads while the children write, and counts each read that gives no key.
    for (int i = 0; i < 300; ++i)
        damagedReads += store.readKey() ? 0 : 1;
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(damagedReads, 0);

    const auto key = store.readKey();
    ASSERT_TRUE(key);
    for (const char tag : tags) {
        for (int i = 0; i < Writes; ++i) {
            const auto* value = key->value(std::string(1, tag) + std::to_string(i));
            ASSERT_TRUE(value) << tag << i << " was lost";
            EXPECT_EQ(value->asDWord(), std::uint32_t(i));
        }
    }
    // CaptureRect is stored as binary, four 32-bit little-endian numbers. CaptureProLeft -7 is
    // stored as the dword of its two's complement.
    EXPECT_EQ(key->value("CaptureRect")->data, (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0,
                                                                           3, 0, 0, 0, 4, 0, 0, 0}));
    EXPECT_EQ(key->value("CaptureProLeft")->asDWord(), std::uint32_t(-7));
    EXPECT_TRUE(key->value("ManagerProFull")->asDWord());
    EXPECT_EQ(key->value("ManagerProWidth")->asDWord(), 800u);
    EXPECT_EQ(entries("config/Xolt"), (std::set<std::string>{"Tvx3.reg", "Tvx3.reg.lock"}));
}

} // namespace
