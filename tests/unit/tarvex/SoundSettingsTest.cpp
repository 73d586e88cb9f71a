// Opening the desktop's sound settings: the first installed program of the list, started with its
// own arguments and no shell; a message when none is installed.

#include "tarvex/SoundSettings.h"

#include "appshell/Prompts.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

using namespace tvx;
using tvx::testing::ScopedEnv;
using tvx::testing::ScratchDir;

namespace {

class RecordedPrompts : public Prompts {
public:
    void message(const QString& text, Icon) override { messages.push_back(text.toStdString()); }
    Answer question(const QString&, Icon) override { return Answer::No; }
    std::vector<std::string> messages;
};

// A program that writes its arguments, one a line, to `log`.
void writeProgram(const std::string& path, const std::string& log) {
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << log
                        << ".part'\nmv '" << log << ".part' '" << log << "'\n";
    ::chmod(path.c_str(), 0755);
}

std::string waitForFile(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        std::ifstream in(path);
        if (in) {
            std::stringstream all;
            all << in.rdbuf();
            return all.str();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return "(never written)";
}

} // namespace

TEST(SoundSettings, NoProgramInstalledIsSaid) {
    ScratchDir dir;
    ScopedEnv path("PATH", dir.path().c_str());
    RecordedPrompts prompts;
    EXPECT_FALSE(OpenSoundSettings(prompts));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].find("No sound settings program"), std::string::npos);
}

TEST(SoundSettings, TheFirstInstalledProgramStartsWithItsArguments) {
    ScratchDir dir;
    // GNOME's comes before KDE's; the volume control before both is missing.
    writeProgram(dir / "gnome-control-center", dir / "gnome.log");
    writeProgram(dir / "systemsettings", dir / "kde.log");
    const std::string search = dir.path() + ":/bin:/usr/bin";
    ScopedEnv path("PATH", search.c_str());
    RecordedPrompts prompts;
    EXPECT_TRUE(OpenSoundSettings(prompts));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(waitForFile(dir / "gnome.log"), "sound\n");
    EXPECT_FALSE(std::ifstream(dir / "kde.log"));
}
