/*
 * Draws the expense ring and places its titles. totalOf sums only positive values, and slicePath,
 * titlePlaces and paintEvent all skip slices that are not positive, so such a slice takes no
 * angle. slicePath and titlePlaces are static and depend only on their arguments, and paintEvent
 * calls both with the widget's centre and rectangle. setSlices replaces the slices and repaints
 * only on a change.
 */
#include "features/budget/tabs/resumen_ring_chart.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "platform/ui/text_line.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace plenora {

namespace {

// 36 + 48 = 84 px.
constexpr double kOuterRadius = ResumenRingChart::kHoleRadius + ResumenRingChart::kSliceRadius;

double totalOf(const std::vector<ResumenPieSlice>& slices)
{
    // Zero, negative and NaN values add nothing.
    return std::accumulate(slices.begin(), slices.end(), 0.0,
                           [](double sum, const ResumenPieSlice& s) { return s.value > 0 ? sum + s.value : sum; });
}

// Angles in degrees, measured clockwise from the top.
QPointF pointAt(QPointF centre, double radius, double degrees)
{
    // Subtracting 90 puts 0 degrees at the top; since y grows downward, rising angles run
    // clockwise.
    const double rad = qDegreesToRadians(degrees - 90);
    return centre + QPointF(std::cos(rad) * radius, std::sin(rad) * radius);
}

// A strip `width` wide along the ray from the centre at `degrees`, a little longer than the ring.
QPainterPath rayStrip(QPointF centre, double degrees, double width)
{
    const double rad = qDegreesToRadians(degrees - 90);
    const QPointF along(std::cos(rad), std::sin(rad));
    // Perpendicular to the ray, half the strip's width long, so the strip is `width` wide in all.
    const QPointF across(-along.y() * width / 2, along.x() * width / 2);
    // Running 2 px past the outer edge lets the subtraction cut cleanly through the ring's rim.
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
    // The `!(... > 0)` form also rejects NaN.
    if (index >= slices.size() || !(slices[index].value > 0) || !(total > 0)) {
        return {};
    }
    double start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        // Example: values 30, 10, 20 (total 60). Slice 2 starts at 180 + 60 = 240 degrees and
        // sweeps 120.
        start += slices[i].value > 0 ? slices[i].value / total * 360 : 0;
    }
    const double sweep = slices[index].value / total * 360;

    const QRectF outer(centre.x() - kOuterRadius, centre.y() - kOuterRadius, 2 * kOuterRadius, 2 * kOuterRadius);
    const QRectF inner(centre.x() - kHoleRadius, centre.y() - kHoleRadius, 2 * kHoleRadius, 2 * kHoleRadius);
    QPainterPath band;
    // A lone slice is built from two ellipses and gets no gap strips, so the ring stays closed.
    if (sweep >= 360 - 1e-9) {
        band.addEllipse(outer);
        QPainterPath hole;
        hole.addEllipse(inner);
        return band.subtracted(hole);
    }
    // QPainterPath angles run counter-clockwise from three o'clock.
    const double qtStart = 90 - start;
    // Example: start 240 gives qtStart -150; the negative sweep runs clockwise along the outer
    // edge.
    band.arcMoveTo(outer, qtStart);
    band.arcTo(outer, qtStart, -sweep);
    // The inner arc comes back counter-clockwise, closing the band.
    band.arcTo(inner, qtStart - sweep, sweep);
    band.closeSubpath();
    // A strip kGap wide is cut on each edge, centred on the boundary, so each neighbour loses half
    // the gap.
    QPainterPath gaps = rayStrip(centre, start, kGap);
    gaps.addPath(rayStrip(centre, start + sweep, kGap));
    return band.subtracted(gaps);
}

