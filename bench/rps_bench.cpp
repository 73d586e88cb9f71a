// RPS save and load speed on a 1920x1080 screenshot-like picture (the synthetic desktop of the BOA
// benchmarks: wallpaper gradient, windows, lines of text), beside memcpy of the same picture, the
// floor for any codec that touches every pixel once. A picture of noise, where every pixel is a
// change point, shows the worst case. Run from an optimised build: build/bin/rps_bench.

#include "DesktopScenes.h"

#include "core/io/MemoryStream.h"
#include "core/formats/TRPSImage.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <random>

using namespace tvx;

namespace {

constexpr int Width = 1920, Height = 1080;

enum Picture { Desktop, Noise };

const Bitmap& picture(int which) {
    static const Bitmap desktop =
        tvx::bench::DesktopScenes(Width, Height).frame(tvx::bench::Scene::Unchanged, 0);
    static const Bitmap noise = [] {
        Bitmap b(Width, Height);
        std::mt19937 rng(5);
        for (std::size_t i = 0; i < b.byteSize(); ++i)
            b.data()[i] = std::uint8_t(rng());
        return b;
    }();
    return which == Desktop ? desktop : noise;
}

const char* pictureName(int which) {
    return which == Desktop ? "desktop" : "noise";
}

std::vector<std::uint8_t> encoded(int which) {
    TRPSImage image;
    image.Assign(picture(which));
    MemoryStream out;
    image.SaveToStream(out);
    return out.bytes();
}

void save(benchmark::State& state) {
    const int which = int(state.range(0));
    TRPSImage image;
    image.Assign(picture(which));
    MemoryStream out;
    out.bytes().reserve(encoded(which).size());
    for (auto _ : state) {
        out.bytes().clear();
        out.setPosition(0);
        image.SaveToStream(out);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(picture(which).byteSize()));
    state.SetLabel(pictureName(which));
    state.counters["file_KB"] = double(out.bytes().size()) / 1024.0;
    state.counters["changes"] = double(image.ChangeCount());
}

void load(benchmark::State& state) {
    const int which = int(state.range(0));
    const auto data = encoded(which);
    TRPSImage image;
    for (auto _ : state) {
        ConstMemoryStream in(data.data(), data.size());
        image.LoadFromStream(in);
        benchmark::DoNotOptimize(image.Bitmap().data());
    }
    if (!(image.Bitmap() == picture(which))) state.SkipWithError("the picture did not load back");
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(picture(which).byteSize()));
    state.SetLabel(pictureName(which));
}

void copyPicture(benchmark::State& state) {
    const Bitmap& source = picture(Desktop);
    Bitmap target(Width, Height);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.byteSize());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(source.byteSize()));
    state.SetLabel("memcpy of the 1920x1080 picture");
}

} // namespace

BENCHMARK(copyPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(save)->Arg(Desktop)->Arg(Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(load)->Arg(Desktop)->Arg(Noise)->Unit(benchmark::kMillisecond);
