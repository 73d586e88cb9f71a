// One grab of the whole screen (run at 1920 x 1080: TVX_SCREEN=1920x1080x24
// scripts/with-desktop build/bin/platform_grab_bench): our screen copy through shared memory and
// by plain requests, beside the raw MIT-SHM call of Xlib (XShmGetImage into an XImage, no
// conversion), and the conversion of such an image to 24-bit rows alone.
#include "platform/x11/PixelLayout.h"
#include "platform/x11/X11Desktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace tvx;
using Transfer = x11::X11ScreenCopy::Transfer;

void BM_Grab(benchmark::State& state, Transfer transfer) {
    std::unique_ptr<x11::X11Desktop> desktop;
    try {
        desktop = std::make_unique<x11::X11Desktop>(transfer);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const Rect screen = desktop->metrics().virtualDesktop();
    Bitmap picture(screen.width(), screen.height());
    for (auto _ : state) {
        desktop->screenCopy().copy(picture, {0, 0});
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetLabel(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
}
BENCHMARK_CAPTURE(BM_Grab, SharedMemory, Transfer::SharedMemory)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grab, Requests, Transfer::Requests)->Unit(benchmark::kMillisecond);

// Xlib's own MIT-SHM grab: what a program gets with the least code, pixels left as the server
// stores them.
void BM_RawXShmGetImage(benchmark::State& state) {
    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        state.SkipWithError("no X display with MIT-SHM");
        if (display)
            XCloseDisplay(display);
        return;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen),
                                    unsigned(DefaultDepth(display, screen)), ZPixmap, nullptr,
                                    &segment, unsigned(width), unsigned(height));
    segment.shmid =
        shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * height, IPC_CREAT | 0600);
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);
    for (auto _ : state) {
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        benchmark::DoNotOptimize(image->data);
    }
    XShmDetach(display, &segment);
    image->data = nullptr;
    XDestroyImage(image);
    shmdt(segment.shmaddr);
    XCloseDisplay(display);
}
BENCHMARK(BM_RawXShmGetImage)->Unit(benchmark::kMillisecond);

// The part of our grab that the raw call does not do: 32-bit server pixels to 24-bit rows.
void BM_ConvertRows(benchmark::State& state) {
    const int width = 1920, height = 1080;
    const PixelLayout layout;
    std::vector<std::uint8_t> in(layout.bytesPerLine(width) * height, 0x5A);
    Bitmap picture(width, height);
    for (auto _ : state) {
        for (int y = 0; y < height; ++y)
            layout.convertRow(in.data() + y * layout.bytesPerLine(width), picture.row(y), width);
        benchmark::DoNotOptimize(picture.data());
    }
}
BENCHMARK(BM_ConvertRows)->Unit(benchmark::kMillisecond);

} // namespace
