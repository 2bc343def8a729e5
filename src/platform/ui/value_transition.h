#pragma once

#include "platform/ui/easing.h"

#include <QColor>
#include <QEasingCurve>
#include <QObject>
#include <QVariantAnimation>

#include <chrono>

namespace plenora::platform::ui {

// A number that moves to a new target over a duration along a curve, always from the value
// reached so far (a new target in mid-flight continues from where the value stands).
class ValueTransition : public QObject {
    Q_OBJECT
public:
    explicit ValueTransition(double initial = 0, QObject* parent = nullptr,
                             std::chrono::milliseconds duration = kShortAnimation,
                             QEasingCurve curve = easeOut());

    double value() const { return value_; }
    double target() const { return target_; }
    // Where the running (or last) move started.
    double startValue() const { return start_; }
    bool isRunning() const;

    // Moves toward v; a target equal to the current one changes nothing.
    void animateTo(double v);
    // Jumps to v at once (stops a running move).
    void setValue(double v);

    void setDuration(std::chrono::milliseconds d);
    std::chrono::milliseconds duration() const;

signals:
    void valueChanged(double value);
    void finished();

private:
    QVariantAnimation animation_;
    double value_;
    double target_;
    double start_;
};

// A colour that moves to a new target the same way, blending each channel (alpha included).
class ColorTransition : public QObject {
    Q_OBJECT
public:
    explicit ColorTransition(QColor initial = Qt::transparent, QObject* parent = nullptr,
                             std::chrono::milliseconds duration = kShortAnimation,
                             QEasingCurve curve = easeOut());

    QColor value() const;
    QColor target() const { return to_; }
    bool isRunning() const { return progress_.isRunning(); }

    void animateTo(const QColor& c);
    void setValue(const QColor& c);

signals:
    void valueChanged(const QColor& value);
    void finished();

private:
    ValueTransition progress_;
    QColor from_;
    QColor to_;
};

}  // namespace plenora::platform::ui
