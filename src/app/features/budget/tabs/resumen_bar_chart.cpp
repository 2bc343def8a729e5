/*
 * Paints three bars from a fixed base line with their labels below, using barRect for every
 * geometry decision so the same rectangles can be computed without a widget. setBars stores new
 * bars and an axis top and schedules a repaint only when either changed.
 */
#include "features/budget/tabs/resumen_bar_chart.h"

#include "core/theme/app_typography.h"
#include "platform/ui/text_line.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace plenora {

namespace {
// Room kept above a full-height bar.
constexpr double kTopInset = 4;
constexpr double kCornerRadius = 6;
}  // namespace

ResumenBarChart::ResumenBarChart(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The chart lets pointer events pass through to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ResumenBarChart::setBars(const std::array<ResumenBar, 3>& bars, double axisTop)
{
    // Equal bars and axis skip the repaint.
    if (bars == bars_ && axisTop == axisTop_) {
        return;
    }
    bars_ = bars;
    axisTop_ = axisTop;
    update();
}

QRectF ResumenBarChart::barRect(const std::array<ResumenBar, 3>& bars, double axisTop, std::size_t index, QSizeF size)
{
    if (index >= bars.size()) {
        return {};
    }
    const double plotTop = kTopInset;
    // std::max keeps the plot from turning upside down in a widget shorter than the label band;
    // the plot is then empty and every bar has height 0.
    const double plotBottom = std::max(plotTop, size.height() - kLabelReserve);
    // Evenly spread: equal room before, between and after the bars.
    const double cx = size.width() * double(index + 1) / double(bars.size() + 1);
    const double value = bars[index].value;
    // Non-positive values and a non-positive axis give no height. Example: axis top 100, value 50,
    // height 180: plotBottom 158, plot height 154, h 77, so the rectangle starts at y 81.
    const double share = axisTop > 0 && value > 0 ? std::min(value / axisTop, 1.0) : 0.0;
    const double h = share * (plotBottom - plotTop);
    return QRectF(cx - kBarWidth / 2, plotBottom - h, kBarWidth, h);
}

void ResumenBarChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Brightness b = platform::ui::brightnessOf(this);
    const TextStyle labelStyle = AppTypography::bodySmall(b).withSize(10);
    const QSizeF size(width(), height());
    const double slot = size.width() / double(bars_.size() + 1);
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const QRectF bar = barRect(bars_, axisTop_, i, size);
        // Bars under half a pixel tall are not filled, but their label is still drawn.
        if (bar.height() > 0.5) {
            // Rounded at the top, square on the base line.
            const double r = std::min(kCornerRadius, bar.height());
            QPainterPath path;
            path.moveTo(bar.bottomLeft());
            path.lineTo(bar.left(), bar.top() + r);
            path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
            path.lineTo(bar.right() - r, bar.top());
            path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
            path.lineTo(bar.bottomRight());
            path.closeSubpath();
            p.fillPath(path, bars_[i].color);
        }
        const double cx = bar.center().x();
        // Each label gets one slot of width / (bars + 1), centred under its bar's centre, in the
        // reserved band.
        platform::ui::paintTextLine(p, QRectF(cx - slot / 2, size.height() - kLabelReserve, slot, kLabelReserve),
                                    bars_[i].label, labelStyle, Qt::AlignHCenter);
    }
}

}  // namespace plenora
