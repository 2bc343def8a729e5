#pragma once
// Writes one line to stderr when a window has been painted on screen for the first time: once
// the first expose event of its native window (the one that paints the window and hands the
// picture to the display) has been handled. Start-up probes time the program by this line; an
// empty window of the probe writes it the same way, so both are cut at the same point.

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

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
        std::fprintf(stderr, "%s\n", line_);
        std::fflush(stderr);
        deleteLater();
        return handled;
    }

private:
    FirstPaintLine(QWidget* window, const char* line) : QObject(window), window_(window), line_(line) {}

    QPointer<QWidget> window_;
    const char* line_;
};

}  // namespace plenora::runner
