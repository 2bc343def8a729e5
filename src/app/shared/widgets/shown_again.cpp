/*
 * Watches a page through an event filter parented to it, and calls the callback on every show that
 * follows an earlier one.
 */
#include "shared/widgets/shown_again.h"

#include <QEvent>
#include <QWidget>

namespace plenora {

ShownAgain::ShownAgain(QWidget* page, std::function<void()> shownAgain)
    : QObject(page), shownAgain_(std::move(shownAgain)), shown_(page->isVisible())
{
    page->installEventFilter(this);
}

bool ShownAgain::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous shows come from the window system, so a window restored from the task bar does
    // not count.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched == parent()) {
        if (shown_ && shownAgain_) {
            shownAgain_();
        }
        shown_ = true;
    }
    return false;
}

}  // namespace plenora
