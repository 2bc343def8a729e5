/*
 * Draws a progress ring whose arc follows an animated painted value, while the centred text shows
 * the clamped target at once. setProgress animates only after the first show. The first show
 * animates from 0 unless skipFirstFill has already marked the ring shown. paintEvent passes the
 * arc to RingPainter and stacks the percentage and the label in the middle.
 */
#include "shared/widgets/progress_ring.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "platform/ui/text_line.h"
#include "shared/widgets/ring_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plenora {

ProgressRing::ProgressRing(double progress, double size, QColor color, const QString& label, bool showPercentage,
                           double strokeWidth, QWidget* parent)
    : QWidget(parent), progress_(clampProgress(progress)), size_(size), color_(color), label_(label),
      showPercentage_(showPercentage), strokeWidth_(strokeWidth), painted_(0, this)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&painted_, &platform::ui::ValueTransition::valueChanged, this, [this] { update(); });
}

double ProgressRing::clampProgress(double p)
{
    // NaN would pass through std::clamp unchanged, so it is mapped to 0 first.
    if (std::isnan(p)) {
        return 0;
    }
    return std::clamp(p, 0.0, 1.0);
}

QString ProgressRing::percentText(double p)
{
    // Rounds halves up: 0.425 gives 42.5 + 0.5 = 43, so "43%"; 1.7 clamps to 1 and gives "100%".
    const int whole = static_cast<int>(std::floor(clampProgress(p) * 100 + 0.5));
    return QString::number(whole) + QLatin1Char('%');
}

void ProgressRing::setProgress(double progress)
{
    const double p = clampProgress(progress);
    // An unchanged clamped value, such as 1.3 after 1.0, restarts no animation.
    if (p == progress_) {
        return;
    }
    progress_ = p;
    // Before the first show only the target is stored, and showEvent animates to it then.
    if (shown_) {
        painted_.animateTo(p);
    }
    update();
}

void ProgressRing::skipFirstFill()
{
    shown_ = true;
    painted_.setValue(progress_);
    update();
}

void ProgressRing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs only once, so a later hide and show keeps the arc where it stands.
    if (!shown_) {
        shown_ = true;
        painted_.animateTo(progress_);
    }
}

QSize ProgressRing::sizeHint() const
{
    const int s = static_cast<int>(std::ceil(size_));
    return QSize(s, s);
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    const Brightness b = platform::ui::brightnessOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor track = platform::ui::isDark(b) ? AppColors::nightField : AppColors::sand;
    // Before the first show the painted value is still 0, so the target is drawn instead.
    const double v = shown_ ? painted_.value() : progress_;
    RingPainter(v, strokeWidth_, color_, track).paint(p, QSizeF(size_, size_));

    const TextStyle percentStyle = AppTypography::labelLarge(b).withSize(0.2 * size_);
    // Under a percentage the label is a caption (0.12 × size); alone it carries the ring's value
    // (the study page's "40%" on a 56 ring) and takes the percentage's size, 0.2 × size, to read.
    const TextStyle labelStyle = AppTypography::labelMedium(b).withSize((showPercentage_ ? 0.12 : 0.2) * size_);
    const auto percentLine = platform::ui::measureTextLine(percentageText(), percentStyle);
    const auto labelLine = platform::ui::measureTextLine(label_, labelStyle);
    // Centres the text block vertically: with size 56, a 14-high percentage and a 9-high label,
    // total is 23 and y starts at 16.5.
    const double total = (showPercentage_ ? percentLine.height : 0) + labelLine.height;
    double y = (size_ - total) / 2;
    if (showPercentage_) {
        platform::ui::paintTextLine(p, QRectF(0, y, size_, percentLine.height), percentageText(), percentStyle,
                                    Qt::AlignHCenter);
        y += percentLine.height;
    }
    platform::ui::paintTextLine(p, QRectF(0, y, size_, labelLine.height), label_, labelStyle, Qt::AlignHCenter, true);
}

}  // namespace plenora
