#include "features/budget/tabs/resumen_ring_chart.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "platform/ui/text_line.h"

#include <QPainter>
#include <QtMath>

#include <cmath>
#include <numeric>

namespace plenora {

namespace {

constexpr double kOuterRadius = ResumenRingChart::kHoleRadius + ResumenRingChart::kSliceRadius;

double totalOf(const std::vector<ResumenPieSlice>& slices)
{
    return std::accumulate(slices.begin(), slices.end(), 0.0,
                           [](double sum, const ResumenPieSlice& s) { return s.value > 0 ? sum + s.value : sum; });
}

// Angles in degrees, measured clockwise from the top.
QPointF pointAt(QPointF centre, double radius, double degrees)
{
    const double rad = qDegreesToRadians(degrees - 90);
    return centre + QPointF(std::cos(rad) * radius, std::sin(rad) * radius);
}

// A strip `width` wide along the ray from the centre at `degrees`, a little longer than the ring.
QPainterPath rayStrip(QPointF centre, double degrees, double width)
{
    const double rad = qDegreesToRadians(degrees - 90);
    const QPointF along(std::cos(rad), std::sin(rad));
    const QPointF across(-along.y() * width / 2, along.x() * width / 2);
    const QPointF far = centre + along * (kOuterRadius + 2);
    QPainterPath strip;
    strip.moveTo(centre + across);
    strip.lineTo(far + across);
    strip.lineTo(far - across);
    strip.lineTo(centre - across);
    strip.closeSubpath();
    return strip;
}

}  // namespace

ResumenRingChart::ResumenRingChart(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ResumenRingChart::setSlices(std::vector<ResumenPieSlice> slices)
{
    if (slices == slices_) {
        return;
    }
    slices_ = std::move(slices);
    update();
}

QPainterPath ResumenRingChart::slicePath(const std::vector<ResumenPieSlice>& slices, std::size_t index, QPointF centre)
{
    const double total = totalOf(slices);
    if (index >= slices.size() || !(slices[index].value > 0) || !(total > 0)) {
        return {};
    }
    double start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start += slices[i].value > 0 ? slices[i].value / total * 360 : 0;
    }
    const double sweep = slices[index].value / total * 360;

    const QRectF outer(centre.x() - kOuterRadius, centre.y() - kOuterRadius, 2 * kOuterRadius, 2 * kOuterRadius);
    const QRectF inner(centre.x() - kHoleRadius, centre.y() - kHoleRadius, 2 * kHoleRadius, 2 * kHoleRadius);
    QPainterPath band;
    if (sweep >= 360 - 1e-9) {
        band.addEllipse(outer);
        QPainterPath hole;
        hole.addEllipse(inner);
        return band.subtracted(hole);
    }
    // QPainterPath angles run counter-clockwise from three o'clock.
    const double qtStart = 90 - start;
    band.arcMoveTo(outer, qtStart);
    band.arcTo(outer, qtStart, -sweep);
    band.arcTo(inner, qtStart - sweep, sweep);
    band.closeSubpath();
    QPainterPath gaps = rayStrip(centre, start, kGap);
    gaps.addPath(rayStrip(centre, start + sweep, kGap));
    return band.subtracted(gaps);
}

void ResumenRingChart::paintEvent(QPaintEvent*)
{
    const double total = totalOf(slices_);
    if (!(total > 0)) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const Brightness b = platform::ui::brightnessOf(this);
    // The titles sit on the pastel bands, so they stay dark in both themes.
    const TextStyle titleStyle = AppTypography::bodySmall(b).withSize(10).withWeight(700).withColor(AppColors::ink);

    double start = 0;
    for (std::size_t i = 0; i < slices_.size(); ++i) {
        const ResumenPieSlice& s = slices_[i];
        if (!(s.value > 0)) {
            continue;
        }
        const double sweep = s.value / total * 360;
        p.fillPath(slicePath(slices_, i, centre), s.color);
        const QPointF mid = pointAt(centre, kHoleRadius + kSliceRadius / 2, start + sweep / 2);
        platform::ui::paintTextLine(p, QRectF(mid.x() - 30, mid.y() - 10, 60, 20), s.title, titleStyle,
                                    Qt::AlignHCenter);
        start += sweep;
    }
}

}  // namespace plenora
