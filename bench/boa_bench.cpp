// BOA encode and decode speed on 1920x1080 desktop-like sequences, beside memcmp of two frames
// (the floor for an unchanged frame). Run from an optimised build: build/bin/boa_bench.

#include "DesktopScenes.h"

#include "core/io/MemoryStream.h"
#include "core/formats/TBOA.h"

#include <benchmark/benchmark.h>
#include <cstring>

using namespace tvx;
using tvx::bench::Scene;

namespace {

// Each scene is cached as 16 frames, so the encoder loop cycles through the 15 frames that follow
// the desktop before it starts again at frame 1.
constexpr int Width = 1920, Height = 1080, Frames = 16;

// Counts bytes and keeps none, so the benchmark measures the encoder, not memory growth.
class NullStream : public Stream {
public:
    std::size_t read(void*, std::size_t) override { return 0; }
    std::size_t write(const void*, std::size_t n) override {
        written += n;
        return n;
    }
    // Ignores its arguments and reports the count written so far as the position, whatever offset
    // or origin is asked for.
    std::int64_t seek(std::int64_t, SeekOrigin) override { return std::int64_t(written); }
    std::size_t written = 0;
};

// Five slots, one for each Scene value and indexed by its number. Each scene's 16 frames are built
// on the first request and kept for the rest of the program, and all scenes come from one shared
// DesktopScenes.
const std::vector<Bitmap>& sequence(Scene scene) {
    static std::vector<std::vector<Bitmap>> cache(5);
    auto& frames = cache[std::size_t(scene)];
    if (frames.empty()) {
        static const tvx::bench::DesktopScenes scenes(Width, Height);
        for (int k = 0; k < Frames; ++k)
            frames.push_back(scenes.frame(scene, k));
    }
    return frames;
}

void encode(benchmark::State& state) {
    const auto scene = Scene(state.range(0));
    // Argument 9 gives level 9 with screen tuning, 19 gives level 9 without it, and 1 gives level
    // 1 with tuning.
    const int level = int(state.range(1)) % 10;
    const bool exact = state.range(1) >= 10; // 19: zlib's own level 9
    const auto& frames = sequence(scene);
    NullStream sink;
    TBOA boa;
    boa.SetWidth(Width);
    boa.SetHeight(Height);
    boa.SetZlibLevel(level);
    boa.SetScreenTuning(!exact);
    boa.SetStream(&sink);
    boa.OpenWrite();
    boa.WriteFrame(frames[0]); // the first frame is the whole desktop; time the changes
    std::size_t k = 1, encoded = 0;
    // Taken after the first frame, so the KB/frame counter covers only the timed changes and
    // whatever CloseWrite adds.
    const std::size_t before = sink.written;
    for (auto _ : state) {
        boa.WriteFrame(frames[k]);
        // Wraps from 15 back to 1, never to 0, so the step from frame 15 to frame 1 is also
        // encoded as a change.
        k = k + 1 < frames.size() ? k + 1 : 1;
        ++encoded;
    }
    boa.CloseWrite();
    state.SetLabel(std::string(tvx::bench::sceneName(scene)) + " level " + std::to_string(level) +
                   (exact ? " (zlib's exact level 9)" : ""));
    state.counters["KB/frame"] = double(sink.written - before) / 1024.0 / double(encoded);
}

void decode(benchmark::State& state) {
    const auto scene = Scene(state.range(0));
    MemoryStream data;
    {
        TBOA boa;
        boa.SetWidth(Width);
        boa.SetHeight(Height);
        boa.SetStream(&data);
        boa.OpenWrite();
        // Four rounds of 16 frames plus the black frame make 65 frames to decode before the stream
        // runs out.
        for (int round = 0; round < 4; ++round)
            for (const auto& f : sequence(scene))
                boa.WriteFrame(f);
        boa.WriteFrame(Bitmap(Width, Height, 0)); // a last frame with runs: every frame counts
        boa.CloseWrite();
    }
    auto boa = std::make_unique<TBOA>();
    auto reopen = [&] {
        boa = std::make_unique<TBOA>();
        data.setPosition(0);
        boa->SetStream(&data);
        boa->OpenRead();
        boa->ReadFrame(); // skip the whole first desktop, like the encoder benchmark
    };
    reopen();
    for (auto _ : state) {
        // A negative result is taken as the end of the data. The reopen, and the skip of the first
        // frame inside it, run untimed. The read after ResumeTiming keeps one timed frame per
        // iteration.
        if (boa->ReadFrame() < 0) {
            state.PauseTiming();
            reopen();
            state.ResumeTiming();
            boa->ReadFrame();
        }
    }
    state.SetLabel(tvx::bench::sceneName(scene));
}

void compareFrames(benchmark::State& state) {
    const auto& frames = sequence(Scene::Unchanged);
    const Bitmap copy = frames[0];
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memcmp(frames[0].data(), copy.data(), copy.byteSize()));
    state.SetLabel("memcmp of two 1920x1080 frames");
}

} // namespace

BENCHMARK(compareFrames)->Unit(benchmark::kMillisecond);
// The product of 5 scenes and 3 level arguments gives 15 runs.
BENCHMARK(encode)
    ->ArgsProduct({{int(Scene::Unchanged), int(Scene::PointerAndText), int(Scene::DenseText),
                    int(Scene::Scrolling), int(Scene::FullChange)},
                   {9, 19, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(decode)
    ->DenseRange(int(Scene::Unchanged), int(Scene::FullChange))
    ->Unit(benchmark::kMillisecond);
