/*
 * Runs a modal layer from open(), which records the typed text of its fields and moves the focus
 * inside, to finish(), which settles the promise once, emits finished, gives the focus back and
 * schedules deletion. If nothing else ended the layer, the destructor settles it as dismissed.
 * User dismissals (a press on the scrim, Escape) go through requestDismiss(), which may first
 * await an asynchronous leave check. The overlay follows its window's size through an event filter
 * and lays out again the panel that subclasses place through panelArea() and layoutPanel().
 * SurfacePanel is the rounded surface, filled with the palette's Base colour, that such a panel is
 * drawn on.
 */
#include "platform/ui/modal_overlay.h"

#include "platform/ui/brightness.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPromise>
#include <QTextEdit>

namespace plenora::platform::ui {

namespace {

// The text of a field the user types in, or none for any other widget.
std::optional<QString> typedText(const QWidget* w)
{
    // A read-only field counts as having no typed text, so text the user cannot change never makes
    // the layer look unsaved.
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
        return line->isReadOnly() ? std::nullopt : std::optional<QString>(line->text());
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        return plain->isReadOnly() ? std::nullopt : std::optional<QString>(plain->toPlainText());
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(w)) {
        return rich->isReadOnly() ? std::nullopt : std::optional<QString>(rich->toPlainText());
    }
    return std::nullopt;
}

}  // namespace

// The parent is the context's top-level window rather than the context itself, so the overlay can
// cover the whole window; with no context it has no parent and no window to follow.
ModalOverlay::ModalOverlay(QWidget* context)
    : QWidget(context ? context->window() : nullptr), window_(context ? context->window() : nullptr),
      promise_(std::make_unique<QPromise<ModalResult>>())
{
    setObjectName(QStringLiteral("plenoraModal"));
    // The promise is started and its future taken here, so result() can be awaited before open()
    // is called.
    promise_->start();
    future_ = promise_->future();
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    if (window_) {
        // Watching the window's resizes keeps the overlay sized to cover it.
        window_->installEventFilter(this);
        setGeometry(window_->rect());
    }
    // The overlay stays hidden until open() sizes it, shows it and raises it.
    hide();
}

ModalOverlay::~ModalOverlay()
{
    // If the layer is destroyed before finish() ran, waiters still receive an empty result, which
    // is a dismissal; no finished signal is emitted on this path.
    if (!finished_) {
        finished_ = true;
        promise_->addResult(ModalResult{});
        promise_->finish();
    }
}

ModalOverlay* ModalOverlay::of(const QWidget* inside)
{
    // The walk starts at the widget itself and goes up through its parents, returning the nearest
    // overlay, or null when none holds the widget.
    for (const QWidget* w = inside; w; w = w->parentWidget()) {
        if (auto* m = qobject_cast<ModalOverlay*>(const_cast<QWidget*>(w))) {
            return m;
        }
    }
    return nullptr;
}

void ModalOverlay::open()
{
    // The focused widget is held through a guarded pointer, so finish() restores the focus only if
    // that widget still exists.
    previousFocus_ = QApplication::focusWidget();
    openedWith_.clear();
    // This is the baseline that hasUnsavedWork() compares against; fields created after this point
    // are absent from it.
    for (const QWidget* w : findChildren<QWidget*>()) {
        if (const std::optional<QString> text = typedText(w)) {
            openedWith_.insert(w, *text);
        }
    }
    if (window_) {
        // The overlay is sized to the window before layoutPanel() runs, so the panel is laid out
        // for the current size.
        setGeometry(window_->rect());
    }
    layoutPanel();
    show();
    raise();
    // Focus the first field of the panel, else the layer itself (for Escape).
    QWidget* first = nullptr;
    // The first child found that is visible within the layer, enabled and takes Tab receives the
    // focus.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            first = w;
            break;
        }
    }
    if (first) {
        first->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

void ModalOverlay::finish(ModalResult result)
{
    // Any later finish, dismiss or destruction does nothing, so the first ending wins.
    if (finished_) {
        return;
    }
    finished_ = true;
    promise_->addResult(result);
    promise_->finish();
    // A dismissal emits an invalid QVariant with dismissed set to true; a result holding a value
    // emits that value with false.
    emit finished(result.value_or(QVariant()), !result.has_value());
    hide();
    if (previousFocus_) {
        previousFocus_->setFocus(Qt::OtherFocusReason);
    }
    // Deletion is deferred to the event loop, so the overlay and its children still exist when
    // this call returns.
    deleteLater();
}

void ModalOverlay::requestDismiss()
{
    // A held-open layer, one that has already ended, or one still awaiting its leave check ignores
    // the request, so repeated Escapes while a check runs start only one check.
    if (finished_ || !dismissible_ || askingToLeave_) {
        return;
    }
    if (!leaveCheck_) {
        dismiss();
        return;
    }
    // The coroutine is started and not awaited; the answer arrives later.
    dismissIfAllowed();
}

QCoro::Task<void> ModalOverlay::dismissIfAllowed()
{
    // The overlay may be destroyed while the check is awaited, and the guard tells whether it
    // still exists afterwards.
    QPointer<ModalOverlay> self(this);
    askingToLeave_ = true;
    QCoro::Task<bool> check = leaveCheck_();
    const bool allowed = co_await std::move(check);
    if (!self) {
        co_return;
    }
    // The flag is cleared only after the answer, so a refusal lets the user ask again.
    askingToLeave_ = false;
    if (allowed) {
        dismiss();
    }
}

bool ModalOverlay::hasUnsavedWork() const
{
    if (finished_) {
        return false;
    }
    // A custom check, when one is set, replaces the field comparison entirely.
    if (unsavedCheck_) {
        return unsavedCheck_();
    }
    for (const QWidget* w : findChildren<QWidget*>()) {
        const std::optional<QString> text = typedText(w);
        if (!text) {
            continue;
        }
        const auto opened = openedWith_.constFind(w);
        // A field known at open() counts as changed when its text differs; a field added later
        // counts when it holds any text. For example, "Draft" edited to "Draft 2" is unsaved,
        // while a new empty field is not.
        if (opened == openedWith_.constEnd() ? !text->isEmpty() : *opened != *text) {
            return true;
        }
    }
    return false;
}

void ModalOverlay::setScrimOpacity(double o)
{
    // The scrim's alpha is 138 times the opacity, so 0.5 paints alpha 69.
    scrimOpacity_ = o;
    update();
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and still passes on to the window.
    if (watched == window_ && event->type() == QEvent::Resize) {
        setGeometry(window_->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void ModalOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each resize, including one that follows the window, lays the panel out again.
    layoutPanel();
}

void ModalOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Black at 54 %.
    p.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(138 * scrimOpacity_)));
}

