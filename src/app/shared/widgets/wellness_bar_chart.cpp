/*
 * Draws the seven-bar chart of glasses. setValues stores the target values and starts one 150 ms
 * linear ValueTransition per bar; each step of a transition repaints the widget, and paintEvent
 * draws every bar at its transition's current value, so bars pass through intermediate heights.
 * The plot is the widget minus a left band for the axis numbers, a bottom band for the day letters
 * and 6 px at the top.
 */
#include "shared/widgets/wellness_bar_chart.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "platform/ui/brightness.h"
#include "platform/ui/text_line.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>

namespace plenora {

using namespace std::chrono_literals;

namespace {
constexpr double kLeftReserve = 24;
constexpr double kBottomReserve = 22;
constexpr double kBarWidth = 14;
constexpr double kBarRadius = 4;
}  // namespace

WellnessBarChart::WellnessBarChart(QWidget* parent) : QWidget(parent)
{
    // With the fixed height of 140 and horizontal expansion, the bars spread over whatever width
    // the card gives.
    setFixedHeight(140);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (auto& t : shown_) {
        // Each transition starts at 0, so the first values grow the bars up from the base.
        t = std::make_unique<platform::ui::ValueTransition>(0, nullptr, 150ms, QEasingCurve(QEasingCurve::Linear));
        connect(t.get(), &platform::ui::ValueTransition::valueChanged, this, [this] { update(); });
    }
}

void WellnessBarChart::setValues(const std::array<int, kBars>& values)
{
    values_ = values;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        shown_[i]->animateTo(values[i]);
    }
}

QString WellnessBarChart::dayLetter(int position)
{
    static const std::array<QString, kBars> letters{"L", "M", "X", "J", "V", "S", "D"};
    // Positions below 0 give L and above 6 give D.
    return letters[std::size_t(std::clamp(position, 0, kBars - 1))];
}

void WellnessBarChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Brightness b = platform::ui::brightnessOf(this);
    const QColor muted = AppTypography::mutedText(b);
    // The max with 0 keeps a very small widget from getting a plot of negative size.
    const QRectF plot(kLeftReserve, 6, std::max(0.0, width() - kLeftReserve), std::max(0.0, height() - kBottomReserve - 6));
    // At the fixed height the plot runs from y 6 to 118 (112 px): 4 glasses maps to 118 - 0.5 *
    // 112 = 62, and anything above 8 stays at the top, 6.
    auto yOf = [&](double v) { return plot.bottom() - std::clamp(v, 0.0, kAxisTop) / kAxisTop * plot.height(); };

    const platform::ui::TextStyle axisStyle = AppTypography::bodySmall(b).withSize(10).withColor(muted);
    const QColor gridColor = AppColors::withAlpha(muted, 0.15);
    // Five lines, at 0, 2, 4, 6 and 8 glasses.
    for (int v = 0; v <= int(kAxisTop); v += 2) {
        const double y = yOf(v);
        // The grid line as the one-pixel band it covers: filled as a rectangle, a line across the
        // chart is a few spans instead of a pixel-by-pixel stroke.
        p.fillRect(QRectF(plot.left(), y - 0.5, plot.width(), 1), gridColor);
        platform::ui::paintTextLine(p, QRectF(0, y - 8, kLeftReserve - 4, 16), QString::number(v), axisStyle,
                                    Qt::AlignRight);
    }

    // Each bar is centred in its seventh of the plot width; the letter below uses the same slot.
    const double slot = plot.width() / kBars;
    const platform::ui::TextStyle letterStyle = AppTypography::bodySmall(b);
    for (int i = 0; i < kBars; ++i) {
        const double cx = plot.left() + slot * (i + 0.5);
        const double top = yOf(shown_[std::size_t(i)]->value());
        const double h = plot.bottom() - top;
        // A bar under half a pixel, such as a value of 0, is not drawn, but its letter still is.
        if (h > 0.5) {
            const QRectF bar(cx - kBarWidth / 2, top, kBarWidth, h);
            // The corner radius is limited to the bar's height, so a short bar's rounded top never
            // reaches below its base.
            const double r = std::min(kBarRadius, h);
            QPainterPath path;
            path.moveTo(bar.bottomLeft());
            path.lineTo(bar.left(), bar.top() + r);
            path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
            path.lineTo(bar.right() - r, bar.top());
            path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
            path.lineTo(bar.bottomRight());
            path.closeSubpath();
            p.fillPath(path, AppColors::withAlpha(AppColors::mint, 0.85));
        }
        platform::ui::paintTextLine(p, QRectF(cx - slot / 2, plot.bottom(), slot, kBottomReserve), dayLetter(i),
                                    letterStyle, Qt::AlignHCenter);
    }
}

}  // namespace plenora
