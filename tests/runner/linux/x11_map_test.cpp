// The built program on an X display of its own (Xvfb, when installed): what the X server shows of
// its window from the moment it is mapped, read back from the server as the screen holds it.
#include "support/await.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

#if defined(PLENORA_HAVE_XCB)
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <poll.h>
#include <unistd.h>
#endif

namespace {

#if defined(PLENORA_HAVE_XCB)

using plenora::test::waitUntil;

const QString kOut = QStringLiteral(PLENORA_TEST_OUT_DIR);

// An Xvfb server on the first free display, up for as long as this lives.
class XServer {
public:
    XServer()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        int fds[2];
        if (program.isEmpty() || ::pipe(fds) != 0) {
            return;
        }
        // The server writes the display it took to the pipe once it accepts connections.
        server_.start(program, {QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("1600x900x24")});
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (server_.waitForStarted(5000) && ::read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
            connection_ = xcb_connect(display_.c_str(), nullptr);
            if (xcb_connection_has_error(connection_)) {
                xcb_disconnect(connection_);
                connection_ = nullptr;
            }
        }
    }
    ~XServer()
    {
        if (connection_) {
            xcb_disconnect(connection_);
        }
        server_.terminate();
        server_.waitForFinished(5000);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    xcb_connection_t* connection() const { return connection_; }
    const std::string& display() const { return display_; }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }
    // The server reports to this connection every window mapped on the screen.
    void watchMaps() const
    {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root(), XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }

    // What the screen shows of the window's area (the window's own coordinates).
    QImage picture(xcb_window_t window, int x, int y, int width, int height) const
    {
        using Reply = std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)>;
        const Reply reply(xcb_get_image_reply(connection_,
                                              xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(x),
                                                            int16_t(y), uint16_t(width), uint16_t(height), ~0u),
                                              nullptr),
                          &std::free);
        if (!reply || xcb_get_image_data_length(reply.get()) < width * height * 4) {
            return {};
        }
        return QImage(xcb_get_image_data(reply.get()), width, height, width * 4, QImage::Format_RGB32).copy();
    }

private:
    QProcess server_;
    std::string display_;
    xcb_connection_t* connection_ = nullptr;
};

// How many pixels two pictures of the same size differ in; -1 when their sizes differ.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull()) {
        return -1;
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += (a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu) ? 1 : 0;
        }
    }
    return count;
}

// The program with the engine tests' app module, whose root is a label on a plain page, started
// on the display of `x` from a folder of its own; what it writes to the standard error is
// gathered in `err`.
void startProgram(const XServer& x, const plenora::test::TempDir& dir, QProcess& program, QByteArray& err,
                  const QProcessEnvironment& extra = {})
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data/lumen_assets")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("home")));
    for (const QString& name :
         {QStringLiteral("plenora"), QStringLiteral("liblumen.so"), QStringLiteral("libplenora_native_plugins.so"),
          QStringLiteral("libplenora_native_plugins_network.so")}) {
        ASSERT_TRUE(QFile::copy(kOut + QLatin1Char('/') + name, dir.file(name))) << name.toStdString();
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMEN_TEST_MODULE), dir.file(QStringLiteral("data/app.so"))));
    QFile::setPermissions(dir.file(QStringLiteral("plenora")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(x.display()));
    env.insert(QStringLiteral("HOME"), dir.file(QStringLiteral("home")));
    env.insert(extra);
    program.setProcessEnvironment(env);
    QObject::connect(&program, &QProcess::readyReadStandardError, [&] { err += program.readAllStandardError(); });
    program.start(dir.file(QStringLiteral("plenora")), {QStringLiteral("root")});
}

// The program's window once it is mapped: the first top-level window of at least 200 x 200
// pixels whose map the server reports (to a client that asked for the root's substructure
// events) within 20 s; none (0) otherwise. `atMap` runs as soon as the map is seen.
struct Mapped {
    xcb_window_t window = 0;
    int width = 0;
    int height = 0;
};

Mapped waitForMap(xcb_connection_t* c, const std::function<void(const Mapped&)>& atMap = {})
{
    Mapped found;
    const auto start = std::chrono::steady_clock::now();
    while (!found.window && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            pollfd ready{xcb_get_file_descriptor(c), POLLIN, 0};
            ::poll(&ready, 1, 100);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
            if (g && g->width >= 200 && g->height >= 200) {
                found = {window, g->width, g->height};
                if (atMap) {
                    atMap(found);
                }
            }
            std::free(g);
        }
        std::free(event);
    }
    return found;
}