void ModalOverlay::mousePressEvent(QMouseEvent* event)
{
    // The press is always accepted so that it never reaches widgets behind the scrim; presses
    // inside the panel area do nothing here.
    event->accept();
    if (!panelArea().contains(event->position().toPoint())) {
        requestDismiss();
    }
}

void ModalOverlay::keyPressEvent(QKeyEvent* event)
{
    // Escape is accepted whether or not the dismissal goes ahead.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        requestDismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ModalOverlay::focusNextPrevChild(bool next)
{
    // Keep the focus inside the layer, in the window's tab order. A widget that hands its focus
    // on (a spin box to its line edit and back) is one stop: where the focus lands counts.
    auto takesTab = [this](QWidget* w) {
        // A tab stop must be a descendant of the overlay (not the overlay itself), visible within
        // it, enabled, and accepting Tab.
        return w && w != this && isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    auto landing = [](QWidget* w) {
        // Follows the chain of focus proxies to the widget that would actually receive the focus.
        while (w->focusProxy()) {
            w = w->focusProxy();
        }
        return w;
    };
    QWidget* current = window() ? window()->focusWidget() : nullptr;
    // When the focus is outside the overlay or nowhere, the walk starts from the overlay itself.
    if (!current || !isAncestorOf(current)) {
        current = this;
    }
    QWidget* w = current;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        // Skipping candidates that land on the current widget keeps a widget and its proxy from
        // counting as two stops.
        if (takesTab(w) && landing(w) != current) {
            landing(w)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w && w != current);
    return true;
}

SurfacePanel::SurfacePanel(QWidget* parent, double topRadius, double bottomRadius)
    : QWidget(parent), top_(topRadius), bottom_(bottomRadius)
{
    setObjectName(QStringLiteral("plenoraSurface"));
}

void SurfacePanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QPainterPath path;
    // Each radius is capped at half the smaller side so opposite arcs never overlap; for example,
    // a top radius of 20 on a panel 30 high becomes 15.
    const double t = std::min({top_, r.width() / 2, r.height() / 2});
    const double b = std::min({bottom_, r.width() / 2, r.height() / 2});
    path.moveTo(r.left(), r.top() + t);
    // The path runs clockwise from the left edge. Each corner is a 90-degree arc, with radius t at
    // the top corners and b at the bottom ones.
    path.arcTo(QRectF(r.left(), r.top(), 2 * t, 2 * t), 180, -90);
    path.lineTo(r.right() - t, r.top());
    path.arcTo(QRectF(r.right() - 2 * t, r.top(), 2 * t, 2 * t), 90, -90);
    path.lineTo(r.right(), r.bottom() - b);
    path.arcTo(QRectF(r.right() - 2 * b, r.bottom() - 2 * b, 2 * b, 2 * b), 0, -90);
    path.lineTo(r.left() + b, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * b, 2 * b, 2 * b), 270, -90);
    path.closeSubpath();
    p.fillPath(path, palette().color(QPalette::Base));
}

}  // namespace plenora::platform::ui
