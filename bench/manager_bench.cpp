// How long the files manager waits for the thumbnails of a big folder: 1000 photos of 1920 x 1080
// (6 GB of bitmaps) and 200 short screen recordings, all requested at once as a rebuild does.
// "Cold" starts from an empty thumbnail cache (the files themselves are in the page cache, as
// they are right after a capture); "warm" finds every thumbnail in the cache, as the second start
// does. peak_rss_MB is the process's peak resident memory during the timed run. Goals: cold
// within 10 s, warm within 1 s.
//
// Run from a Release build: build-bench/bin/manager_bench. The files go to $TMPDIR (about 6 GB).

#include "core/formats/TBOA.h"
#include "core/io/FileStream.h"
#include "export/BmpWriter.h"
#include "manager/thumbnails/ThumbnailCache.h"
#include "manager/thumbnails/ThumbnailJob.h"
#include "manager/thumbnails/ThumbnailLoader.h"
#include "manager/thumbnails/ThumbnailMaker.h"

#include "DesktopScenes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr int Photos = 1000, Videos = 200;

using tvx::bench::DesktopScenes;
using tvx::bench::Scene;

struct Folder {
    QTemporaryDir dir;
    QStringList files; // oldest first, as a folder lists its date names
    QString cacheRoot() const { return dir.filePath("cache/thumbnails"); }
};

QString dateName(int i, const char* extension) {
    return QString::asprintf("2026-12-%02d,%02d-%02d-%02d.%s", 1 + i / 3600 % 28, i / 60 % 24,
                             i % 60, i % 60, extension);
}

// Made once and removed when the program ends.
const Folder& folder() {
    static Folder folder;
    static Folder* made = [] {
        Folder* f = &folder;
        QElapsedTimer timer;
        timer.start();
        QDir(f->dir.path()).mkpath("photos");
        QDir(f->dir.path()).mkpath("videos");
        const DesktopScenes photoScenes(1920, 1080);
        for (int i = 0; i < Photos; ++i) {
            const QString path = f->dir.filePath("photos/" + dateName(i, "bmp"));
            tvx::saveBmp(photoScenes.frame(Scene::PointerAndText, i % 50 + 1), path.toStdString());
            f->files << path;
        }
        // Eight different recordings of 1280 x 800 with 5 frames each, copied to 200 names.
        const DesktopScenes videoScenes(1280, 800);
        QStringList originals;
        for (int v = 0; v < 8; ++v) {
            const QString path = f->dir.filePath("videos/" + dateName(v, "boa"));
            tvx::FileStream file(path.toStdString(), tvx::FileStream::Mode::Create);
            tvx::TBOA boa;
            boa.SetWidth(1280);
            boa.SetHeight(800);
            boa.SetInterval(100);
            boa.SetTitle("Captured by Tarvex3");
            boa.SetStream(&file);
            boa.OpenWrite();
            for (int k = 0; k < 5; ++k)
                boa.WriteFrame(videoScenes.frame(Scene::PointerAndText, v * 5 + k));
            boa.CloseWrite();
            originals << path;
        }
        for (int i = 0; i < Videos; ++i) {
            const QString path = f->dir.filePath("videos/" + dateName(i + 100, "boa"));
            if (!originals.contains(path)) QFile::copy(originals[i % originals.size()], path);
            f->files << path;
        }
        std::cerr << "made " << f->files.size() << " files in " << timer.elapsed() << " ms\n";
        return f;
    }();
    return *made;
}

// The peak resident memory starts again from the present one (Linux 4.0 and later).
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakMemoryMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Requests every file as a rebuild does and runs the event loop until all have answered.
void loadAll(const Folder& f) {
    tvx::manager::ThumbnailLoader loader(f.cacheRoot(),
                                         tvx::manager::ThumbnailLoader::defaultWorkerCount());
    int answered = 0;
    QObject::connect(&loader, &tvx::manager::ThumbnailLoader::thumbnailReady, [&] { ++answered; });
    QObject::connect(&loader, &tvx::manager::ThumbnailLoader::thumbnailFailed,
                     [&](const QString& path, const QString& message) {
                         std::cerr << path.toStdString() << ": " << message.toStdString() << "\n";
                         ++answered;
                     });
    for (const QString& file : f.files)
        loader.request(file);
    while (answered < f.files.size())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_FolderColdCache(benchmark::State& state) {
    const Folder& f = folder();
    for (auto _ : state) {
        state.PauseTiming();
        QDir(f.cacheRoot()).removeRecursively();
        resetPeakMemory();
        state.ResumeTiming();
        loadAll(f);
    }
    state.counters["peak_rss_MB"] = peakMemoryMB();
    state.counters["files"] = double(f.files.size());
    state.counters["workers"] = tvx::manager::ThumbnailLoader::defaultWorkerCount();
}

void BM_FolderWarmCache(benchmark::State& state) {
    const Folder& f = folder();
    loadAll(f); // fills the cache
    resetPeakMemory();
    for (auto _ : state)
        loadAll(f);
    state.counters["peak_rss_MB"] = peakMemoryMB();
    state.counters["files"] = double(f.files.size());
}

// The parts of a cold request, one file each.
void BM_PhotoThumbnail(benchmark::State& state) {
    const std::string path = folder().files.front().toStdString();
    for (auto _ : state) {
        tvx::FileStream file(path, tvx::FileStream::Mode::OpenRead);
        benchmark::DoNotOptimize(tvx::manager::thumbnailImage(tvx::manager::photoThumbnail(file)));
    }
}

void BM_VideoThumbnail(benchmark::State& state) {
    const std::string path = folder().files.back().toStdString();
    for (auto _ : state) {
        tvx::FileStream file(path, tvx::FileStream::Mode::OpenRead);
        benchmark::DoNotOptimize(tvx::manager::thumbnailImage(tvx::manager::videoThumbnail(file)));
    }
}

void BM_CacheStore(benchmark::State& state) {
    const tvx::manager::ThumbnailCache cache(folder().dir.filePath("store-bench"));
    tvx::FileStream file(folder().files.front().toStdString(), tvx::FileStream::Mode::OpenRead);
    const QImage picture = tvx::manager::thumbnailImage(tvx::manager::photoThumbnail(file));
    const tvx::manager::ThumbnailSource source{"file:///bench/x.bmp", 1, 2};
    for (auto _ : state)
        cache.store(source, picture);
}

BENCHMARK(BM_PhotoThumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoThumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderColdCache)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FolderWarmCache)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::ifstream load("/proc/loadavg");
    std::string loadAverage;
    std::getline(load, loadAverage);
    benchmark::AddCustomContext("loadavg at start", loadAverage);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
