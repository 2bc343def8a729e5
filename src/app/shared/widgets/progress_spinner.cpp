/*
 * Draws a lavender arc of three quarters of a circle that turns once every 1200 ms, centred in
 * whatever size the widget has. The looping animation runs from show to hide, and each of its
 * steps repaints.
 */
#include "shared/widgets/progress_spinner.h"

#include "core/theme/app_colors.h"

#include <QPainter>

#include <cmath>

namespace plenora {

ProgressSpinner::ProgressSpinner(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("progressSpinner"));
    // Clicks pass through to whatever lies below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    spin_.setStartValue(0.0);
    spin_.setEndValue(1.0);
    spin_.setDuration(1200);
    // A loop count of -1 repeats the turn until hideEvent stops it.
    spin_.setLoopCount(-1);
    connect(&spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ProgressSpinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(width() / 2.0 - kSize / 2.0, height() / 2.0 - kSize / 2.0), QSizeF(kSize, kSize));
    // Inset by half the stroke so the pen stays inside the kSize box.
    const QRectF arc = box.adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);
    QPen pen(AppColors::lavender, kStroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Qt angles are sixteenths of a degree, counter-clockwise from three o'clock.
    const double phase = spin_.currentValue().toDouble();
    // A negative start angle turns the arc clockwise: at phase 0.25 the arc starts at -90°, six
    // o'clock, and spans 270° counter-clockwise from there.
    p.drawArc(arc, int(std::lround(-phase * 360.0 * 16.0)), 270 * 16);
}

void ProgressSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    spin_.start();
}

void ProgressSpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    spin_.stop();
}

}  // namespace plenora
