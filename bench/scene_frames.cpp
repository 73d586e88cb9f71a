// Writes N raw 1920x1080 bgr24 frames of one synthetic desktop scene to standard output, for the
// side-by-side script: scene_frames SCENE N  (SCENE: unchanged, pointer+text, dense-text,
// scrolling, full-change).

#include "DesktopScenes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    using tvx::bench::Scene;
    if (argc != 3) {
        std::fprintf(stderr, "usage: scene_frames SCENE N\n");
        return 2;
    }
    Scene scene = Scene::Unchanged;
    bool known = false;
    for (int s = 0; s <= int(Scene::FullChange); ++s)
        if (std::strcmp(argv[1], tvx::bench::sceneName(Scene(s))) == 0) {
            scene = Scene(s);
            known = true;
        }
    if (!known) {
        std::fprintf(stderr, "unknown scene %s\n", argv[1]);
        return 2;
    }
    const tvx::bench::DesktopScenes scenes(1920, 1080);
    for (int k = 0, n = std::atoi(argv[2]); k < n; ++k) {
        const tvx::Bitmap b = scenes.frame(scene, k);
        if (std::fwrite(b.data(), 1, b.byteSize(), stdout) != b.byteSize())
            return 1;
    }
    return 0;
}
