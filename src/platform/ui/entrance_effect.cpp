/*
 * Draws a widget fading in and sliding into place while a ValueTransition carries its progress
 * from 0 to 1. install attaches the effect and starts it at once if the widget is already visible;
 * otherwise the first Show event seen by the event filter starts it. Each change of progress
 * repaints the widget. When the transition finishes, the effect emits ended and, on a later turn
 * of the event loop, takes itself off the widget. staggerFadeIn installs fade-only effects with
 * growing delays.
 */
#include "platform/ui/entrance_effect.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace plenora::platform::ui {

EntranceEffect* EntranceEffect::install(QWidget* widget, EntranceOptions options)
{
    if (!widget) {
        return nullptr;
    }
    auto* effect = new EntranceEffect(widget, std::move(options));
    widget->setGraphicsEffect(effect);
    if (widget->isVisible()) {
        effect->start();
    }
    return effect;
}

EntranceEffect::EntranceEffect(QWidget* widget, EntranceOptions options)
    : widget_(widget), options_(std::move(options)), progress_(0, this, options_.duration, options_.curve)
{
    widget->installEventFilter(this);
    // Every step of the transition repaints, so draw reads the new progress.
    connect(&progress_, &ValueTransition::valueChanged, this, [this] { update(); });
    connect(&progress_, &ValueTransition::finished, this, [this] {
        emit ended();
        if (!widget_) {
            return;
        }
        // Taken off once the animation has returned (removing deletes the effect).
        QTimer::singleShot(0, widget_.data(), [w = widget_, self = QPointer<EntranceEffect>(this)] {
            // Removes the effect only while it is still the widget's effect, so a newer effect
            // installed meanwhile is left alone.
            if (w && self && w->graphicsEffect() == self) {
                w->removeEventFilter(self);
                w->setGraphicsEffect(nullptr);
            }
        });
    });
}

void EntranceEffect::start()
{
    // A later Show or a second call does nothing, so the entrance never replays.
    if (started_) {
        return;
    }
    started_ = true;
    emit started();
    if (options_.delay.count() > 0) {
        // The timer has this effect as its context, so a pending delay is dropped if the effect is
        // deleted first.
        QTimer::singleShot(options_.delay, this, [this] { progress_.animateTo(1); });
    } else {
        progress_.animateTo(1);
    }
}

bool EntranceEffect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget_ && event->type() == QEvent::Show) {
        start();
    }
    return QGraphicsEffect::eventFilter(watched, event);
}

QRectF EntranceEffect::boundingRectFor(const QRectF& rect) const
{
    // The drawn area grows by the slide distance to the right or below, so the shifted pixmap is
    // not clipped.
    if (options_.fromRight) {
        return rect.adjusted(0, 0, rect.width() * options_.slideFraction, 0);
    }
    return rect.adjusted(0, 0, 0, rect.height() * options_.slideFraction);
}

void EntranceEffect::draw(QPainter* painter)
{
    const double t = progress_.value();
    // Nothing is drawn before the progress moves, including during the delay, so the widget stays
    // unseen until its entrance.
    if (t <= 0) {
        return;
    }
    if (t >= 1) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    // Example: t = 0.25, height 200 and slideFraction 0.1 give a shift of 15 px down at opacity
    // 0.25.
    const QPointF shift = options_.fromRight ? QPointF(offsetAt(t, source.width(), options_.slideFraction), 0)
                                             : QPointF(0, offsetAt(t, source.height(), options_.slideFraction));
    painter->save();
    painter->setOpacity(painter->opacity() * opacityAt(t));
    painter->drawPixmap(QPointF(offset) + shift, pixmap);
    painter->restore();
}

void staggerFadeIn(const QList<QWidget*>& widgets, std::chrono::milliseconds step, std::chrono::milliseconds duration)
{
    for (int i = 0; i < widgets.size(); ++i) {
        EntranceOptions o;
        // With no slide the entrance is a pure fade. Example: a step of 40 ms puts widget 3 at a
        // delay of 120 ms.
        o.slideFraction = 0;
        o.delay = step * i;
        o.duration = duration;
        EntranceEffect::install(widgets[i], o);
    }
}

}  // namespace plenora::platform::ui