std::vector<ResumenRingChart::TitlePlace> ResumenRingChart::titlePlaces(
    const std::vector<ResumenPieSlice>& slices, QPointF centre, const QRectF& area,
    const std::function<QSizeF(const QString&)>& size)
{
    std::vector<TitlePlace> places;
    const double total = totalOf(slices);
    if (!(total > 0)) {
        return places;
    }
    // The mid-band radius: 36 + 24 = 60.
    constexpr double kMid = kHoleRadius + kSliceRadius / 2;
    constexpr double kSideGap = 12;  // between the ring and a column of titles
    constexpr double kApart = 2;     // between two titles of a column
    // Titles beside the ring, per side: index into `places` and the height they want.
    std::vector<std::size_t> left;
    std::vector<std::size_t> right;
    double start = 0;
    for (const ResumenPieSlice& s : slices) {
        if (!(s.value > 0)) {
            continue;
        }
        const double sweep = s.value / total * 360;
        const double middle = start + sweep / 2;
        start += sweep;
        const QSizeF text = size(s.title);
        // The band holds the title when the chord across the slice at mid-band is wider than
        // the text with a little air on both sides.
        const double chord = sweep >= 180 ? 2 * kMid : 2 * kMid * std::sin(qDegreesToRadians(sweep / 2));
        if (chord >= text.width() + 8 && kSliceRadius >= text.height() + 4) {
            const QPointF mid = pointAt(centre, kMid, middle);
            places.push_back({QRectF(mid.x() - text.width() / 2, mid.y() - text.height() / 2, text.width(), text.height()),
                              std::nullopt});
            continue;
        }
        const QPointF edge = pointAt(centre, kOuterRadius + 1, middle);
        // Clockwise from the top, angles below 180 lie on the right half.
        const bool onRight = std::fmod(middle, 360.0) < 180;
        // A right title starts 12 px past the ring; a left one ends 12 px before it.
        const double x = onRight ? centre.x() + kOuterRadius + kSideGap : centre.x() - kOuterRadius - kSideGap - text.width();
        // The leader starts 1 px outside the ring at the slice's middle angle.
        places.push_back({QRectF(x, edge.y() - text.height() / 2, text.width(), text.height()), edge});
        (onRight ? right : left).push_back(places.size() - 1);
    }
    // Each column: top down, a title that would touch the one above moves down; then bottom up,
    // one that runs past the area's bottom (or into the one below) moves up.
    for (std::vector<std::size_t>* column : {&left, &right}) {
        // Sorted top to bottom so the two passes treat neighbours in screen order.
        std::sort(column->begin(), column->end(),
                  [&places](std::size_t a, std::size_t b) { return places[a].box.center().y() < places[b].box.center().y(); });
        double limit = area.top();
        for (std::size_t i : *column) {
            QRectF& box = places[i].box;
            box.moveTop(std::max(box.top(), limit));
            limit = box.bottom() + kApart;
        }
        limit = area.bottom();
        for (auto it = column->rbegin(); it != column->rend(); ++it) {
            QRectF& box = places[*it].box;
            box.moveBottom(std::min(box.bottom(), limit));
            limit = box.top() - kApart;
        }
    }
    return places;
}

void ResumenRingChart::paintEvent(QPaintEvent*)
{
    // With nothing positive to show, nothing is painted.
    const double total = totalOf(slices_);
    if (!(total > 0)) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const Brightness b = platform::ui::brightnessOf(this);
    // Titles on the pastel bands stay dark in both themes; those beside the ring take the text colour.
    const TextStyle onBand = AppTypography::bodySmall(b).withSize(10).withWeight(700).withColor(AppColors::ink);
    const TextStyle beside = onBand.withColor(AppTypography::text(b));

    for (std::size_t i = 0; i < slices_.size(); ++i) {
        if (slices_[i].value > 0) {
            p.fillPath(slicePath(slices_, i, centre), slices_[i].color);
        }
    }
    // Sizes are rounded up to whole pixels so a measured title is not clipped.
    const auto size = [&onBand](const QString& title) {
        const platform::ui::TextLineBox line = platform::ui::measureTextLine(title, onBand);
        return QSizeF(std::ceil(line.width), std::ceil(line.height));
    };
    const std::vector<TitlePlace> places = titlePlaces(slices_, centre, QRectF(rect()), size);
    std::size_t at = 0;
    // titlePlaces gives one place per positive slice in slice order, so `at` moves forward only on
    // those slices.
    for (const ResumenPieSlice& s : slices_) {
        if (!(s.value > 0) || at >= places.size()) {
            continue;
        }
        const TitlePlace& place = places[at++];
        if (place.leader) {
            // The side is read from where the box ended up, not from the slice angle again.
            const bool onRight = place.box.left() > centre.x();
            // The leader stops 3 px short of the text.
            const QPointF end(onRight ? place.box.left() - 3 : place.box.right() + 3, place.box.center().y());
            p.setPen(QPen(AppColors::withAlpha(AppTypography::mutedText(b), 0.8), 1));
            p.drawLine(*place.leader, end);
        }
        // The box is widened by 2 px on each side so the text is not clipped at its edges.
        platform::ui::paintTextLine(p, place.box.adjusted(-2, 0, 2, 0), s.title, place.leader ? beside : onBand,
                                    Qt::AlignHCenter);
    }
}

}  // namespace plenora
