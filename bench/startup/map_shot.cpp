// Pictures of a program's window from the moment it is mapped: starts the program on the X
// display of DISPLAY, waits for the map of its first top-level window and reads the window's
// part of the screen right then, and again after 10, 16, 50 and 300 ms. Each picture is written as
// <prefix>-<ms>ms.ppm with the share of its pixels that are black (a window shown before its
// frame is painted shows the black of the screen under it, on a display with no compositor).
//
//   map_shot <prefix> <program> [arguments...]
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Area {
    int16_t x;
    int16_t y;
    uint16_t width;
    uint16_t height;
};

// Reads the area of the root window and writes it as a binary PPM; gives the black share, or -1.
double shoot(xcb_connection_t* c, xcb_window_t root, Area area, const std::string& path)
{
    xcb_get_image_cookie_t cookie =
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, area.x, area.y, area.width, area.height, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
    if (!reply) {
        return -1;
    }
    const uint8_t* data = xcb_get_image_data(reply);
    const int length = xcb_get_image_data_length(reply);
    const long pixels = long(area.width) * area.height;
    if (length < pixels * 4) {
        std::free(reply);
        return -1;
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    long black = 0;
    if (out) {
        std::fprintf(out, "P6\n%d %d\n255\n", area.width, area.height);
    }
    for (long i = 0; i < pixels; ++i) {
        const uint8_t b = data[i * 4], g = data[i * 4 + 1], r = data[i * 4 + 2];
        if (r == 0 && g == 0 && b == 0) {
            ++black;
        }
        if (out) {
            const uint8_t rgb[3] = {r, g, b};
            std::fwrite(rgb, 1, 3, out);
        }
    }
    if (out) {
        std::fclose(out);
    }
    std::free(reply);
    return double(black) / double(pixels);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: map_shot <prefix> <program> [arguments...]\n");
        return 2;
    }
    const std::string prefix = argv[1];
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "map_shot: no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t root = screen->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[2], argv + 2);
        ::_exit(127);
    }
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    Area area{};
    bool mapped = false;
    while (!mapped) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                std::fprintf(stderr, "map_shot: the program ended before a window was mapped\n");
                return 1;
            }
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, map->window), nullptr);
            if (g && g->width >= 200 && g->height >= 200) {
                area = Area{g->x, g->y, g->width, g->height};
                mapped = true;
            }
            std::free(g);
        }
        std::free(event);
    }
    if (!mapped) {
        std::fprintf(stderr, "map_shot: no window was mapped\n");
        ::kill(child, SIGTERM);
        return 1;
    }
    const auto mappedAt = std::chrono::steady_clock::now();
    std::printf("mapped %dx%d at (%d,%d), %.1f ms after the start\n", area.width, area.height, area.x, area.y,
                std::chrono::duration<double, std::milli>(mappedAt - start).count());
    for (int ms : {0, 10, 16, 50, 300}) {
        std::this_thread::sleep_until(mappedAt + std::chrono::milliseconds(ms));
        const std::string path = prefix + "-" + std::to_string(ms) + "ms.ppm";
        const double black = shoot(c, root, area, path);
        std::printf("%s: %.1f %% black\n", path.c_str(), black * 100);
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, &status, 0);
    xcb_disconnect(c);
    return 0;
}
