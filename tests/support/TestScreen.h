#pragma once

// Known pixels, windows and cursors on a test's own X display.

#include "platform/x11/XcbConnection.h"

#include "core/image/Bitmap.h"
#include "core/image/Geometry.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tvx::test {

// Every pixel different, so a shifted or mirrored copy shows.
inline Bitmap pattern(int width, int height, unsigned seed) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setRgb(x, y,
                           std::uint32_t((x * 3 + seed) & 0xFF) << 16 |
                               std::uint32_t((y * 5 + seed * 7) & 0xFF) << 8 |
                               std::uint32_t((x + y * 11 + seed * 13) & 0xFF));
    return picture;
}

// The part of `picture` inside `area`, as a picture.
inline Bitmap cut(const Bitmap& picture, const Rect& area) {
    Bitmap part(area.width(), area.height());
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(part.row(y), picture.pixel(area.Left, area.Top + y), part.stride());
    return part;
}

// Puts windows with known pixels on the private display through a connection of its own.
class TestScreen {
public:
    // A two-colour 8 x 8 cursor: a red frame (foreground) with a blue inside (background),
    // its four corner pixels masked out, with the given hot spot.
    xcb_cursor_t frameCursor(Point hotSpot) {
        std::uint8_t source[8], mask[8]; // one byte a row, least significant bit first
        for (int y = 0; y < 8; ++y) {
            source[y] = (y == 0 || y == 7) ? 0xFF : 0x81;
            mask[y] = (y == 0 || y == 7) ? 0x7E : 0xFF;
        }
        const xcb_pixmap_t sourcePixmap = bitmapOf(source), maskPixmap = bitmapOf(mask);
        const xcb_cursor_t cursor = xcb_generate_id(c());
        xcb_create_cursor(c(), cursor, sourcePixmap, maskPixmap, 0xFFFF, 0, 0, 0, 0, 0xFFFF,
                          std::uint16_t(hotSpot.X), std::uint16_t(hotSpot.Y));
        xcb_free_pixmap(c(), sourcePixmap);
        xcb_free_pixmap(c(), maskPixmap);
        return cursor;
    }

    // Gives the window the cursor and puts the pointer on the screen point.
    void pointAt(xcb_window_t window, xcb_cursor_t cursor, Point point) {
        xcb_change_window_attributes(c(), window, XCB_CW_CURSOR, &cursor);
        xcb_warp_pointer(c(), XCB_WINDOW_NONE, root(), 0, 0, 0, 0, std::int16_t(point.X),
                         std::int16_t(point.Y));
        sync();
    }

    xcb_connection_t* c() const { return m_connection.get(); }
    xcb_window_t root() const { return m_connection.root(); }
    int depth() const { return m_connection.screen()->root_depth; }

    // An override-redirect window (placed exactly where asked, stacked on top) showing the
    // picture; mapped and on the screen when this returns.
    xcb_window_t show(const Rect& where, const Bitmap& picture, xcb_window_t parent = 0,
                      int border = 0, bool map = true) {
        const xcb_pixmap_t pixmap = xcb_generate_id(c());
        xcb_create_pixmap(c(), std::uint8_t(depth()), pixmap, root(),
                          std::uint16_t(picture.width()), std::uint16_t(picture.height()));
        const xcb_gcontext_t gc = xcb_generate_id(c());
        xcb_create_gc(c(), gc, pixmap, 0, nullptr);
        putPicture(pixmap, gc, picture);
        const xcb_window_t window = xcb_generate_id(c());
        const std::uint32_t values[] = {pixmap, 0x00FFFF00 /* border: yellow */, 1};
        xcb_create_window(
            c(), XCB_COPY_FROM_PARENT, window, parent ? parent : root(), std::int16_t(where.Left),
            std::int16_t(where.Top), std::uint16_t(where.width()), std::uint16_t(where.height()),
            std::uint16_t(border), XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
            XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_free_gc(c(), gc);
        xcb_free_pixmap(c(), pixmap);
        if (map) xcb_map_window(c(), window);
        sync();
        return window;
    }

    // Waits until the server has carried out everything sent so far.
    void sync() { x11::waitReply(c(), xcb_get_input_focus_reply, xcb_get_input_focus(c())); }

private:
    // An 8 x 8 one-bit pixmap from 8 row bytes.
    xcb_pixmap_t bitmapOf(const std::uint8_t* bits) {
        const xcb_pixmap_t pixmap = xcb_generate_id(c());
        xcb_create_pixmap(c(), 1, pixmap, root(), 8, 8);
        const xcb_gcontext_t gc = xcb_generate_id(c());
        xcb_create_gc(c(), gc, pixmap, 0, nullptr);
        std::uint8_t data[8 * 4] = {}; // rows padded to 32 bits
        for (int y = 0; y < 8; ++y)
            data[y * 4] = bits[y];
        xcb_put_image(c(), XCB_IMAGE_FORMAT_XY_PIXMAP, pixmap, gc, 8, 8, 0, 0, 0, 1, sizeof data,
                      data);
        xcb_free_gc(c(), gc);
        return pixmap;
    }

    void putPicture(xcb_pixmap_t pixmap, xcb_gcontext_t gc, const Bitmap& picture) {
        const bool deep = depth() > 16;
        const std::size_t bytesPerPixel = deep ? 4 : 2;
        const std::size_t rowBytes = std::size_t(picture.width()) * bytesPerPixel;
        const std::size_t maxBytes = xcb_get_maximum_request_length(c()) * 4 - 64;
        const int rowsPerRequest = int(std::max<std::size_t>(1, maxBytes / rowBytes));
        for (int top = 0; top < picture.height(); top += rowsPerRequest) {
            const int rows = std::min(rowsPerRequest, picture.height() - top);
            std::vector<std::uint8_t> data(rowBytes * std::size_t(rows));
            std::uint8_t* out = data.data();
            for (int y = top; y < top + rows; ++y) {
                for (int x = 0; x < picture.width(); ++x, out += bytesPerPixel) {
                    const std::uint32_t rgb = picture.rgb(x, y);
                    const std::uint32_t value = deep ? rgb
                                                     : ((rgb >> 19) & 0x1F) << 11 |
                                                           ((rgb >> 10) & 0x3F) << 5 |
                                                           ((rgb >> 3) & 0x1F);
                    for (std::size_t i = 0; i < bytesPerPixel; ++i)
                        out[i] = std::uint8_t(value >> (8 * i));
                }
            }
            xcb_put_image(c(), XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                          std::uint16_t(picture.width()), std::uint16_t(rows), 0, std::int16_t(top),
                          0, std::uint8_t(depth()), std::uint32_t(data.size()), data.data());
        }
    }

    x11::XcbConnection m_connection;
};

} // namespace tvx::test
