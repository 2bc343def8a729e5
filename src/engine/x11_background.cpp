#include "engine/x11_background.h"

#if !defined(_WIN32) && __has_include(<xcb/xcb.h>)
// The real code sits under this one macro; a build without the xcb header, or a Windows build,
// compiles the stubs at the end instead.
#define LUMEN_X11_BACKGROUND 1
#include <xcb/xcb.h>

#include <QSysInfo>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#endif

namespace plenora::lumen::x11 {

#if defined(LUMEN_X11_BACKGROUND)

namespace {

// The X library's functions this needs, from the toolkit's copy of it.
struct Xcb {
    decltype(&xcb_change_window_attributes_checked) changeWindowAttributes = nullptr;
    decltype(&xcb_discard_reply) discardReply = nullptr;
    decltype(&xcb_generate_id) generateId = nullptr;
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_get_maximum_request_length) maximumRequestLength = nullptr;
    decltype(&xcb_get_geometry) getGeometry = nullptr;
    decltype(&xcb_get_geometry_reply) getGeometryReply = nullptr;
    decltype(&xcb_get_window_attributes) getWindowAttributes = nullptr;
    decltype(&xcb_get_window_attributes_reply) getWindowAttributesReply = nullptr;
    decltype(&xcb_setup_pixmap_formats) pixmapFormats = nullptr;
    decltype(&xcb_setup_pixmap_formats_length) pixmapFormatsLength = nullptr;
    decltype(&xcb_setup_roots_iterator) roots = nullptr;
    decltype(&xcb_screen_next) nextScreen = nullptr;
    decltype(&xcb_screen_allowed_depths_iterator) depths = nullptr;
    decltype(&xcb_depth_next) nextDepth = nullptr;
    decltype(&xcb_depth_visuals_iterator) visuals = nullptr;
    decltype(&xcb_visualtype_next) nextVisual = nullptr;
    decltype(&xcb_create_pixmap_checked) createPixmap = nullptr;
    decltype(&xcb_free_pixmap_checked) freePixmap = nullptr;
    decltype(&xcb_create_gc_checked) createGc = nullptr;
    decltype(&xcb_free_gc_checked) freeGc = nullptr;
    decltype(&xcb_put_image_checked) putImage = nullptr;
    bool complete = false;
};

const Xcb& xcb()
{
    // Built once, as a function-local static that the language initialises thread-safely. complete
    // is true only when every symbol was found; the && chain stops at the first one missing and
    // leaves the later slots null.
    static const Xcb functions = [] {
        Xcb f;
        const auto find = [](auto& slot, const char* name) {
            // RTLD_DEFAULT searches only the objects already loaded, so nothing new is loaded
            // here. When no xcb is present, complete stays false and both public functions return
            // early.
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(RTLD_DEFAULT, name));
            return slot != nullptr;
        };
        f.complete = find(f.changeWindowAttributes, "xcb_change_window_attributes_checked") &&
                     find(f.discardReply, "xcb_discard_reply") && find(f.generateId, "xcb_generate_id") &&
                     find(f.getSetup, "xcb_get_setup") &&
                     find(f.maximumRequestLength, "xcb_get_maximum_request_length") &&
                     find(f.getGeometry, "xcb_get_geometry") && find(f.getGeometryReply, "xcb_get_geometry_reply") &&
                     find(f.getWindowAttributes, "xcb_get_window_attributes") &&
                     find(f.getWindowAttributesReply, "xcb_get_window_attributes_reply") &&
                     find(f.pixmapFormats, "xcb_setup_pixmap_formats") &&
                     find(f.pixmapFormatsLength, "xcb_setup_pixmap_formats_length") &&
                     find(f.roots, "xcb_setup_roots_iterator") && find(f.nextScreen, "xcb_screen_next") &&
                     find(f.depths, "xcb_screen_allowed_depths_iterator") && find(f.nextDepth, "xcb_depth_next") &&
                     find(f.visuals, "xcb_depth_visuals_iterator") && find(f.nextVisual, "xcb_visualtype_next") &&
                     find(f.createPixmap, "xcb_create_pixmap_checked") &&
                     find(f.freePixmap, "xcb_free_pixmap_checked") && find(f.createGc, "xcb_create_gc_checked") &&
                     find(f.freeGc, "xcb_free_gc_checked") && find(f.putImage, "xcb_put_image_checked");
        return f;
    }();
    return functions;
}

