/*
 * Gives a page back navigation from keys and from the mouse's back button. Each instance is a
 * child of its page and marks the page with a property pointing to itself, so of() and holds() can
 * find the nearest marked page up the parent chain. It watches its page for Show and Hide. While
 * the page is shown it also filters application events, so Alt+Left, Back and the back button are
 * caught before the target widget handles them. Escape is handled only when the page itself
 * receives it.
 */
#include "shared/widgets/page_back_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace plenora {

namespace {

constexpr const char* kProperty = "plenoraPageBackKeys";

bool isTextField(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

}  // namespace

PageBackKeys::PageBackKeys(QWidget* page, std::function<void()> back) : QObject(page), page_(page), back_(std::move(back))
{
    // Stored as a QObject* in the property; of() reads it back with qobject_cast, which gives null
    // for anything else.
    page->setProperty(kProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    if (page->focusPolicy() == Qt::NoFocus) {
        page->setFocusPolicy(Qt::ClickFocus);  // the page takes the keys when nothing inside it has them
    }
    page->installEventFilter(this);
    // A page that is already visible gets no further Show event, so the application filter is
    // installed here.
    if (page->isVisible()) {
        qApp->installEventFilter(this);
    }
}

PageBackKeys* PageBackKeys::of(const QWidget* page)
{
    return page ? qobject_cast<PageBackKeys*>(page->property(kProperty).value<QObject*>()) : nullptr;
}

PageBackKeys* PageBackKeys::innermostIn(const QWidget* page)
{
    if (!page || !page->isVisible()) {
        return nullptr;
    }
    // Counts parent steps from w up to page; a widget outside page counts all the way to the top.
    auto depth = [page](const QWidget* w) {
        int d = 0;
        for (; w && w != page; w = w->parentWidget()) {
            ++d;
        }
        return d;
    };
    PageBackKeys* best = of(page);
    int bestDepth = 0;
    // findChildren searches all descendants, so back keys of pages nested deeper are found as
    // well. The deepest visible one wins, and at equal depth the first one found stays.
    for (PageBackKeys* keys : page->findChildren<PageBackKeys*>()) {
        const int d = depth(keys->page_);
        if (keys->page_->isVisible() && (!best || d > bestDepth)) {
            best = keys;
            bestDepth = d;
        }
    }
    return best;
}

void PageBackKeys::escape()
{
    // The focus is read from the page's window, because the page can receive Escape while a text
    // field inside it holds the focus.
    QWidget* focused = page_->window() ? page_->window()->focusWidget() : nullptr;
    if (focused && isTextField(focused)) {
        page_->setFocus(Qt::OtherFocusReason);  // out of the field first; what was typed stays
    } else {
        back_();
    }
}

bool PageBackKeys::holds(const QObject* watched) const
{
    if (!watched->isWidgetType()) {
        return false;
    }
    // Walks up to the first widget marked with back keys. The event belongs here only when that
    // mark is this one's, so a nested page takes its own keys. The walk stops at a window, so a
    // separate window over the page is never held.
    for (auto* w = static_cast<const QWidget*>(watched); w; w = w->parentWidget()) {
        if (const PageBackKeys* keys = of(w)) {
            return keys == this;
        }
        if (w->isWindow()) {
            return false;
        }
    }
    return false;
}

bool PageBackKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == page_) {
        // While shown, the page sees the back keys before its widgets do.
        if (type == QEvent::Show) {
            qApp->installEventFilter(this);
        } else if (type == QEvent::Hide) {
            qApp->removeEventFilter(this);
        }
    }
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is dropped so that Left from the numeric keypad counts too.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool altLeft = key->key() == Qt::Key_Left && mods == Qt::AltModifier;
        // The application filter sees events for every receiver, so holds() limits the back keys
        // to widgets whose innermost page is this one.
        if ((altLeft || key->key() == Qt::Key_Back) && page_->isVisible() && holds(watched)) {
            key->accept();
            back_();
            return true;
        }
        // Escape reaches the page itself only when no widget inside took it.
        if (watched == page_ && key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
            key->accept();
            escape();
            return true;
        }
    } else if (type == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the release of the back button goes back; its press passes on unhandled.
        if (mouse->button() == Qt::BackButton && page_->isVisible() && holds(watched)) {
            mouse->accept();
            back_();
            return true;
        }
    }
    return false;
}

}  // namespace plenora
