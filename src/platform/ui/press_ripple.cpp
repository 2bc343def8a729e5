/*
 * Drives two ValueTransitions: a radius over 300 ms and an opacity over 200 ms, and each step of
 * either repaints the owner. The owner calls press(), release() or cancel() from its input
 * handlers and paint() from its paint event. After a release, the fade starts only once both the
 * press has ended and the growth has finished, whichever happens second.
 */
#include "platform/ui/press_ripple.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace plenora::platform::ui {

PressRipple::PressRipple(QWidget* owner)
    : QObject(owner), owner_(owner), radius_(0, this, std::chrono::milliseconds(300)),
      opacity_(0, this, std::chrono::milliseconds(200))
{
    auto repaint = [this] {
        if (owner_) {
            owner_->update();
        }
    };
    connect(&radius_, &ValueTransition::valueChanged, this, repaint);
    connect(&opacity_, &ValueTransition::valueChanged, this, repaint);
    connect(&opacity_, &ValueTransition::finished, this, [this] {
        // The ripple goes inactive only when it has fully faded and no new press has started,
        // since a press during the fade sets the opacity back to 1.
        if (!pressed_ && opacity_.value() <= 0) {
            active_ = false;
        }
    });
    connect(&radius_, &ValueTransition::finished, this, [this] {
        // If the press ended while the circle was growing, the fade starts here, when the growth
        // completes.
        if (!pressed_) {
            opacity_.animateTo(0);
        }
    });
}

void PressRipple::press(const QPointF& at)
{
    if (!owner_) {
        return;
    }
    centre_ = at;
    pressed_ = true;
    active_ = true;
    const QRectF r = owner_->rect();
    double far = 0;
    // The target radius is the distance to the farthest corner, so the circle ends up covering the
    // whole widget; a press at (10, 10) in a 100×40 widget grows to hypot(90, 30) ≈ 94.9.
    for (QPointF c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        far = std::max(far, std::hypot(c.x() - at.x(), c.y() - at.y()));
    }
    opacity_.setValue(1);
    radius_.setValue(0);
    radius_.animateTo(far);
}

void PressRipple::release()
{
    if (!pressed_) {
        return;
    }
    pressed_ = false;
    // While the circle is still growing, the fade waits for the radius transition's finished
    // handler.
    if (!radius_.isRunning()) {
        opacity_.animateTo(0);
    }
}

void PressRipple::cancel()
{
    pressed_ = false;
    // Unlike release(), this fades at once, even in the middle of the growth.
    opacity_.animateTo(0);
}

void PressRipple::paint(QPainter& painter, const QPainterPath& clip, const QColor& color) const
{
    if (!active_ || opacity_.value() <= 0) {
        return;
    }
    QColor c = color;
    // The colour's own alpha is scaled by the opacity; an alpha of 0.2 at half opacity paints 0.1.
    c.setAlphaF(c.alphaF() * opacity_.value());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c);
    const double r = radius_.value();
    painter.drawEllipse(centre_, r, r);
    painter.restore();
}

}  // namespace plenora::platform::ui
