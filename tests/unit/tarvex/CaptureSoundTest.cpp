// The capture sound on a real PulseAudio server of the test's own: what cannot be played is
// silent and harmless, and a server restarted under the program is found again.

#include "tarvex/CaptureSound.h"

#include "support/PrivateSoundServer.h"
#include "support/ToneWave.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

using namespace tvx;
using namespace tvx::testing;
using namespace std::chrono_literals;

namespace {

QString qs(const std::string& path) {
    return QString::fromStdString(path);
}

// Plays and waits for the sound (a quarter of a second) to be over.
void playAndWait(CaptureSound& capture, const std::string& file) {
    capture.play(qs(file));
    std::this_thread::sleep_for(600ms);
}

TEST(CaptureSound, WhatCannotBePlayedIsSilentAndHarmless) {
    PrivateSoundServer server;
    const ScratchDir& dir = server.dir();
    dir.write("text.wav", "not a wave file");
    ::mkdir((dir / "folder.wav").c_str(), 0700);
    // Reading a pipe nobody writes to would never end.
    ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
    TWave adpcm = toneWave(0.2, 0.5);
    TWaveFormat format = adpcm.Format();
    format.formatTag = 2;
    TWave::FromPcm(format, adpcm.Data(), adpcm.DataSize()).SaveToFile(dir / "adpcm.wav");
    toneWave(0.2, 0.5).SaveToFile(dir / "tone.wav");

    CaptureSound capture;
    SinkRecording recording(server);
    for (const std::string name :
         {"", "missing.wav", "text.wav", "folder.wav", "pipe.wav", "adpcm.wav"})
        playAndWait(capture, name.empty() ? name : dir / name);
    // The one that can be played is heard, so the silence before it was no deaf recording.
    playAndWait(capture, dir / "tone.wav");
    const auto sounds = soundsIn(recording.stop());
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_GE(sounds[0].start, 6 * 0.6 - 0.1);
}

TEST(CaptureSound, NoServerIsSilentAndHarmless) {
    ScratchDir dir;
    toneWave(0.2, 0.5).SaveToFile(dir / "tone.wav");
    ScopedEnv server("PULSE_SERVER", ("unix:" + dir / "nothing-here").c_str());
    CaptureSound capture;
    capture.play(qs(dir / "tone.wav"));
    capture.play(qs(dir / "tone.wav"));
}

TEST(CaptureSound, FindsAServerStartedAgain) {
    PrivateSoundServer server;
    toneWave(0.2, 0.5).SaveToFile(server.dir() / "tone.wav");
    CaptureSound capture;
    server.stop();
    capture.play(qs(server.dir() / "tone.wav")); // nothing to play on
    server.start();
    SinkRecording recording(server);
    playAndWait(capture, server.dir() / "tone.wav");
    EXPECT_EQ(soundsIn(recording.stop()).size(), 1u);
}

} // namespace
