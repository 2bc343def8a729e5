#pragma once

#include "platform/ui/value_transition.h"

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>

class QPainter;
class QWidget;

namespace plenora::platform::ui {

// The feedback of a press: a circle of colour that grows from the pressed point until it covers
// the widget, and fades once the press ends. The owner paints it clipped to its shape.
class PressRipple : public QObject {
    Q_OBJECT
public:
    explicit PressRipple(QWidget* owner);

    void press(const QPointF& at);
    void release();
    void cancel();

    // True while a ripple is visible (growing or fading).
    bool isActive() const { return active_; }

    void paint(QPainter& painter, const QPainterPath& clip, const QColor& color) const;

private:
    QPointer<QWidget> owner_;
    ValueTransition radius_;
    ValueTransition opacity_;
    QPointF centre_;
    bool active_ = false;
    bool pressed_ = false;
};

}  // namespace plenora::platform::ui
