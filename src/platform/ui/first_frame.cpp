#include "platform/ui/first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace plenora::platform::ui {

namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> fn;
};

QList<Waiting>& waiting()
{
    static QList<Waiting> list;
    return list;
}

// From watch() until the work that waited has been run.
bool& awaiting()
{
    static bool on = false;
    return on;
}

class Watch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A widget can be marked visible inside a hidden window: the window itself must be shown.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isVisible() && static_cast<QWidget*>(watched)->window()->isVisible()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // After the whole frame: this paint is the first of its widgets.
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                awaiting() = false;
                const QList<Waiting> due = std::exchange(waiting(), {});
                for (const Waiting& w : due) {
                    if (w.context) {
                        w.fn();
                    }
                }
            });
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void FirstFrame::watch()
{
    if (awaiting() || !QCoreApplication::instance()) {
        return;
    }
    awaiting() = true;
    QCoreApplication::instance()->installEventFilter(new Watch());
}

bool FirstFrame::awaited() { return awaiting(); }

void FirstFrame::after(QObject* context, std::function<void()> fn)
{
    if (!fn) {
        return;
    }
    if (!awaited()) {
        fn();
        return;
    }
    waiting().append({QPointer<QObject>(context), std::move(fn)});
}

}  // namespace plenora::platform::ui
