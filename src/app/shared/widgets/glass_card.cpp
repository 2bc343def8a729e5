/*
 * Wraps one child widget in a padded, rounded glass card and, when given a tap or long-press
 * handler, turns mouse presses into taps, long presses and a ripple. The constructor creates the
 * ripple and the long-press timer setup only for an interactive card, so ripple_ stays null
 * otherwise. paintEvent clips to the rounded shape and stacks blur, ripple, shadows and the glass
 * fill and border, and resizeEvent decides whether a mask also clips the children. pressed_ and
 * longPressed_ carry one press from mousePressEvent through to the release.
 */
#include "shared/widgets/glass_card.h"

#include "core/theme/app_decorations.h"
#include "core/theme/app_shadows.h"
#include "core/theme/app_typography.h"
#include "platform/ui/backdrop_filter.h"
#include "platform/ui/press_ripple.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace plenora {

GlassCard::GlassCard(QWidget* child, GlassCardOptions options, QWidget* parent)
    : QWidget(parent), child_(child), options_(std::move(options)), blur_(AppDecorations::glassBlurSigma)
{
    const QMarginsF pad = padding();
    auto* layout = new QVBoxLayout(this);
    // Layout margins are whole pixels, so fractional padding is rounded: 16.5 becomes 17.
    layout->setContentsMargins(static_cast<int>(std::lround(pad.left())), static_cast<int>(std::lround(pad.top())),
                               static_cast<int>(std::lround(pad.right())), static_cast<int>(std::lround(pad.bottom())));
    layout->setSpacing(0);
    // A null child gives an empty padded card.
    if (child_) {
        layout->addWidget(child_);
    }
    if (isInteractive()) {
        ripple_ = new platform::ui::PressRipple(this);
        setCursor(Qt::PointingHandCursor);
        longPress_.setSingleShot(true);
        longPress_.setInterval(kLongPressMs);
        // Fires 500 ms after a press still held; setting longPressed_ keeps the later release from
        // calling onTap.
        connect(&longPress_, &QTimer::timeout, this, [this] {
            if (pressed_ && options_.onLongPress) {
                longPressed_ = true;
                ripple_->release();
                options_.onLongPress();
            }
        });
    }
}

QMarginsF GlassCard::padding() const
{
    return options_.padding.value_or(QMarginsF(16, 16, 16, 16));
}

bool GlassCard::isRippling() const
{
    return ripple_ && ripple_->isActive();
}

void GlassCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Children only reach the rounded corners when the padding is small; clip them then.
    const QMarginsF pad = padding();
    const double minPad = std::min({pad.left(), pad.top(), pad.right(), pad.bottom()});
    // Example: a radius of 16 gives a threshold of 4.8, so a padding of 4 on any side masks the
    // widget, while the default 16 clears the mask.
    if (minPad < options_.borderRadius * 0.3) {
        setMask(platform::ui::roundedRegion(rect(), options_.borderRadius));
    } else {
        clearMask();
    }
}

void GlassCard::paintEvent(QPaintEvent*)
{
    const Brightness b = platform::ui::brightnessOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const QPainterPath shape = platform::ui::roundedRectPath(box, options_.borderRadius);
    // Everything below, ripple and fill included, stays inside the rounded corners.
    p.setClipPath(shape);
    if (options_.blur) {
        blur_.paint(p, this, shape);
    }
    if (ripple_) {
        ripple_->paint(p, shape, AppColors::withAlpha(AppTypography::text(b), platform::ui::isDark(b) ? 0.16 : 0.12));
    }
    BoxDecoration d = AppDecorations::glass(b, options_.borderRadius);
    // With the shadow on, the decoration's shadows are replaced by the theme's soft ones;
    // otherwise those of glass() are kept.
    if (options_.shadow) {
        d.shadows = AppShadows::soft(b);
    }
    // The shadow shows only through the card's own shape.
    for (const platform::ui::BoxShadow& s : d.shadows) {
        platform::ui::paintShadowThrough(p, box, d.borderRadius, s, shape);
    }
    platform::ui::paintBoxFillAndBorder(p, box, d);
}

void GlassCard::mousePressEvent(QMouseEvent* event)
{
    // Ignoring lets a non-interactive card pass presses on to its parent; it also keeps the null
    // ripple_ of such a card from being used.
    if (!isInteractive() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    // Each press starts as a short one.
    longPressed_ = false;
    ripple_->press(event->position());
    if (options_.onLongPress) {
        longPress_.start();
    }
    event->accept();
}

void GlassCard::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_) {
        event->ignore();
        return;
    }
    // Dragging out of the card ends the press; the release then finds pressed_ false, is ignored
    // and calls no handler.
    if (!rect().contains(event->position().toPoint())) {
        pressed_ = false;
        longPress_.stop();
        ripple_->cancel();
    }
}

void GlassCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_) {
        event->ignore();
        return;
    }
    pressed_ = false;
    longPress_.stop();
    ripple_->release();
    // A tap needs the release inside the card and no long press during the hold.
    if (!longPressed_ && rect().contains(event->position().toPoint()) && options_.onTap) {
        options_.onTap();
    }
}

}  // namespace plenora
