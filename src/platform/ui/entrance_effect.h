#pragma once

#include "platform/ui/easing.h"
#include "platform/ui/value_transition.h"

#include <QGraphicsEffect>
#include <QPointer>
#include <QWidget>

#include <chrono>

namespace plenora::platform::ui {

// How a widget enters: it fades in from transparent and slides up from `slideFraction` of its
// own height below its place (or, sideways, in from `slideFraction` of its width at its right),
// after `delay`, over `duration` along `curve`.
struct EntranceOptions {
    double slideFraction = 0.1;
    bool fromRight = false;
    std::chrono::milliseconds delay{0};
    std::chrono::milliseconds duration = kShortAnimation;
    QEasingCurve curve = easeOut();
};

// The effect that draws a widget during its entrance. It starts when the widget is first shown
// and plays once: later showings and changes of the widget do not replay it. When the entrance
// ends the effect takes itself off the widget, so that the widget paints directly again.
class EntranceEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    // Installs the effect on the widget (replacing any other effect of it).
    static EntranceEffect* install(QWidget* widget, EntranceOptions options = {});

    double progress() const { return progress_.value(); }
    bool hasStarted() const { return started_; }

    // Opacity and downward offset at a progress t (0 to 1), for a widget of the given height.
    static double opacityAt(double t) { return t; }
    static double offsetAt(double t, double height, double slideFraction) { return (1 - t) * slideFraction * height; }

signals:
    void started();
    void ended();

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EntranceEffect(QWidget* widget, EntranceOptions options);
    void start();

    QPointer<QWidget> widget_;
    EntranceOptions options_;
    ValueTransition progress_;
    bool started_ = false;
};

// Fades widgets in one after another: widget i starts after i × step.
void staggerFadeIn(const QList<QWidget*>& widgets, std::chrono::milliseconds step,
                   std::chrono::milliseconds duration = kShortAnimation);

}  // namespace plenora::platform::ui
