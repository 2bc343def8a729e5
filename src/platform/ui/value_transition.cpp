/*
 * Moves a double toward a target with a QVariantAnimation, keeping value_, target_ and start_ in
 * step so that a retarget starts from the value reached. ColorTransition reuses it as a progress
 * from 0 to 1 and blends its two colours by that progress.
 */
#include "platform/ui/value_transition.h"

#include "platform/ui/brightness.h"

namespace plenora::platform::ui {

ValueTransition::ValueTransition(double initial, QObject* parent, std::chrono::milliseconds duration,
                                 QEasingCurve curve)
    : QObject(parent), value_(initial), target_(initial), start_(initial)
{
    animation_.setDuration(static_cast<int>(duration.count()));
    animation_.setEasingCurve(curve);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (animation_.state() != QAbstractAnimation::Running) {
            return;  // the start value set before running
        }
        value_ = v.toDouble();
        emit valueChanged(value_);
    });
    // The end snaps value_ to target_ exactly, whatever the last eased step gave, before finished
    // is emitted.
    connect(&animation_, &QVariantAnimation::finished, this, [this] {
        value_ = target_;
        emit valueChanged(value_);
        emit finished();
    });
}

bool ValueTransition::isRunning() const
{
    return animation_.state() == QAbstractAnimation::Running;
}

void ValueTransition::animateTo(double v)
{
    // Skips a repeat: the same target while a move to it runs, or the same target already reached,
    // as with animateTo(5) called twice.
    if (v == target_ && (isRunning() || v == value_)) {
        return;
    }
    animation_.stop();
    // The new move starts from value_, where any interrupted move stopped.
    start_ = value_;
    target_ = v;
    // A zero or negative duration jumps to v at once, still emitting valueChanged and then
    // finished.
    if (animation_.duration() <= 0) {
        value_ = v;
        emit valueChanged(value_);
        emit finished();
        return;
    }
    animation_.setStartValue(start_);
    animation_.setEndValue(target_);
    animation_.start();
}

void ValueTransition::setValue(double v)
{
    animation_.stop();
    const bool changed = v != value_;
    value_ = target_ = start_ = v;
    if (changed) {
        emit valueChanged(value_);
    }
}

void ValueTransition::setDuration(std::chrono::milliseconds d)
{
    animation_.setDuration(static_cast<int>(d.count()));
}

std::chrono::milliseconds ValueTransition::duration() const
{
    return std::chrono::milliseconds(animation_.duration());
}

ColorTransition::ColorTransition(QColor initial, QObject* parent, std::chrono::milliseconds duration,
                                 QEasingCurve curve)
    : QObject(parent), progress_(1, this, duration, curve), from_(initial), to_(initial)
{
    connect(&progress_, &ValueTransition::valueChanged, this, [this] { emit valueChanged(value()); });
    connect(&progress_, &ValueTransition::finished, this, &ColorTransition::finished);
}

QColor ColorTransition::value() const
{
    return lerpColor(from_, to_, progress_.value());
}

void ColorTransition::animateTo(const QColor& c)
{
    if (c.rgba() == to_.rgba()) {
        return;
    }
    // from_ takes the colour shown right now, so a new target in mid-flight continues from it
    // while the progress restarts at 0.
    from_ = value();
    to_ = c;
    progress_.setValue(0);
    progress_.animateTo(1);
}

void ColorTransition::setValue(const QColor& c)
{
    from_ = to_ = c;
    progress_.setValue(1);
    emit valueChanged(c);
}

}  // namespace plenora::platform::ui
