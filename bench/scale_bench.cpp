// The capture scale on a 1920 x 1080 picture: the averaging contraction at 1/2 and 1/10, the
// sampled contraction and an enlargement, each beside a plain memcpy of the same picture (the
// goal: averaging at no less than a third of memcpy's speed). Bytes are the source picture's.
#include "core/image/ScaleImage.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

using namespace tvx;

const Bitmap& desktop() {
    static const Bitmap picture = [] {
        Bitmap p(1920, 1080);
        std::mt19937 random(7);
        for (std::size_t i = 0; i < p.byteSize(); ++i)
            p.data()[i] = std::uint8_t(random());
        return p;
    }();
    return picture;
}

void BM_Memcpy(benchmark::State& state) {
    const Bitmap& source = desktop();
    Bitmap target(source.width(), source.height());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.byteSize());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(source.byteSize()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

void BM_Scale(benchmark::State& state, std::int64_t num, std::int64_t den, Smoothing smoothing,
              ScaleCode code) {
    const Bitmap& source = desktop();
    for (auto _ : state) {
        // The copy stands for the grab that every scaling follows; it is timed apart.
        state.PauseTiming();
        Bitmap picture = source;
        state.ResumeTiming();
        ScaleImage(picture, {num, den}, smoothing, {}, code);
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(source.byteSize()));
}
BENCHMARK_CAPTURE(BM_Scale, Average_1_2, 1, 2, Smoothing::On, ScaleCode::Optimised)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scale, Average_1_10, 1, 10, Smoothing::On, ScaleCode::Optimised)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scale, Average_1_2_Reference, 1, 2, Smoothing::On, ScaleCode::Reference)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scale, Sample_1_2, 1, 2, Smoothing::Off, ScaleCode::Optimised)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scale, Enlarge_2, 2, 1, Smoothing::On, ScaleCode::Optimised)
    ->Unit(benchmark::kMicrosecond);

} // namespace
