// What one frame of playback costs in TBOADisplay: decoding the next frame into the picture, and
// painting it at its own size, scaled down, or colour-keyed. The video is a 1280 x 800 screen
// recording in miniature: a still desktop with a window that moves 8 pixels a frame.

#include "core/image/Bitmap.h"
#include "core/io/FileStream.h"
#include "core/formats/TBOA.h"
#include "widgets/TBOADisplay.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Width = 1280, Height = 800, Frames = 100;

// The static directory keeps the file until the program ends, and the video is written only on the
// first call.
QString videoPath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("screen.boa");
        tvx::FileStream stream(file.toStdString(), tvx::FileStream::Mode::Create);
        tvx::TBOA boa;
        boa.SetWidth(Width);
        boa.SetHeight(Height);
        boa.SetInterval(100);
        boa.SetStream(&stream);
        boa.OpenWrite();
        tvx::Bitmap picture(Width, Height);
        for (int k = 0; k < Frames; ++k) {
            // The whole checkerboard of 64-pixel squares is repainted each frame, so only the
            // window's old and new places differ from the previous frame.
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x)
                    picture.setRgb(x, y,
                                   0x3A6EA5 + std::uint32_t((x / 64 + y / 64) % 2) * 0x0A0A0A);
            // The window moves 8 pixels right and 3 down per frame.
            const int left = 100 + 8 * k, top = 150 + 3 * k;
            for (int y = top; y < top + 300; ++y)
                for (int x = left; x < left + 400; ++x)
                    picture.setRgb(x, y, y < top + 24 ? 0x1F3F6F : 0xF0F0F0 - std::uint32_t(x % 7));
            boa.WriteFrame(picture);
        }
        boa.CloseWrite();
        return file;
    }();
    return path;
}

enum Paint { NoPaint, OwnSize, HalfSize, Keyed };

void playFrames(benchmark::State& state, Paint paint) {
    tvx::TBOADisplay display;
    display.SetAutoSize(false);
    // HalfSize uses a 640 x 400 widget, so a proportional paint shrinks the 1280 x 800 frame to
    // half.
    display.resize(paint == HalfSize ? QSize(Width / 2, Height / 2) : QSize(Width, Height));
    display.SetProportional(true);
    display.SetTransparent(paint == Keyed);
    display.SetActivate(false);
    display.SetFileName(videoPath());
    // Starts at frame 0, so the first NextFrame decodes frame 1.
    display.GoToFrame(0);
    // Sized like the display so render fills it. NoPaint leaves it untouched, and DoNotOptimize
    // only keeps the loop from being dropped.
    QImage screen(display.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        display.NextFrame();
        if (paint != NoPaint) display.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    // One item is one frame, so the report gives frames per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_DecodeOnly(benchmark::State& state) {
    playFrames(state, NoPaint);
}
void BM_DecodeAndPaintOwnSize(benchmark::State& state) {
    playFrames(state, OwnSize);
}
void BM_DecodeAndPaintHalfSize(benchmark::State& state) {
    playFrames(state, HalfSize);
}
void BM_DecodeAndPaintKeyed(benchmark::State& state) {
    playFrames(state, Keyed);
}

BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndPaintOwnSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndPaintHalfSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndPaintKeyed)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the widget render without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
