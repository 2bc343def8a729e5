#include "shared/widgets/window_ways_out.h"

#include "platform/router/router_view.h"
#include "platform/ui/modal_overlay.h"
#include "shared/widgets/discard_changes.h"
#include "shared/widgets/page_back_keys.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace plenora {

namespace {

// The dialog or sheet shown over the window, the last opened first.
platform::ui::ModalOverlay* openLayer(const QWidget* window)
{
    platform::ui::ModalOverlay* top = nullptr;
    for (platform::ui::ModalOverlay* layer :
         window->findChildren<platform::ui::ModalOverlay*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (layer->isVisible() && !layer->isFinished()) {
            top = layer;
        }
    }
    return top;
}

}  // namespace

WindowWaysOut::WindowWaysOut(platform::RouterView* router) : QObject(router), router_(router)
{
    router->installEventFilter(this);
    watchWindow();
    connect(router->model(), &platform::RouterModel::changed, this, [this] {
        // Once the router's view has shown the new page (and the pages that went are gone).
        QTimer::singleShot(0, this, [this] { focusPageOnTop(); });
    });
}

void WindowWaysOut::watchWindow()
{
    QWidget* window = router_->window();
    if (window == window_ || window == router_) {
        return;
    }
    if (window_) {
        window_->removeEventFilter(this);
    }
    window_ = window;
    window_->installEventFilter(this);
}

void WindowWaysOut::focusPageOnTop()
{
    QWidget* page = router_->currentPageWidget();
    if (!page || !page->isVisible() || !window_ || openLayer(window_)) {
        return;
    }
    QWidget* focused = window_->focusWidget();
    if (focused && (focused == page || page->isAncestorOf(focused))) {
        return;
    }
    // The page that takes the back keys, so that Escape reaches it.
    PageBackKeys* keys = PageBackKeys::innermostIn(page);
    (keys ? keys->page() : page)->setFocus(Qt::OtherFocusReason);
}

bool WindowWaysOut::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == router_) {
        if (type == QEvent::ParentChange || type == QEvent::Show) {
            watchWindow();
        }
        return false;
    }
    if (watched != window_) {
        return false;
    }
    if (type == QEvent::Close) {
        if (closeAllowed()) {
            return false;
        }
        event->ignore();
        askThenClose();
        return true;
    }
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonRelease) {
        return passBackKey(event);
    }
    return false;
}

bool WindowWaysOut::closeAllowed()
{
    return closing_ || !holdsUnsavedWork(window_);
}

QCoro::Task<void> WindowWaysOut::askThenClose()
{
    QPointer<WindowWaysOut> self(this);
    // Asked once per window: a second close meanwhile finds the question open and is refused.
    QCoro::Task<bool> ask = mayLeave(router_, true);
    const bool discard = co_await std::move(ask);
    if (!self || !discard || !window_) {
        co_return;
    }
    closing_ = true;
    window_->close();
}

bool WindowWaysOut::passBackKey(QEvent* event)
{
    bool escape = false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        escape = key->key() == Qt::Key_Escape && mods == Qt::NoModifier;
        const bool back = (key->key() == Qt::Key_Left && mods == Qt::AltModifier) || key->key() == Qt::Key_Back;
        if (!escape && !back) {
            return false;
        }
    } else if (static_cast<QMouseEvent*>(event)->button() != Qt::BackButton) {
        return false;
    }
    if (platform::ui::ModalOverlay* layer = openLayer(window_)) {
        // A dialog or sheet is in front of the page: Escape is its own, the others go nowhere.
        if (escape) {
            layer->requestDismiss();
        }
        event->accept();
        return true;
    }
    PageBackKeys* keys = PageBackKeys::innermostIn(router_->currentPageWidget());
    if (!keys) {
        return false;
    }
    event->accept();
    if (escape) {
        keys->escape();
    } else {
        keys->back();
    }
    return true;
}

}  // namespace plenora
