#include "runner/linux/host_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMetaObject>

namespace plenora::runner {

// Watches the window for its close.
class HostWindow::Events : public QObject {
public:
    explicit Events(HostWindow* owner) : owner_(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == owner_->window_ && event->type() == QEvent::Close) {
            // Let the window handle it first; what is accepted closes it.
            watched->removeEventFilter(this);
            QCoreApplication::sendEvent(watched, event);
            watched->installEventFilter(this);
            if (event->isAccepted()) {
                // From the event loop: the window is not taken down inside its own event.
                QMetaObject::invokeMethod(this, [this] { owner_->Destroyed(); }, Qt::QueuedConnection);
            }
            return true;
        }
        return false;
    }

private:
    HostWindow* owner_;
};

HostWindow::HostWindow() = default;

HostWindow::~HostWindow()
{
    delete events_;
}

bool HostWindow::Open(const std::string& title, Point origin, Size size)
{
    if (!OnWindowCreated(size) || !window_) {
        return false;
    }
    // The host decides when the program ends, not the last window that closes.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        app->setQuitOnLastWindowClosed(false);
    }
    window_->setWindowTitle(QString::fromStdString(title));
    window_->move(origin.x, origin.y);
    window_->resize(size.width, size.height);
    return true;
}

void HostWindow::AttachChild(QWidget* content)
{
    if (!content) {
        return;
    }
    window_ = content;
    if (!events_) {
        events_ = new Events(this);
    }
    content->installEventFilter(events_);
    content->setFocusPolicy(Qt::StrongFocus);
    content->setFocus();
}

void HostWindow::MakeVisible()
{
    if (!window_ || destroyed_) {
        return;
    }
    window_->showNormal();
    window_->activateWindow();
}

void HostWindow::Close()
{
    if (window_ && !destroyed_) {
        window_->close();
    } else if (!destroyed_) {
        Destroyed();
    }
}

void HostWindow::Destroyed()
{
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    OnWindowDestroyed();
    if (quitWhenClosed_) {
        QCoreApplication::quit();
    }
}

}  // namespace plenora::runner
