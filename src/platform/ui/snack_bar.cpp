/*
 * Keeps one bar per window, found as a direct child of that window and made on first use, and
 * shows queued messages there one after another along the bottom edge. enqueue adds a message and
 * starts it only when none is up. showNext slides it in through appear_ and starts the timer,
 * whose timeout calls hideCurrent to slide it out. When the slide-out finishes, the bar hides,
 * emits the text and calls showNext for the next one. Together, showing_ and leaving_ tell apart a
 * message that is up, one that is going, and none.
 */
#include "platform/ui/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace plenora::platform::ui {

SnackBar* SnackBar::of(QWidget* context)
{
    if (!context) {
        return nullptr;
    }
    QWidget* window = context->window();
    // Only direct children of the window are searched, so every context in one window shares the
    // bar made below as that window's child.
    if (auto* existing = window->findChild<SnackBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new SnackBar(window);
}

void SnackBar::show(QWidget* context, const QString& text, std::chrono::milliseconds duration)
{
    if (SnackBar* bar = of(context)) {
        bar->enqueue(text, duration);
    }
}

void SnackBar::showOnce(QWidget* context, const QString& text, std::chrono::milliseconds duration)
{
    SnackBar* bar = of(context);
    if (!bar) {
        return;
    }
    // A message already sliding out counts as gone, so the same text is queued to show again after
    // it; a message still up, or one waiting in the queue, is skipped.
    if (bar->currentText() == text && !bar->leaving_) {
        return;
    }
    for (const Message& m : std::as_const(bar->queue_)) {
        if (m.text == text) {
            return;
        }
    }
    bar->enqueue(text, duration);
}

SnackBar::SnackBar(QWidget* window)
    : QWidget(window), window_(window), label_(new QLabel(this)), appear_(0, this, std::chrono::milliseconds(250))
{
    setObjectName(QStringLiteral("plenoraSnackBar"));
    label_->setObjectName(QStringLiteral("plenoraSnackBarText"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    recolour();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(label_);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SnackBar::hideCurrent);
    connect(&appear_, &ValueTransition::valueChanged, this, [this] { place(); });
    // The transition finishes after sliding in as well as after sliding out; only the second,
    // marked by leaving_, ends the message. showing_ is cleared before showNext so that the next
    // queued message can start.
    connect(&appear_, &ValueTransition::finished, this, [this] {
        if (leaving_) {
            leaving_ = false;
            const QString text = label_->text();
            showing_ = false;
            QWidget::hide();
            label_->clear();
            emit messageHidden(text);
            showNext();
        }
    });
    // The window's resizes come through eventFilter, so the bar keeps the window's width and stays
    // on its bottom edge.
    window->installEventFilter(this);
    QWidget::hide();
}

QString SnackBar::currentText() const
{
    return showing_ ? label_->text() : QString();
}

void SnackBar::enqueue(const QString& text, std::chrono::milliseconds duration)
{
    queue_.enqueue({text, duration});
    if (!showing_) {
        showNext();
    }
}

void SnackBar::showNext()
{
    if (showing_ || queue_.isEmpty()) {
        return;
    }
    const Message m = queue_.dequeue();
    showing_ = true;
    currentDuration_ = m.duration;
    label_->setText(m.text);
    // Resetting to 0 puts the bar below the bottom edge before it is shown, so each message slides
    // in from there.
    appear_.setValue(0);
    place();
    QWidget::show();
    raise();
    appear_.animateTo(1);
    // The duration counts from the start of the slide-in.
    timer_.start(m.duration);
    emit messageShown(m.text);
}

void SnackBar::hideCurrent()
{
    // Does nothing with no message up or while one is already leaving; stopping the timer keeps a
    // manual hide from being followed by the timeout.
    if (!showing_ || leaving_) {
        return;
    }
    timer_.stop();
    leaving_ = true;
    appear_.animateTo(0);
}

void SnackBar::place()
{
    if (!window_) {
        return;
    }
    const int w = window_->width();
    // The height is what the wrapped label needs at the window's width, or the size hint when the
    // layout gives none, and never less than 48. For example, in an 800×600 window with h 48 and
    // appear_ at 0.5, y = 600 − 24 = 576, so half the bar shows.
    const int h = std::max(48, layout()->heightForWidth(w) > 0 ? layout()->heightForWidth(w) : sizeHint().height());
    const int y = window_->height() - static_cast<int>(std::lround(h * appear_.value()));
    setGeometry(0, y, w, h);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Resize && showing_) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void SnackBar::recolour()
{
    QPalette p = label_->palette();
    // The text takes the bar's tooltip-text colour, matching the tooltip-base fill in paintEvent;
    // comparing first skips setting the palette when nothing changed.
    if (p.color(QPalette::WindowText) != palette().color(QPalette::ToolTipText)) {
        p.setColor(QPalette::WindowText, palette().color(QPalette::ToolTipText));
        label_->setPalette(p);
    }
}

void SnackBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        recolour();  // the theme changed while a message is up
    }
}

void SnackBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
}

}  // namespace plenora::platform::ui
