// The files manager's tile area with a thousand files: laying the tiles out, a resize of the
// window (layout and a repaint of what shows), a rebuild's work on the UI thread without the
// pictures (listing, sort, captions), and the band's hit test. The goal for a resize is well under
// 50 ms for 1000 tiles.
//
//     build/bin/manager_tiles_bench

#include "manager/BrowserModel.h"
#include "manager/TileArea.h"
#include "manager/TileLayout.h"
#include "manager/TileSelection.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// 1000 date names over 25 days, newest first, as a listing gives them.
std::vector<tvx::manager::DirectoryEntry> entries(int count) {
    std::vector<tvx::manager::DirectoryEntry> list;
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2007-03-%02d,%02d-%02d-%02d.bmp", 1 + i / 40,
                      (i / 60) % 24, i % 60, (i * 7) % 60);
        list.push_back({name, false});
    }
    return list;
}

std::vector<std::string> names(int count) {
    return tvx::manager::BrowserModel::Listing(entries(count), ".bmp").fileNames;
}

void BM_LayOut(benchmark::State& state) {
    const auto files = names(int(state.range(0)));
    int width = 600;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tvx::manager::TileLayout::LayOut(files, width, 13, 13));
        width = width == 600 ? 900 : 600;
    }
}
BENCHMARK(BM_LayOut)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Listing(benchmark::State& state) {
    const auto list = entries(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tvx::manager::BrowserModel::Listing(list, ".bmp"));
}
BENCHMARK(BM_Listing)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A resize of the tile area: the new places and a repaint of the visible tiles, with pictures.
void BM_ResizeAndPaint(benchmark::State& state) {
    tvx::manager::TileArea area;
    tvx::manager::TileSelection selection;
    const auto files = names(int(state.range(0)));
    selection.reset(int(files.size()));
    selection.selectAll();
    area.setSelection(&selection);
    area.resize(655, 457);
    area.setFiles(files);
    QImage picture(128, 72, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (int k = 0; k < area.tileCount(); ++k)
        area.setPicture(k, picture);
    QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    int width = 655;
    for (auto _ : state) {
        width = width == 655 ? 1280 : 655;
        area.resize(width, 800);
        area.relayout();
        QPainter painter(&target);
        area.viewport()->render(&painter);
    }
}
BENCHMARK(BM_ResizeAndPaint)->Arg(1000)->Unit(benchmark::kMillisecond);

// The tiles of a rebuild before any picture: captions, headings and places.
void BM_SetFiles(benchmark::State& state) {
    tvx::manager::TileArea area;
    area.resize(655, 457);
    const auto files = names(int(state.range(0)));
    for (auto _ : state)
        area.setFiles(files);
}
BENCHMARK(BM_SetFiles)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_BandCover(benchmark::State& state) {
    const auto files = names(1000);
    const auto layout = tvx::manager::TileLayout::LayOut(files, 655, 13, 13);
    tvx::manager::TileSelection selection;
    selection.reset(int(files.size()));
    selection.beginBand();
    for (auto _ : state) {
        selection.cover(layout.coveredBy(20, 20, 400, 2000), tvx::manager::TileSelection::Ctrl);
        benchmark::DoNotOptimize(selection.SelectedTiles().data());
    }
}
BENCHMARK(BM_BandCover)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