// A request whose error, if any, is dropped unseen (not reported as the toolkit's own).
void quietly(const Xcb& f, xcb_connection_t* c, xcb_void_cookie_t cookie) { f.discardReply(c, cookie.sequence); }

// Whether the window's pixels are laid out in memory as the frame's are: 32 bits a pixel, with
// blue, green, red (and alpha) in the server's byte order, which is this machine's.
bool sameLayout(const Xcb& f, const xcb_setup_t* setup, uint8_t depth, xcb_visualid_t visual)
{
    // The server must read multi-byte pixels in this machine's byte order, or the frame's 32-bit
    // values would arrive byte-swapped.
    const uint8_t order =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != order) {
        return false;
    }
    const xcb_format_t* formats = f.pixmapFormats(setup);
    const int formatCount = f.pixmapFormatsLength(setup);
    // This is the pixmap format for the window's depth. With 32 bits a pixel and 32-bit scanline
    // padding, a row is exactly width × 4 bytes, which the caller also requires of the frame's
    // stride.
    const xcb_format_t* format =
        std::find_if(formats, formats + formatCount, [depth](const xcb_format_t& fm) { return fm.depth == depth; });
    if (format == formats + formatCount || format->bits_per_pixel != 32 || format->scanline_pad != 32) {
        return false;
    }
    // The first visual found with this id decides the result. Only TrueColor with masks 0xff0000,
    // 0xff00 and 0xff reads a 32-bit pixel value as QImage's 0xAARRGGBB does.
    for (xcb_screen_iterator_t screen = f.roots(setup); screen.rem; f.nextScreen(&screen)) {
        for (xcb_depth_iterator_t d = f.depths(screen.data); d.rem; f.nextDepth(&d)) {
            if (d.data->depth != depth) {
                continue;
            }
            for (xcb_visualtype_iterator_t v = f.visuals(d.data); v.rem; f.nextVisual(&v)) {
                if (v.data->visual_id == visual) {
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000u &&
                           v.data->green_mask == 0xff00u && v.data->blue_mask == 0xffu;
                }
            }
        }
    }
    // No screen offers this visual at this depth.
    return false;
}

}  // namespace

void setBackgroundColour(xcb_connection_t* connection, uint32_t window, QRgb colour, bool alpha)
{
    const Xcb& f = xcb();
    if (!connection || !window || !f.complete) {
        return;
    }
    // For a window with alpha the value is premultiplied, like the frame; without alpha the alpha
    // byte is dropped. For example, 0x80FF0000 becomes 0x80800000 with alpha and 0x00FF0000
    // without.
    const uint32_t pixel = alpha ? uint32_t(qPremultiply(colour)) : (uint32_t(colour) & 0xFFFFFFu);
    quietly(f, connection, f.changeWindowAttributes(connection, window, XCB_CW_BACK_PIXEL, &pixel));
}

