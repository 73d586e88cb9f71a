#include "platform/x11/X11ScreenCopy.h"

#include "core/Error.h"

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <vector>

namespace tvx::x11 {

// A System V shared memory segment attached by us and by the X server (MIT-SHM). It is marked
// for removal as soon as the server holds it, so it disappears with the last user even if the
// program dies.
class SharedSegment {
public:
    // Throws Error when the segment cannot be made or the server does not attach it.
    SharedSegment(XcbConnection& connection, std::size_t size)
        : m_connection(connection), m_size(size) {
        m_shmId = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (m_shmId < 0)
            throw Error("Cannot make a shared memory segment");
        void* address = shmat(m_shmId, nullptr, SHM_RDONLY);
        if (address == reinterpret_cast<void*>(-1)) {
            shmctl(m_shmId, IPC_RMID, nullptr);
            throw Error("Cannot attach a shared memory segment");
        }
        m_data = static_cast<const std::uint8_t*>(address);
        m_id = xcb_generate_id(connection.get());
        Reply<xcb_generic_error_t> error{
            xcb_request_check(connection.get(), xcb_shm_attach_checked(connection.get(), m_id,
                                                                       std::uint32_t(m_shmId), 0))};
        shmctl(m_shmId, IPC_RMID, nullptr);
        if (error) {
            shmdt(m_data);
            throw Error("The X server cannot attach a shared memory segment");
        }
    }
    ~SharedSegment() {
        xcb_shm_detach(m_connection.get(), m_id);
        xcb_flush(m_connection.get());
        shmdt(m_data);
    }
    SharedSegment(const SharedSegment&) = delete;
    SharedSegment& operator=(const SharedSegment&) = delete;

    xcb_shm_seg_t id() const { return m_id; }
    const std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    XcbConnection& m_connection;
    std::size_t m_size;
    int m_shmId = -1;
    const std::uint8_t* m_data = nullptr;
    xcb_shm_seg_t m_id = 0;
};

namespace {

PixelLayout layoutOf(const XcbConnection& connection) {
    const xcb_screen_t* screen = connection.screen();
    PixelLayout layout;
    layout.mostSignificantFirst = connection.setup()->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    bool formatFound = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(connection.setup()); it.rem;
         xcb_format_next(&it)) {
        if (it.data->depth == screen->root_depth) {
            layout.bitsPerPixel = it.data->bits_per_pixel;
            layout.scanlinePad = it.data->scanline_pad;
            formatFound = true;
        }
    }
    bool visualFound = false;
    for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem && !visualFound;
         xcb_depth_next(&depth)) {
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
             xcb_visualtype_next(&visual)) {
            if (visual.data->visual_id == screen->root_visual) {
                layout.redMask = visual.data->red_mask;
                layout.greenMask = visual.data->green_mask;
                layout.blueMask = visual.data->blue_mask;
                visualFound = true;
                break;
            }
        }
    }
    if (!formatFound || !visualFound || !layout.isSupported())
        throw Error("The screen's pixel format (depth " + std::to_string(screen->root_depth) +
                    ") cannot be captured");
    return layout;
}

// Rows per xcb_get_image request: replies of about 1 MB keep memory low while the requests
// stream one after another.
constexpr std::size_t RequestBytes = 1 << 20;

} // namespace

X11ScreenCopy::X11ScreenCopy(XcbConnection& connection, Transfer preferred)
    : m_connection(connection), m_layout(layoutOf(connection)), m_transfer(preferred),
      m_screenWidth(connection.screen()->width_in_pixels),
      m_screenHeight(connection.screen()->height_in_pixels) {
    if (m_transfer == Transfer::SharedMemory && !connection.hasExtension(&xcb_shm_id))
        m_transfer = Transfer::Requests;
    // The root window reports its new size (RandR resize) as ConfigureNotify; copy() reads those
    // events as they come, so it knows the screen's size without asking every time.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection.get(), connection.root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection.get());
}

X11ScreenCopy::~X11ScreenCopy() = default;

Rect X11ScreenCopy::screenRect() {
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection.get())}) {
        if ((event->response_type & 0x7F) != XCB_CONFIGURE_NOTIFY)
            continue;
        const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event.get());
        if (configure->window == m_connection.root()) {
            m_screenWidth = configure->width;
            m_screenHeight = configure->height;
        }
    }
    return {0, 0, m_screenWidth, m_screenHeight};
}

