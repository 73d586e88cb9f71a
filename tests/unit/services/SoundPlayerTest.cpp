// The sound player on a real PulseAudio server of the test's own, heard through a recording of
// the sink it plays into.

#include "platform/services/sound/SoundSystem.h"

#include "support/PrivateSoundServer.h"
#include "support/ToneWave.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

using namespace tvx;
using namespace tvx::testing;
using namespace std::chrono_literals;

namespace {

// Levels in the sink recording are shares of this. For example, 0.5 ± 0.1 of it accepts peaks from
// about 13107 to 19660.
constexpr int FullScale = 32767;

// Members are built in declaration order, so the server exists before SoundSystem::open runs. The
// player reference borrows from sound, which outlives it.
class SoundPlayerTest : public ::testing::Test {
protected:
    PrivateSoundServer server;
    std::unique_ptr<SoundSystem> sound = SoundSystem::open("tvx test");
    SoundPlayer& player = sound->player();

    // An ASSERT here ends the test before any call reaches a system that found no server.
    void SetUp() override { ASSERT_TRUE(sound->connected()); }

    // Plays the wave to its end (or fails the test when it never ends) and leaves a gap of
    // silence after it.
    void playToTheEnd(const TWave& wave) {
        player.play(wave);
        // EXPECT, not ASSERT: a sound that never ends fails the test, but the loop that calls this
        // goes on.
        EXPECT_TRUE(waitFor([&] { return !player.playing(); })) << "the sound never ended";
        // The gap of silence keeps sounds played one after another apart in the recording, so each
        // is counted on its own.
        std::this_thread::sleep_for(300ms);
    }
};

TEST_F(SoundPlayerTest, EverySoundIsHeardWholeAtItsLevel) {
    SinkRecording recording(server);
    const TWave shutter = toneWave(0.2, 0.5);
    // Many plays in a row catch a sound that is dropped or that runs into the next one.
    constexpr int plays = 10;
    for (int i = 0; i < plays; ++i)
        playToTheEnd(shutter);
    const auto sounds = soundsIn(recording.stop());
    // ASSERT, because the loop below reads every sound and the count must already be right.
    ASSERT_EQ(sounds.size(), std::size_t(plays));
    for (const auto& heard : sounds) {
        EXPECT_NEAR(heard.peak, 0.5 * FullScale, 0.1 * FullScale) << "at " << heard.start << " s";
        // Neither cut short nor stretched: about the tone's 0.2 s.
        EXPECT_GE(heard.loud, 0.14) << "at " << heard.start << " s";
        EXPECT_LE(heard.loud, 0.3) << "at " << heard.start << " s";
    }
}

// The peak check shows that each width, channel count and rate, signed, unsigned or float, reaches
// the sink at the same level.
TEST_F(SoundPlayerTest, EveryPcmLayoutPlaysAtItsLevel) {
    struct Layout {
        std::uint16_t tag, bits, channels;
        std::uint32_t rate;
    };
    const Layout layouts[] = {
        {TWaveFormat::Pcm, 8, 1, 11025},  // unsigned samples
        {TWaveFormat::Pcm, 16, 2, 44100}, //
        {TWaveFormat::Pcm, 24, 1, 48000}, //
        {TWaveFormat::Pcm, 32, 2, 22050}, //
        {IeeeFloatTag, 32, 1, 8000},      //
    };
    SinkRecording recording(server);
    for (const auto& layout : layouts)
        playToTheEnd(toneWave(layout.tag, layout.bits, layout.channels, layout.rate, 0.2, 0.5));
    const auto sounds = soundsIn(recording.stop());
    // ASSERT, not EXPECT: the loop indexes layouts by each sound's position, so more sounds than
    // layouts would read past the array.
    ASSERT_EQ(sounds.size(), std::size(layouts));
    for (std::size_t i = 0; i < sounds.size(); ++i)
        EXPECT_NEAR(sounds[i].peak, 0.5 * FullScale, 0.1 * FullScale)
            << layouts[i].bits << " bits, " << layouts[i].channels << " channels";
}

// The 2 s tone is cut after 300 ms by a quarter-scale 0.2 s tone with no gap between them, so the
// recording holds one sound that is loud for under a second.
TEST_F(SoundPlayerTest, NewSoundStopsThePlayingOne) {
    SinkRecording recording(server);
    player.play(toneWave(2.0, 0.5));
    std::this_thread::sleep_for(300ms);
    playToTheEnd(toneWave(0.2, 0.25));
    const auto samples = recording.stop();
    const auto sounds = soundsIn(samples);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_LT(sounds[0].loud, 1.0) << "the first sound went on";
    // The quieter second sound is what ends it.
    std::size_t last = samples.size();
    // Samples at or below 3000, about 9% of full scale, count as quiet. The walk stops just after
    // the last loud sample.
    while (last > 0 && std::abs(int(samples[last - 1])) <= 3000)
        --last;
    int endPeak = 0;
    // The min keeps the start index at zero or above when fewer than a tenth of a second of
    // samples come before last.
    for (std::size_t i = last - std::min(last, std::size_t(SinkRecording::Rate / 10)); i < last;
         ++i)
        endPeak = std::max(endPeak, std::abs(int(samples[i])));
    // 0.25 ± 0.07 of full scale is about 5898 to 10486, the second tone's level, well below the
    // first tone's 16384.
    EXPECT_NEAR(endPeak, 0.25 * FullScale, 0.07 * FullScale);
}

TEST_F(SoundPlayerTest, StopEndsTheSoundAtOnce) {
    SinkRecording recording(server);
    player.play(toneWave(2.0, 0.5));
    EXPECT_TRUE(player.playing());
    std::this_thread::sleep_for(300ms);
    player.stop();
    EXPECT_FALSE(player.playing());
    player.stop(); // nothing left to stop
    // The wait after stop gives the recording time to show any sound that went on.
    std::this_thread::sleep_for(300ms);
    const auto sounds = soundsIn(recording.stop());
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_LT(sounds[0].loud, 1.0);
}

TEST_F(SoundPlayerTest, AudibleFrameFollowsThePlaybackClock) {
    EXPECT_FALSE(player.audibleFrame()) << "nothing plays yet";
    constexpr std::int64_t Frames = 44100; // one second
    player.play(toneWave(1.0, 0.5));
    struct Reading {
        std::chrono::steady_clock::time_point when;
        std::int64_t frame;
    };
    std::vector<Reading> readings;
    const auto end = std::chrono::steady_clock::now() + 10s;
    // audibleFrame is read every 20 ms until playing ends. The 10 s cap keeps a sound that never
    // ends from hanging the loop.
    while (player.playing() && std::chrono::steady_clock::now() < end) {
        if (const auto frame = player.audibleFrame())
            readings.push_back({std::chrono::steady_clock::now(), *frame});
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_FALSE(player.playing()) << "the sound never ended";
    EXPECT_FALSE(player.audibleFrame()) << "the sound has ended";
    // Ten readings need about 200 ms of play, so the clock has to show a value for most of the
    // second.
    ASSERT_GE(readings.size(), 10u);
    for (std::size_t i = 1; i < readings.size(); ++i)
        EXPECT_GE(readings[i].frame, readings[i - 1].frame) << "the clock went back";
    EXPECT_LE(readings.back().frame, Frames);
    EXPECT_GE(readings.back().frame, Frames * 8 / 10) << "the clock stopped short of the end";
    // The whole sound is handed to the server at once: what is heard lags far behind it and
    // moves at the sample rate.
    EXPECT_LT(readings.front().frame, Frames / 2);
    const Reading& first = readings.front();
    // The reading taken at least 400 ms later must still be short of the end, so the rate is
    // measured while the clock moves and not after it has stopped at Frames.
    const auto later = std::find_if(readings.begin(), readings.end(), [&](const Reading& r) {
        return r.when - first.when >= 400ms && r.frame < Frames;
    });
    ASSERT_NE(later, readings.end());
    const double seconds = std::chrono::duration<double>(later->when - first.when).count();
    // A 30% tolerance accepts 30870 to 57330 frames a second.
    EXPECT_NEAR(double(later->frame - first.frame) / seconds, 44100, 44100 * 0.3);

    // A longer tone, stopped once it has a frame, checks that stop clears audibleFrame too.
    player.play(toneWave(2.0, 0.5));
    EXPECT_TRUE(waitFor([&] { return player.audibleFrame().has_value(); }));
    player.stop();
    EXPECT_FALSE(player.audibleFrame()) << "stopped";
}

TEST_F(SoundPlayerTest, FormatsTheServerCannotPlayAreRefused) {
    struct Layout {
        std::uint16_t tag, bits, channels;
        std::uint32_t rate;
    };
    const Layout layouts[] = {
        {2, 4, 1, 22050},                 // ADPCM, compressed
        {TWaveFormat::Pcm, 12, 1, 22050}, // no such sample width
        {TWaveFormat::Pcm, 16, 0, 22050}, // no channel
        {TWaveFormat::Pcm, 16, 1, 0},     // no rate
        {IeeeFloatTag, 64, 1, 22050},     // doubles
    };
    for (const auto& layout : layouts) {
        TWaveFormat format;
        format.formatTag = layout.tag;
        format.bitsPerSample = layout.bits;
        format.channels = layout.channels;
        format.samplesPerSec = layout.rate;
        // The max keeps blockAlign at least 1. For example, 4-bit mono gives 1 * 4 / 8 = 0, and
        // the channel-less layout gives 0; both become 1.
        format.blockAlign = std::uint16_t(std::max(1, layout.channels * layout.bits / 8));
        const std::uint8_t data[64] = {};
        try {
            player.play(TWave::FromPcm(format, data, sizeof data));
            ADD_FAILURE() << "format tag " << layout.tag << ", " << layout.bits << " bits played";
        } catch (const Error& e) {
            // rfind with position 0 returns 0 only when the message begins with the given text.
            EXPECT_EQ(std::string(e.what()).rfind("Cannot play sound in this format (", 0), 0u)
                << e.what();
        }
        EXPECT_FALSE(player.playing());
    }
}

TEST_F(SoundPlayerTest, ServerGoingAwayEndsTheSoundAndLaterPlaysFail) {
    player.play(toneWave(5.0, 0.5));
    // The server stops under a 5 s tone, so the end of playing comes from the lost connection and
    // not from the sound ending.
    server.stop();
    EXPECT_TRUE(waitFor([&] { return !player.playing(); })) << "still playing without a server";
    EXPECT_TRUE(waitFor([&] { return !sound->connected(); }));
    try {
        player.play(toneWave(0.2, 0.5));
        ADD_FAILURE() << "played without a server";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Lost the connection to the sound server: ", 0), 0u)
            << e.what();
    }
}

} // namespace
