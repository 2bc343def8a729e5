/*
 * Draws the twelve month tabs and turns taps on them into month reports. In vertical form the bar
 * only wraps a VerticalMonthTabs, and the horizontal paths check vertical_ and step aside. In
 * horizontal form the geometry is worked out again on each use from the current width and the
 * measured label height. The indicator's x and width are two value transitions that repaint on
 * every step. A press and release pair through MonthTabTap reports the tapped month to onMonth_
 * without touching selected_.
 */
#include "shared/widgets/month_tab_bar.h"

#include "core/theme/app_decorations.h"
#include "core/theme/app_typography.h"
#include "platform/ui/text_line.h"
#include "shared/widgets/vertical_month_tabs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace plenora {

TextStyle MonthTabBar::labelStyle(Brightness b, bool selected)
{
    return AppTypography::labelMedium(b)
        .withSize(HorizontalMonthTabGeometry::kLabelSize)
        .withColor(selected ? AppColors::ink : AppColors::inkMuted)
        .withWeight(selected ? 700 : 500);
}

MonthTabBar::MonthTabBar(int selectedMonth, std::function<void(int)> onMonth, Qt::Orientation orientation,
                         QWidget* parent)
    : QWidget(parent), selected_(selectedMonth), onMonth_(std::move(onMonth)), orientation_(orientation),
      indicatorX_(0, this), indicatorW_(0, this)
{
    if (orientation_ == Qt::Vertical) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        vertical_ = new VerticalMonthTabs(selected_, onMonth_, this);
        layout->addWidget(vertical_);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        return;
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(&indicatorX_, &platform::ui::ValueTransition::valueChanged, this, [this] { update(); });
    connect(&indicatorW_, &platform::ui::ValueTransition::valueChanged, this, [this] { update(); });
}

void MonthTabBar::setSelectedMonth(int month)
{
    if (month == selected_) {
        return;
    }
    selected_ = month;
    if (vertical_) {
        vertical_->setSelectedMonth(month);
        return;
    }
    moveIndicator(true);
    update();
}

HorizontalMonthTabGeometry MonthTabBar::geometryNow() const
{
    // The label height is measured once on the first label in the unselected style. Every tab
    // shares this one height, so the geometry does not depend on which month is selected.
    const auto line = platform::ui::measureTextLine(QStringLiteral("ENE"), labelStyle(platform::ui::brightnessOf(this), false));
    return HorizontalMonthTabGeometry::forWidth(width(), line.height);
}

QRectF MonthTabBar::shownIndicator() const
{
    const HorizontalMonthTabGeometry g = geometryNow();
    // Uses the animated x and width but the current tab height, so only the horizontal movement
    // slides.
    return QRectF(indicatorX_.value(), HorizontalMonthTabGeometry::kPadding, indicatorW_.value(), g.tabHeight);
}

void MonthTabBar::moveIndicator(bool animate)
{
    // target is empty for a month outside 0..11, and then the indicator stays where it was.
    const auto target = geometryNow().indicator(selected_);
    if (!target) {
        return;
    }
    // The first placement jumps straight to the tab and only later moves animate, so the indicator
    // does not slide in from x 0 when the bar first gets its size.
    if (animate && placed_) {
        indicatorX_.animateTo(target->x());
        indicatorW_.animateTo(target->width());
    } else {
        indicatorX_.setValue(target->x());
        indicatorW_.setValue(target->width());
    }
    placed_ = true;
}

QSize MonthTabBar::sizeHint() const
{
    if (vertical_) {
        return vertical_->sizeHint();
    }
    // Twelve tabs of 40, eleven gaps of 8 and a padding of 4 on each side give 480 + 88 + 8 = 576
    // wide. The height is the bar height rounded up.
    return QSize(12 * 40 + 11 * 8 + 8, static_cast<int>(std::ceil(geometryNow().barHeight())));
}

QSize MonthTabBar::minimumSizeHint() const
{
    if (vertical_) {
        return vertical_->minimumSizeHint();
    }
    // A minimum width of 0 lets the bar shrink freely; forWidth then clamps the tabs to zero
    // width.
    return QSize(0, sizeHint().height());
}

void MonthTabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!vertical_) {
        // A resize moves the indicator to the selected tab's new place, animated once it has been
        // placed.
        moveIndicator(true);
    }
}

void MonthTabBar::paintEvent(QPaintEvent*)
{
    if (vertical_) {
        return;
    }
    const Brightness b = platform::ui::brightnessOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    platform::ui::paintBoxFillAndBorder(p, QRectF(rect()), AppDecorations::glass(b, 16));
    const HorizontalMonthTabGeometry g = geometryNow();
    // The indicator is painted only for a month in 0..11 and once it has a width. Before the first
    // placement its width is still 0.
    if (selected_ >= 0 && selected_ <= 11 && indicatorW_.value() > 0) {
        p.fillPath(platform::ui::roundedRectPath(shownIndicator(), HorizontalMonthTabGeometry::kIndicatorRadius),
                   AppColors::withAlpha(AppColors::lavender, 0.55));
    }
    // Below 96 wide the tabs have no width, so no labels are drawn.
    if (g.tabWidth <= 0) {
        return;
    }
    for (int i = 0; i < 12; ++i) {
        const QRectF r = g.tab(i);
        platform::ui::paintTextLine(p, r.adjusted(0, HorizontalMonthTabGeometry::kLabelPadding, 0,
                                                  -HorizontalMonthTabGeometry::kLabelPadding),
                                    kMonthTabLabels[i], labelStyle(b, i == selected_), Qt::AlignHCenter);
    }
}

void MonthTabBar::mousePressEvent(QMouseEvent* event)
{
    // A press in a gap or on the padding is ignored so it passes to the parent. In vertical form
    // the press is never taken here.
    if (!tap_.press(vertical_ ? std::nullopt : geometryNow().hitTest(event->position()))) {
        event->ignore();
    }
}

void MonthTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<int> tapped = tap_.release(geometryNow().hitTest(event->position()));
    // A release on the pressed tab reports it even when that month is already selected. Changing
    // the selection is left to the caller, through setSelectedMonth.
    if (tapped && onMonth_) {
        onMonth_(*tapped);
    }
}

}  // namespace plenora
