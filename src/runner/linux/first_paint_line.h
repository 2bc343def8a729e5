#pragma once
// Writes one line to stderr when a window has been painted on screen for the first time: once
// the first expose event of its native window (the one that paints the window and hands the
// picture to the display) has been handled and, on X11, the display server has done what it was
// handed (one round trip): the picture is then on the screen, not only on its way there. Start-up
// probes time the program by this line; an empty window of the probe writes it the same way, so
// both are cut at the same point.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "engine/startup_marks.h"

#include <cstdio>
#include <cstdlib>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <dlfcn.h>
#endif

namespace plenora::runner {

class FirstPaintLine : public QObject {
public:
    // Call before the window is shown; `line` must outlive the first paint.
    static void watch(QWidget* window, const char* line)
    {
        auto* watcher = new FirstPaintLine(window, line);
        QCoreApplication::instance()->installEventFilter(watcher);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !window_ || watched != window_->windowHandle() ||
            !window_->windowHandle()->isExposed()) {
            return false;
        }
        QCoreApplication::instance()->removeEventFilter(this);
        // The window paints and flushes while it handles the event; the line follows that.
        const bool handled = watched->event(event);
        waitForTheDisplay();
        lumen::startupMark("on screen");
        std::fprintf(stderr, "%s\n", line_);
        std::fflush(stderr);
        deleteLater();
        return handled;
    }

private:
    // Until the display server has handled every request sent so far (X11 only; elsewhere the
    // flush is synchronous or there is no server).
    static void waitForTheDisplay()
    {
#if QT_CONFIG(xcb)
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection()) {
            return;
        }
        // Through the toolkit's own X library, loaded with its platform plugin, rather than linked.
        struct Cookie {
            unsigned int sequence;
        };
        using Request = Cookie (*)(xcb_connection_t*);
        using Reply = void* (*)(xcb_connection_t*, Cookie, void**);
        static const auto request = reinterpret_cast<Request>(::dlsym(RTLD_DEFAULT, "xcb_get_input_focus"));
        static const auto reply = reinterpret_cast<Reply>(::dlsym(RTLD_DEFAULT, "xcb_get_input_focus_reply"));
        if (request && reply) {
            std::free(reply(x11->connection(), request(x11->connection()), nullptr));
        }
#endif
    }

    FirstPaintLine(QWidget* window, const char* line) : QObject(window), window_(window), line_(line) {}

    QPointer<QWidget> window_;
    const char* line_;
};

}  // namespace plenora::runner
