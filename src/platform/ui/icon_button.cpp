/*
 * Draws a round icon button: a 40-pixel circle centred in the widget, tinted while hovered or
 * focused, a press ripple clipped to that circle, an optional backdrop disc, and the icon through
 * IconLoader::paint. Setters store their value and schedule a repaint. The mouse and enter/leave
 * handlers update the ripple and the hover flag, then pass each event on to QAbstractButton so
 * pressing and clicking still work.
 */
#include "platform/ui/icon_button.h"

#include "platform/ui/press_ripple.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace plenora::platform::ui {

IconButton::IconButton(const QString& iconName, const QString& tooltip, QWidget* parent)
    : QAbstractButton(parent), iconName_(iconName), ripple_(new PressRipple(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    if (!tooltip.isEmpty()) {
        setToolTip(tooltip);
        setAccessibleName(tooltip);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconButton::setIconName(const QString& name)
{
    iconName_ = name;
    update();
}

void IconButton::setIconColor(std::optional<QColor> color)
{
    color_ = color;
    update();
}

void IconButton::setBackdrop(std::optional<QColor> color)
{
    // Unlike the other setters, only a changed backdrop repaints.
    if (backdrop_ != color) {
        backdrop_ = color;
        update();
    }
}

void IconButton::setIconSize(double size)
{
    iconSize_ = size;
    update();
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fg = color_.value_or(palette().color(QPalette::WindowText));
    // The circle is fixed at 40 × 40 and centred, so the 48 × 48 size hint leaves 4 pixels around
    // it.
    const QRectF circle(QPointF(width() / 2.0 - 20, height() / 2.0 - 20), QSizeF(40, 40));
    QPainterPath clip;
    clip.addEllipse(circle);
    if (hovered_ || hasFocus()) {
        QColor hover = fg;
        hover.setAlphaF(0.08);
        p.fillPath(clip, hover);
    }
    QColor splash = fg;
    splash.setAlphaF(0.12);
    ripple_->paint(p, clip, splash);
    QColor iconColor = fg;
    // Only the icon dims when disabled; the hover tint and the splash keep their alpha.
    if (!isEnabled()) {
        iconColor.setAlphaF(0.38);
    }
    if (backdrop_) {
        // The disc is 10 pixels wider than the icon: a 22-pixel icon gets a 32-pixel disc, 5
        // pixels on each side.
        const double d = iconSize_ + 10;
        p.setPen(Qt::NoPen);
        p.setBrush(*backdrop_);
        p.drawEllipse(QRectF(QPointF(width() / 2.0 - d / 2, height() / 2.0 - d / 2), QSizeF(d, d)));
    }
    const QRectF iconRect(QPointF(width() / 2.0 - iconSize_ / 2, height() / 2.0 - iconSize_ / 2),
                          QSizeF(iconSize_, iconSize_));
    IconLoader::paint(p, iconRect, iconName_, iconColor);
}

void IconButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Only the left button starts a ripple, but every press still reaches the base class.
        ripple_->press(event->position());
    }
    QAbstractButton::mousePressEvent(event);
}

void IconButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Release goes to the ripple for any button.
    ripple_->release();
    QAbstractButton::mouseReleaseEvent(event);
}

void IconButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace plenora::platform::ui