bool setBackgroundPicture(xcb_connection_t* connection, uint32_t window, const QImage& frame)
{
    const Xcb& f = xcb();
    if (!connection || !window || !f.complete || frame.isNull() ||
        (frame.format() != QImage::Format_RGB32 && frame.format() != QImage::Format_ARGB32_Premultiplied)) {
        return false;
    }
    // What the window is on the server: its size, depth and visual (one round trip for both).
    const xcb_get_geometry_cookie_t geometryCookie = f.getGeometry(connection, window);
    const xcb_get_window_attributes_cookie_t attributesCookie = f.getWindowAttributes(connection, window);
    xcb_generic_error_t* geometryError = nullptr;
    xcb_generic_error_t* attributesError = nullptr;
    xcb_get_geometry_reply_t* geometry = f.getGeometryReply(connection, geometryCookie, &geometryError);
    xcb_get_window_attributes_reply_t* attributes =
        f.getWindowAttributesReply(connection, attributesCookie, &attributesError);
    // The error replies are freed unread. A failed request shows only as a null reply, which makes
    // fits false below.
    std::free(geometryError);
    std::free(attributesError);
    // At depth 24 either format fits, because the server ignores the top byte. At depth 32 the
    // server reads that byte as alpha, so only the premultiplied frame is accepted.
    const bool fits = geometry && attributes && geometry->width == frame.width() &&
                      geometry->height == frame.height() && (geometry->depth == 24 || geometry->depth == 32) &&
                      (geometry->depth == 24 || frame.format() == QImage::Format_ARGB32_Premultiplied) &&
                      sameLayout(f, f.getSetup(connection), geometry->depth, attributes->visual);
    // The depth is read before geometry is freed, because the pixmap and put requests need it.
    const uint8_t depth = geometry ? geometry->depth : 0;
    std::free(geometry);
    std::free(attributes);
    const auto stride = static_cast<uint32_t>(frame.bytesPerLine());
    // A request is at most this long (in 4-byte units); a put request's head is 24 bytes.
    const uint64_t requestBytes = uint64_t(f.maximumRequestLength(connection)) * 4;
    // This is how many rows fit in one put request. For example, with a maximum of 262143 units
    // the limit is 1048572 bytes, minus 24 leaves 1048548; at a stride of 7680 (1920 pixels) that
    // gives 136 rows. The result is 0 when not even one row fits.
    const uint32_t bandRows = requestBytes > 24 ? uint32_t((requestBytes - 24) / stride) : 0;
    // Each band is sent as one contiguous block of rows × stride bytes, so the rows must carry no
    // padding beyond width × 4.
    if (!fits || stride != uint32_t(frame.width()) * 4 || bandRows == 0) {
        return false;
    }

    const auto width = static_cast<uint16_t>(frame.width());
    const auto height = static_cast<uint16_t>(frame.height());
    const xcb_pixmap_t pixmap = f.generateId(connection);
    const xcb_gcontext_t gc = f.generateId(connection);
    // The window is passed as the drawable, which puts the pixmap on the window's screen at the
    // window's depth. The graphics context takes all default values.
    quietly(f, connection, f.createPixmap(connection, depth, pixmap, window, width, height));
    quietly(f, connection, f.createGc(connection, gc, pixmap, 0, nullptr));
    // Each request copies at most bandRows rows, starting at row top of the frame and of the
    // pixmap. The last band takes the rows that remain.
    for (uint32_t top = 0; top < height; top += bandRows) {
        const uint32_t rows = std::min<uint32_t>(bandRows, height - top);
        quietly(f, connection,
                f.putImage(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width, uint16_t(rows), 0, int16_t(top), 0,
                           depth, rows * stride, frame.constScanLine(int(top))));
    }
    quietly(f, connection, f.freeGc(connection, gc));
    // The window holds the picture from here; a refused pixmap leaves the background as it was.
    quietly(f, connection, f.changeWindowAttributes(connection, window, XCB_CW_BACK_PIXMAP, &pixmap));
    // Only the client's id is freed here: the window's background keeps its own reference to the
    // pixmap.
    quietly(f, connection, f.freePixmap(connection, pixmap));
    return true;
}

#else

// Without xcb, the colour request does nothing, and the picture request reports false so that the
// caller does not mark the frame as the window's background.
void setBackgroundColour(xcb_connection_t*, uint32_t, QRgb, bool) {}

bool setBackgroundPicture(xcb_connection_t*, uint32_t, const QImage&) { return false; }

#endif

}  // namespace plenora::lumen::x11
