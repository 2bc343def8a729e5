/*
 * Draws a fixed-width glass column of twelve month tabs and reports a tapped month through
 * onMonth_. The selection is set from outside with setSelectedMonth. Each tab owns a colour
 * transition that fades its fill between transparent and lavender, and every step of any
 * transition repaints. Tab positions come from VerticalMonthTabGeometry, which is rebuilt from the
 * measured label height on each paint, size query and mouse event.
 */
#include "shared/widgets/vertical_month_tabs.h"

#include "core/theme/app_decorations.h"
#include "core/theme/app_typography.h"
#include "platform/ui/text_line.h"
#include "platform/ui/value_transition.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace plenora {

namespace {
QColor fillFor(bool selected)
{
    return selected ? AppColors::withAlpha(AppColors::lavender, 0.55) : AppColors::transparent;
}
}  // namespace

TextStyle VerticalMonthTabs::labelStyle(Brightness b, bool selected)
{
    // Selected labels are ink at weight 700; the rest are muted ink at weight 500.
    return AppTypography::labelMedium(b)
        .withSize(VerticalMonthTabGeometry::kLabelSize)
        .withColor(selected ? AppColors::ink : AppColors::inkMuted)
        .withWeight(selected ? 700 : 500);
}

VerticalMonthTabs::VerticalMonthTabs(int selectedMonth, std::function<void(int)> onMonth, QWidget* parent)
    : QWidget(parent), selected_(selectedMonth), onMonth_(std::move(onMonth))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setCursor(Qt::PointingHandCursor);
    // Each transition starts at its final colour, so the first paint shows the selection without
    // animating.
    for (int i = 0; i < 12; ++i) {
        fills_[i] = new platform::ui::ColorTransition(fillFor(i == selected_), this);
        connect(fills_[i], &platform::ui::ColorTransition::valueChanged, this, [this] { update(); });
    }
}

void VerticalMonthTabs::setSelectedMonth(int month)
{
    // An unchanged month returns early, so no transition restarts.
    if (month == selected_) {
        return;
    }
    selected_ = month;
    // All twelve transitions are retargeted: the old tab fades out, the new one fades in, and the
    // rest stay transparent.
    for (int i = 0; i < 12; ++i) {
        fills_[i]->animateTo(fillFor(i == selected_));
    }
    update();
}

VerticalMonthTabGeometry VerticalMonthTabs::geometryNow() const
{
    // The geometry is derived from the height of one label line in the unselected style, measured
    // at the current brightness.
    const auto line = platform::ui::measureTextLine(QStringLiteral("ENE"), labelStyle(platform::ui::brightnessOf(this), false));
    return VerticalMonthTabGeometry::forLabelHeight(line.height);
}

QColor VerticalMonthTabs::tabFill(int index) const
{
    // An out-of-range index gives an invalid QColor.
    return index >= 0 && index < 12 ? fills_[index]->value() : QColor();
}

bool VerticalMonthTabs::isAnimating() const
{
    for (auto* f : fills_) {
        if (f->isRunning()) {
            return true;
        }
    }
    return false;
}

QSize VerticalMonthTabs::sizeHint() const
{
    return QSize(static_cast<int>(VerticalMonthTabGeometry::kWidth), static_cast<int>(std::ceil(geometryNow().contentHeight())));
}

QSize VerticalMonthTabs::minimumSizeHint() const
{
    // A zero minimum height lets the expanding column shrink below its content height.
    return QSize(static_cast<int>(VerticalMonthTabGeometry::kWidth), 0);
}

void VerticalMonthTabs::paintEvent(QPaintEvent*)
{
    const Brightness b = platform::ui::brightnessOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel(0, 0, VerticalMonthTabGeometry::kWidth, height());
    platform::ui::paintBoxFillAndBorder(p, panel, AppDecorations::glass(b, 16));
    const VerticalMonthTabGeometry g = geometryNow();
    for (int i = 0; i < 12; ++i) {
        const QRectF r = g.tab(i);
        const QColor fill = fills_[i]->value();
        if (fill.alpha() > 0) {
            p.fillPath(platform::ui::roundedRectPath(r, VerticalMonthTabGeometry::kFillRadius), fill);
        }
        platform::ui::paintTextLine(p, r.adjusted(0, VerticalMonthTabGeometry::kLabelPadding, 0,
                                                  -VerticalMonthTabGeometry::kLabelPadding),
                                    kMonthTabLabels[i], labelStyle(b, i == selected_), Qt::AlignHCenter);
    }
}

void VerticalMonthTabs::mousePressEvent(QMouseEvent* event)
{
    // A press that misses every tab is ignored, so it passes on to the parent widget.
    if (!tap_.press(geometryNow().hitTest(event->position()))) {
        event->ignore();
    }
}

void VerticalMonthTabs::mouseReleaseEvent(QMouseEvent* event)
{
    // tap_ decides from the press and this release whether a month was tapped. The selection does
    // not change here; it changes only through setSelectedMonth.
    const std::optional<int> tapped = tap_.release(geometryNow().hitTest(event->position()));
    if (tapped && onMonth_) {
        onMonth_(*tapped);
    }
}

}  // namespace plenora
