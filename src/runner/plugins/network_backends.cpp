/*
 * Holds the single LoadedOnce of the network backends, opened through the source linked into the
 * program, and decides when it loads. A FirstShow filter on the application waits for the first
 * exposed window and queues a background load; networkBackends takes the backends on demand,
 * waiting for that load if it is running. Programs with the backends linked in install no filter
 * and start no thread.
 */
#include "runner/plugins/network_backends.h"

#include "platform/system/loaded_once.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWindow>

namespace plenora::plugins {

using platform::LoadedOnce;

namespace {

// On the UI thread.
LoadedOnce<NetworkBackends>& backends()
{
    // A static local, so the LoadedOnce is built once, on the first call.
    static LoadedOnce<NetworkBackends> once(networkBackendsSource().open);
    return once;
}

// Waits for the first expose of a window that is shown, then starts the load from the event loop.
class FirstShow : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                // Removed at the first exposure, so the load is started once; deleteLater because
                // the filter is still inside its own call.
                QCoreApplication::instance()->removeEventFilter(this);
                deleteLater();
                // Queued, so the load starts from the event loop after this event has been
                // handled.
                QMetaObject::invokeMethod(QCoreApplication::instance(), [] { loadNetworkBackendsInBackground(); },
                                          Qt::QueuedConnection);
            }
        }
        // The event is never consumed; the window still gets it.
        return false;
    }
};

}  // namespace

NetworkBackends* networkBackends() { return backends().take(); }

void loadNetworkBackendsInBackground()
{
    if (!networkBackendsSource().linked) {
        backends().loadOnThread();
    }
}

void loadNetworkBackendsOnceShown()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application there is no event loop to watch.
    if (!app || networkBackendsSource().linked) {
        return;
    }
    auto* watcher = new FirstShow;
    app->installEventFilter(watcher);
}

}  // namespace plenora::plugins
