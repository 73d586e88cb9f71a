#pragma once

// Synthetic 24-bit desktop frame sequences for the BOA benchmarks: a wallpaper, windows with
// title bars, lines of "text" (dark glyph-like marks), and what changes between frames in a real
// screen recording. Deterministic, so runs compare.

#include "core/image/Bitmap.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tvx::bench {

enum class Scene { Unchanged, PointerAndText, DenseText, Scrolling, FullChange };

inline const char* sceneName(Scene s) {
    switch (s) {
    case Scene::Unchanged: return "unchanged";
    case Scene::PointerAndText: return "pointer+text";
    case Scene::DenseText: return "dense-text";
    case Scene::Scrolling: return "scrolling";
    case Scene::FullChange: return "full-change";
    }
    return "?";
}

class DesktopScenes {
public:
    DesktopScenes(int width, int height) : m_base(width, height) { paintDesktop(m_base, 0); }

    // Frame k of a scene; frame 0 is the plain desktop.
    Bitmap frame(Scene scene, int k) const {
        Bitmap b = m_base;
        if (k == 0 || scene == Scene::Unchanged)
            return b;
        switch (scene) {
        case Scene::PointerAndText:
            // A pointer moving 9 px a frame and two lines of text being typed: well under 1 %.
            drawPointer(b, 300 + 9 * k, 200 + 5 * k);
            typeText(b, 120, 180, 2, 24 * k, k);
            break;
        case Scene::DenseText:
            // A text window rewritten band by band: about 7 % of the pixels change.
            typeText(b, 120, 160 + 64 * (k % 8), 10, 700, k);
            drawPointer(b, 500 + 7 * k, 400);
            break;
        case Scene::Scrolling: {
            // The big window's content moves up 16 rows a frame.
            Bitmap page(b.width(), b.height() * 2);
            paintText(page, 0, 0, page.width(), page.height(), 1);
            const int left = 100, top = 140, w = b.width() - 300, h = b.height() - 260;
            for (int y = 0; y < h; ++y)
                std::memcpy(b.pixel(left, top + y), page.pixel(left, (y + 16 * k) % page.height()),
                            std::size_t(w) * 3);
            break;
        }
        case Scene::FullChange:
            paintDesktop(b, k);
            break;
        case Scene::Unchanged: break;
        }
        return b;
    }

private:
    static void fillRect(Bitmap& b, int l, int t, int w, int h, std::uint32_t rgb) {
        for (int y = std::max(t, 0); y < std::min(t + h, b.height()); ++y)
            for (int x = std::max(l, 0); x < std::min(l + w, b.width()); ++x)
                b.setRgb(x, y, rgb);
    }

    static void paintDesktop(Bitmap& b, int variant) {
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                const int r = (40 + y * 60 / b.height() + variant * 13) & 0xFF;
                const int g = (90 + x * 40 / b.width() + variant * 7) & 0xFF;
                b.setRgb(x, y, std::uint32_t(r << 16 | g << 8 | 160));
            }
        const int w = b.width(), h = b.height();
        fillRect(b, 0, h - 40, w, 40, 0x202830);                           // task bar
        fillRect(b, 100 + variant, 110, w - 300, h - 200, 0xF4F4F4);       // big window
        fillRect(b, 100 + variant, 110, w - 300, 30, 0x3060A0);            // its title bar
        fillRect(b, w / 2 + variant, h / 3, w / 3, h / 3, 0xFFFFFF);       // small window
        fillRect(b, w / 2 + variant, h / 3, w / 3, 24, 0x505860);
        paintText(b, 110 + variant, 150, w - 320, h - 250, 0);
    }

    // Rows of glyph-like dark marks, 16 px a line.
    static void paintText(Bitmap& b, int l, int t, int w, int h, int seed) {
        std::uint32_t state = 12345u + std::uint32_t(seed);
        for (int line = t; line + 12 < t + h && line + 12 < b.height(); line += 16)
            for (int x = l; x + 8 < l + w && x + 8 < b.width();) {
                state = state * 1103515245u + 12345u;
                const int len = 3 + int((state >> 16) % 7);
                if ((state >> 8) % 9 == 0) {
                    x += 12; // a space
                    continue;
                }
                for (int i = 0; i < len && x + i < l + w; i += 2)
                    fillRect(b, x + i, line + 2 + int((state >> (i % 16)) % 3), 1, 8, 0x101010);
                x += len + 2;
            }
    }

    static void typeText(Bitmap& b, int l, int t, int lines, int chars, int k) {
        for (int line = 0; line < lines; ++line)
            for (int c = 0; c < chars; ++c) {
                const int x = l + c * 7 % 1400, y = t + line * 16 + c * 7 / 1400 * 16;
                fillRect(b, x, y + 2, 5, 9, ((c + k) % 3) ? 0x000000 : 0x2040C0);
            }
    }

    static void drawPointer(Bitmap& b, int x, int y) {
        for (int i = 0; i < 20; ++i)
            fillRect(b, x, y + i, i / 2 + 1, 1, i % 19 ? 0x000000 : 0xFFFFFF);
    }

    Bitmap m_base;
};

} // namespace tvx::bench
