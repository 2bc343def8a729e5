#include "runner/plugins/network_backends.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWindow>

#include <thread>

namespace plenora::plugins {

namespace {

struct State {
    bool opened = false;  // UI thread
    NetworkBackends* backends = nullptr;
    std::thread loading;
    NetworkBackends* loaded = nullptr;  // written by the loading thread before it ends

    ~State()
    {
        if (loading.joinable()) {
            loading.join();
        }
    }
};

State& state()
{
    static State s;
    return s;
}

// Waits for the first expose of a window that is shown, then starts the load from the event loop.
class FirstShow : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                QCoreApplication::instance()->removeEventFilter(this);
                deleteLater();
                QMetaObject::invokeMethod(QCoreApplication::instance(), [] { loadNetworkBackendsInBackground(); },
                                          Qt::QueuedConnection);
            }
        }
        return false;
    }
};

}  // namespace

NetworkBackends* networkBackends()
{
    State& s = state();
    if (!s.opened) {
        if (s.loading.joinable()) {
            s.loading.join();
            s.backends = s.loaded;
        } else {
            s.backends = networkBackendsSource().open();
        }
        s.opened = true;
    }
    return s.backends;
}

void loadNetworkBackendsInBackground()
{
    State& s = state();
    if (s.opened || s.loading.joinable() || networkBackendsSource().linked) {
        return;
    }
    s.loading = std::thread([&s] { s.loaded = networkBackendsSource().open(); });
}

void loadNetworkBackendsOnceShown()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || networkBackendsSource().linked) {
        return;
    }
    auto* watcher = new FirstShow;
    app->installEventFilter(watcher);
}

}  // namespace plenora::plugins