void X11ScreenCopy::updateScreenSize() {
    const auto cookie = xcb_get_geometry(m_connection.get(), m_connection.root());
    if (auto geometry = waitReply(m_connection.get(), xcb_get_geometry_reply, cookie)) {
        m_screenWidth = geometry->width;
        m_screenHeight = geometry->height;
    }
}

void X11ScreenCopy::copy(Bitmap& picture, Point topLeft) {
    if (picture.isEmpty())
        return;
    m_connection.checkAlive();
    // Far-off areas must not overflow: the right and bottom edges stop at the largest int.
    const auto edge = [](int start, int length) {
        return int(std::min<long long>(0x7FFFFFFF, static_cast<long long>(start) + length));
    };
    const Rect wanted{topLeft.X, topLeft.Y, edge(topLeft.X, picture.width()),
                      edge(topLeft.Y, picture.height())};
    // Two tries: a screen that shrank since the last look makes the first request fail.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Rect area = wanted.intersected(screenRect());
        if (area != wanted)
            picture.fill(0); // what lies off the screen is black
        if (area.isEmpty())
            return;
        const Point to{area.Left - topLeft.X, area.Top - topLeft.Y};
        if (m_transfer == Transfer::SharedMemory) {
            if (copyShared(picture, area, to))
                return;
        } else if (copyByRequests(picture, area, to)) {
            return;
        }
        updateScreenSize();
    }
    m_connection.checkAlive();
    throw Error("Cannot copy the screen");
}

bool X11ScreenCopy::copyShared(Bitmap& picture, const Rect& area, Point to) {
    const int width = int(area.width()), height = int(area.height()); // on the screen: small
    const std::size_t stride = m_layout.bytesPerLine(width);
    const std::size_t size = stride * std::size_t(height);
    if (!m_segment || m_segment->size() < size) {
        m_segment.reset();
        try {
            m_segment = std::make_unique<SharedSegment>(m_connection, size);
        } catch (const Error&) {
            // A remote server, or one that refuses the segment: requests work everywhere.
            m_transfer = Transfer::Requests;
            return copyByRequests(picture, area, to);
        }
    }
    const auto cookie =
        xcb_shm_get_image(m_connection.get(), m_connection.root(), std::int16_t(area.Left),
                          std::int16_t(area.Top), std::uint16_t(width), std::uint16_t(height), ~0u,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment->id(), 0);
    if (!waitReply(m_connection.get(), xcb_shm_get_image_reply, cookie))
        return false;
    const std::uint8_t* in = m_segment->data();
    for (int y = 0; y < height; ++y, in += stride)
        m_layout.convertRow(in, picture.pixel(to.X, to.Y + y), width);
    return true;
}

bool X11ScreenCopy::copyByRequests(Bitmap& picture, const Rect& area, Point to) {
    const int width = int(area.width()), height = int(area.height());
    const std::size_t stride = m_layout.bytesPerLine(width);
    const int rowsPerRequest = int(std::max<std::size_t>(1, RequestBytes / stride));
    // Every request is sent before the first reply is awaited, so the server works while the
    // replies are converted.
    std::vector<xcb_get_image_cookie_t> cookies;
    for (int y = area.Top; y < area.Bottom; y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, area.Bottom - y);
        cookies.push_back(xcb_get_image(m_connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP,
                                        m_connection.root(), std::int16_t(area.Left),
                                        std::int16_t(y), std::uint16_t(width), std::uint16_t(rows),
                                        ~0u));
    }
    bool complete = true;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        // Every reply is taken even after a failure, so none is left behind in the connection.
        auto image = waitReply(m_connection.get(), xcb_get_image_reply, cookies[i]);
        const int first = int(i) * rowsPerRequest;
        const int rows = std::min(rowsPerRequest, height - first);
        if (!image || xcb_get_image_data_length(image.get()) < 0 ||
            std::size_t(xcb_get_image_data_length(image.get())) < stride * std::size_t(rows)) {
            complete = false;
            continue;
        }
        const std::uint8_t* in = xcb_get_image_data(image.get());
        for (int y = 0; y < rows; ++y, in += stride)
            m_layout.convertRow(in, picture.pixel(to.X, to.Y + first + y), width);
    }
    return complete;
}

} // namespace tvx::x11
