#pragma once
// The program as the user has it, for benches of taps: the app's own root (PlenoraApp: the
// theme with its style sheet, the router and the shell) over a given database, signed in as
// the stored guest, at 1280 x 720 with the shipped fonts and icons, on a chosen page.
#include "bench_support.h"

#include "app.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_state.h"
#include "platform/router/router_model.h"
#include "platform/state/provider.h"
#include "platform/system/clock.h"
#include "platform/system/memory_release.h"
#include "platform/ui/font_loader.h"
#include "platform/ui/icon_loader.h"
#include "router/app_router.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#ifndef PLENORA_DATA_DIR
#define PLENORA_DATA_DIR ""
#endif

namespace plenora::bench {

// What the program does before its first window (see appMain): large blocks mapped apart, a
// named time zone and the shipped fonts and icons.
inline void prepareLikeTheProgram()
{
    platform::mapLargeBlocksApart();
    platform::Clock::nameLocalTimeZone();
    const QString data = QString::fromUtf8(PLENORA_DATA_DIR);
    platform::ui::FontLoader::registerFolder(data + QStringLiteral("/lumen_assets/fonts"));
    platform::ui::IconLoader::setFolder(data + QStringLiteral("/lumen_assets/icons"));
}

// The app's root over `db`, shown at 1280 x 720 on `path`.
class RealProgram {
public:
    RealProgram(AppDatabase* db, const QString& path)
    {
        auto container = std::make_unique<platform::ProviderContainer>();
        container->overrideProvider(databaseProvider, [db](platform::Ref&) { return db; });
        container->notifier(authProvider).setAuthState(AppAuthState::guest());
        container_ = container.get();
        app_ = std::make_unique<PlenoraApp>(std::move(container));
        app_->resize(1280, 720);
        app_->show();
        QApplication::processEvents();
        go(path);
    }

    void go(const QString& path)
    {
        container_->read(routerProvider)->go(path);
        QApplication::processEvents();
    }

    QWidget* window() const { return app_.get(); }
    platform::ProviderContainer& container() { return *container_; }

    template <typename W>
    W* find() const
    {
        return app_->findChild<W*>();
    }

private:
    platform::ProviderContainer* container_ = nullptr;
    std::unique_ptr<PlenoraApp> app_;
};

// Counts the paint events a widget receives while a condition holds (the change it waits for
// is made), to see when the window's backing store has painted the change: the program paints
// on the window's update request, not at once.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* w, std::function<bool()> shown) : widget_(w), shown_(std::move(shown))
    {
        w->installEventFilter(this);
    }
    ~PaintWatch() override
    {
        if (widget_) {
            widget_->removeEventFilter(this);
        }
    }
    int paints() const { return paints_; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && shown_()) {
            ++paints_;
        }
        return false;
    }

private:
    QPointer<QWidget> widget_;
    std::function<bool()> shown_;
    int paints_ = 0;
};

// The floor of a repaint: n plain repaints of the widget with nothing changed, each in ms.
inline std::vector<double> repaintTimes(QWidget* widget, int n)
{
    std::vector<double> times;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        widget->repaint();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return times;
}

// A press and a release at a point of a widget, as the user's tap.
inline void tap(QWidget* widget, QPoint at)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Runs the event loop until the watched widget has been painted with the change: the moment
// the change is on the window (the paint of the whole update ends before the loop returns).
// False when it was not painted within ten seconds (the change never came).
inline bool untilRepainted(const PaintWatch& painted, int paintsBefore)
{
    QElapsedTimer waited;
    waited.start();
    while (painted.paints() == paintsBefore) {
        if (waited.elapsed() > 10000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 2);
    }
    return true;
}

}  // namespace plenora::bench
