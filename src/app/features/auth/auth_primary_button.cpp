/*
 * Paints the rounded primary button of the sign-in forms and, while loading, a spinning arc in
 * place of its label. A looping QVariantAnimation runs from 0 to 1 every 900 ms, and each new
 * value triggers a repaint. paintEvent reads the current value as the arc's phase. setLoading also
 * disables the button so it cannot be pressed twice, and changeEvent repaints when that enabled
 * state flips.
 */
#include "features/auth/auth_primary_button.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace plenora {

void paintBusySpinner(QPainter& painter, const QRectF& rect, const QColor& color, double stroke, double phase)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Inset by half the stroke so the pen stays inside rect.
    const QRectF arc = rect.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // Qt angles are sixteenths of a degree, counter-clockwise from three o'clock.
    const int start = static_cast<int>(std::lround(-phase * 360.0 * 16.0));
    // For example, phase 0.25 gives a start of -1440, a quarter turn clockwise. The 270° arc
    // leaves a quarter-turn gap.
    painter.drawArc(arc, start, 270 * 16);
    painter.restore();
}

AuthPrimaryButton::AuthPrimaryButton(const QString& label, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFont(AppTypography::labelLarge(Brightness::light).font());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A null action leaves clicked unconnected.
    if (action) {
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }
    spin_.setStartValue(0.0);
    spin_.setEndValue(1.0);
    spin_.setDuration(900);
    // A loop count of -1 repeats until setLoading(false) stops it.
    spin_.setLoopCount(-1);
    connect(&spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void AuthPrimaryButton::setLoading(bool loading)
{
    // Repeated calls with the same value do not restart the animation.
    if (loading_ == loading) {
        return;
    }
    loading_ = loading;
    setEnabled(!loading);
    if (loading) {
        spin_.start();
    } else {
        spin_.stop();
    }
    update();
}

QSize AuthPrimaryButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // The height fits the taller of the text and the spinner, so the button does not jump when
    // loading starts. With an 18-pixel font, for example, it is 20 + 32 = 52.
    const int content = std::max(fm.height(), kSpinnerSize);
    // 48 leaves 24 pixels of room on each side of the label.
    return {fm.horizontalAdvance(text()) + 48, content + 2 * kVerticalPadding};
}

QSize AuthPrimaryButton::minimumSizeHint() const
{
    // The minimum width only fits the spinner plus the sides, so a narrower button can clip its
    // label.
    return {kSpinnerSize + 48, sizeHint().height()};
}

void AuthPrimaryButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = AppColors::lavender;
    QColor ink = AppColors::ink;
    // Disabled takes precedence over pressed, and pressed over hover.
    if (!isEnabled()) {
        fill = AppColors::withAlpha(fill, 0.6);
        ink = AppColors::withAlpha(ink, 0.7);
    } else if (isDown()) {
        fill = fill.darker(110);
    } else if (underMouse()) {
        fill = fill.darker(104);
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(shape, fill);
    if (loading_) {
        const QRectF box(QPointF(rect().center()) - QPointF(kSpinnerSize / 2.0, kSpinnerSize / 2.0),
                         QSizeF(kSpinnerSize, kSpinnerSize));
        paintBusySpinner(p, box, ink, 2, spin_.currentValue().toDouble());
        // While loading, the label is not drawn.
        return;
    }
    p.setPen(ink);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

void AuthPrimaryButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // The fill and ink depend on isEnabled, so an enabled change needs a repaint.
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

}  // namespace plenora