// The window shows its first frame, painted before the map, from the moment it is mapped (not
// its page colour, nor the screen under it, until the frame reaches it); and once it is up, what
// a resize uncovers is the page colour, not that first picture again.
TEST(PlenoraProgramOnX11, TheMapShowsTheFirstFrameAndALaterResizeTheWindowsPageColour)
{
    XServer x;
    if (!x.connection()) {
        GTEST_SKIP() << "no Xvfb to run an X display with";
    }
    xcb_connection_t* c = x.connection();
    x.watchMaps();
    plenora::test::TempDir dir;
    QProcess program;
    QByteArray err;
    startProgram(x, dir, program, err);
    if (HasFatalFailure()) {
        return;
    }

    // Read at once when the map is seen: the server has shown the window by then, and the
    // program has not yet had the expose that makes it paint.
    QImage atMap;
    const Mapped mapped = waitForMap(c, [&](const Mapped& m) { atMap = x.picture(m.window, 0, 0, m.width, m.height); });
    const xcb_window_t window = mapped.window;
    const int width = mapped.width;
    const int height = mapped.height;
    ASSERT_NE(window, 0u) << err.toStdString();
    ASSERT_FALSE(atMap.isNull());
    ASSERT_TRUE(waitUntil([&] { return err.contains("plenora: first paint on screen"); }, std::chrono::seconds(20)))
        << err.toStdString();
    (void)waitUntil([] { return false; }, std::chrono::milliseconds(200));
    const QImage painted = x.picture(window, 0, 0, width, height);
    const QRgb page = painted.pixel(2, 2);
    int textPixels = 0;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < 200; ++col) {
            textPixels += painted.pixel(col, row) != page ? 1 : 0;
        }
    }
    ASSERT_GT(textPixels, 0) << "the label's text is at the window's left";
    EXPECT_EQ(differingPixels(atMap, painted), 0) << "the map showed something else than the frame";

    // Grown by 200 pixels to the right, read at once: the server fills what was uncovered with
    // the background, before the program paints it.
    const uint32_t grown[] = {uint32_t(width + 200)};
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_WIDTH, grown);
    const QImage uncovered = x.picture(window, width, 0, 200, height);
    ASSERT_FALSE(uncovered.isNull());
    int notPage = 0;
    for (int row = 0; row < uncovered.height(); ++row) {
        for (int col = 0; col < uncovered.width(); ++col) {
            notPage += (uncovered.pixel(col, row) & 0xFFFFFFu) != (page & 0xFFFFFFu) ? 1 : 0;
        }
    }
    EXPECT_EQ(notPage, 0) << "what the resize uncovered was not the page colour";

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
    EXPECT_FALSE(err.contains("XCB error")) << err.toStdString();
}

// The map shows the frame already (it is the window's background): the program's first expose
// hands the display nothing of it again, and from there on the program paints and hands over
// what changes as usual (here a resize). Read in the toolkit's own painting log.
TEST(PlenoraProgramOnX11, TheFirstExposeHandsTheDisplayNothingAgainAndLaterChangesGoThrough)
{
    XServer x;
    if (!x.connection()) {
        GTEST_SKIP() << "no Xvfb to run an X display with";
    }
    xcb_connection_t* c = x.connection();
    x.watchMaps();
    plenora::test::TempDir dir;
    QProcess program;
    QByteArray err;
    QProcessEnvironment log;
    log.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
    startProgram(x, dir, program, err, log);
    if (HasFatalFailure()) {
        return;
    }
    const Mapped mapped = waitForMap(c);
    ASSERT_NE(mapped.window, 0u) << err.toStdString();
    ASSERT_TRUE(waitUntil([&] { return err.contains("plenora: first paint on screen"); }, std::chrono::seconds(20)))
        << err.toStdString();
    (void)waitUntil([] { return false; }, std::chrono::milliseconds(300));
    const QByteArray whole = QStringLiteral("QRegion(0,0 %1x%2)").arg(mapped.width).arg(mapped.height).toLatin1();
    ASSERT_TRUE(err.contains("Syncing " + whole)) << "no expose of the whole window in the log:\n" << err.toStdString();
    EXPECT_FALSE(err.contains("Flushing " + whole)) << "the whole window went to the display again";

    const qsizetype before = err.size();
    const uint32_t grown[] = {uint32_t(mapped.width + 200)};
    xcb_configure_window(c, mapped.window, XCB_CONFIG_WINDOW_WIDTH, grown);
    xcb_flush(c);
    EXPECT_TRUE(waitUntil([&] { return err.indexOf("Flushing", before) >= 0; }, std::chrono::seconds(10)))
        << "the resized window was not handed to the display";

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
}

#endif

}  // namespace
