/*
 * `MonthGridModel::cells` turns a month into a flat cell list: leading blank cells for the start
 * offset, then one cell per day with its capped event bars, a pastel colour and today/selected
 * flags. `MonthDayGrid` paints that list as a grid of square cells whose height follows the width.
 * On first show it fades the cells in one after another, and it turns presses into tap or
 * long-press callbacks for the day under the pointer. `cellRect` is the single source of geometry
 * for painting, hit-testing and height.
 */
#include "features/calendar/month_day_grid.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_decorations.h"
#include "core/theme/app_shadows.h"
#include "core/theme/app_typography.h"
#include "core/utils/calendar_utils.h"
#include "features/calendar/calendar_words.h"
#include "platform/ui/box_decoration.h"
#include "platform/ui/brightness.h"
#include "platform/ui/text_line.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace plenora {

namespace {

// Day d starts fading d × 12 ms into the animation, and each fade lasts 300 ms.
constexpr int kFadeStepMs = 12;
constexpr int kFadeMs = 300;
constexpr double kCellRadius = 12;
constexpr double kPadding = 8;

}  // namespace

QList<MonthGridModel::Cell> MonthGridModel::cells(int year, int month0, int selectedDay, int todayDay,
                                                  const std::array<int, 32>& eventsPerDay)
{
    const int days = CalendarUtils::daysInMonth(year, month0);
    const int offset = CalendarUtils::startOffset(year, month0);
    QList<Cell> out;
    out.reserve(offset + days);
    for (int k = 0; k < offset; ++k) {
        out.append(Cell{});
    }
    for (int d = 1; d <= days; ++d) {
        Cell c;
        c.day = d;
        // `eventsPerDay` is indexed by day number (1–31), so index 0 is never read; the bar count
        // is capped at `kMaxBars`.
        c.bars = std::min(kMaxBars, eventsPerDay[std::size_t(d)]);
        c.barColor = CalendarWords::pastel(d);
        c.today = d == todayDay;
        c.selected = d == selectedDay;
        out.append(c);
    }
    return out;
}

MonthDayGrid::MonthDayGrid(std::function<void(int)> onTap, std::function<void(int)> onLongPress, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), onLongPress_(std::move(onLongPress))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    longPress_.setSingleShot(true);
    longPress_.setInterval(kLongPressMs);
    // The timer fires while the press is still held. Setting `longPressed_` keeps the following
    // release from also counting as a tap.
    connect(&longPress_, &QTimer::timeout, this, [this] {
        if (pressedDay_ > 0 && onLongPress_) {
            longPressed_ = true;
            const int day = pressedDay_;
            onLongPress_(day);
        }
    });
    fade_.setStartValue(0.0);
    // Start and end values equal the duration, so the current value is the elapsed time in ms: 31
    // × 12 + 300 = 672. Day 31 starts at 372 and is fully opaque at 672.
    fade_.setEndValue(double(31 * kFadeStepMs + kFadeMs));
    fade_.setDuration(31 * kFadeStepMs + kFadeMs);
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&fade_, &QVariantAnimation::finished, this, [this] {
        // `faded_` stays true, so later shows draw at full opacity without replaying the fade.
        faded_ = true;
        update();
    });
}

void MonthDayGrid::setCells(QList<MonthGridModel::Cell> cells)
{
    // Equal cell lists cause neither a repaint nor a relayout.
    if (cells == cells_) {
        return;
    }
    // (n + kColumns − 1) / kColumns is the ceiling of n / kColumns, the row count. Height depends
    // only on that count, so geometry is updated only when it changes.
    const bool rowsChanged = (cells.size() + kColumns - 1) / kColumns != (cells_.size() + kColumns - 1) / kColumns;
    cells_ = std::move(cells);
    if (rowsChanged) {
        updateGeometry();
    }
    update();
}

QRectF MonthDayGrid::cellRect(int k, double width)
{
    // Each side is the width less the gaps, split over the columns, floored at 0 for widths
    // narrower than the gaps.
    const double side = std::max(0.0, (width - kSpacing * (kColumns - 1)) / kColumns);
    const int r = k / kColumns;
    const int c = k % kColumns;
    return QRectF(c * (side + kSpacing), r * (side + kSpacing), side, side);
}

int MonthDayGrid::heightForWidth(int width) const
{
    const int rows = int((cells_.size() + kColumns - 1) / kColumns);
    if (rows == 0) {
        return 0;
    }
    // The height is the bottom edge of the first cell in the last row, rounded up to whole pixels.
    return int(std::ceil(cellRect((rows - 1) * kColumns, width).bottom()));
}

// The preferred width is 420, with the height that width implies.
QSize MonthDayGrid::sizeHint() const { return {420, heightForWidth(420)}; }

int MonthDayGrid::dayAt(const QPointF& point) const
{
    for (int k = 0; k < cells_.size(); ++k) {
        // Blank offset cells (day 0) never match, and 0 means no day is under the point.
        if (cells_[k].day > 0 && cellRect(k, width()).contains(point)) {
            return cells_[k].day;
        }
    }
    return 0;
}

QRectF MonthDayGrid::rectOfDay(int day) const
{
    for (int k = 0; k < cells_.size(); ++k) {
        if (cells_[k].day == day) {
            return cellRect(k, width());
        }
    }
    // A day not in the list gives an empty rect.
    return {};
}

void MonthDayGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The fade starts only on the first show that finds it neither finished nor running.
    if (!faded_ && fade_.state() != QAbstractAnimation::Running) {
        fade_.start();
    }
}

double MonthDayGrid::cellOpacity(int day) const
{
    if (faded_) {
        return 1;
    }
    // Before the fade has started, cells are invisible, so the grid paints blank until shown.
    if (fade_.state() != QAbstractAnimation::Running) {
        return 0;
    }
    // Each day's fade is offset by its number: day 10 at value 200 gives t = 80 and opacity 80 /
    // 300 ≈ 0.27.
    const double t = fade_.currentValue().toDouble() - day * kFadeStepMs;
    return std::clamp(t / kFadeMs, 0.0, 1.0);
}

void MonthDayGrid::paintEvent(QPaintEvent* event)
{
    const Brightness b = platform::ui::brightnessOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const platform::ui::TextStyle plain = AppTypography::bodyMedium(b).withSize(13).withColor(AppTypography::text(b));
    const platform::ui::TextStyle bold = plain.withWeight(800);
    const BoxDecoration glass = AppDecorations::glass(b, kCellRadius);
    const QVector<platform::ui::BoxShadow> shadow = AppShadows::soft(b);
    // The dirty area is widened by 24 px so borders and shadows reaching into it from neighbouring
    // cells are repainted too.
    const QRectF dirty = QRectF(event->rect()).adjusted(-24, -24, 24, 24);
    for (int k = 0; k < cells_.size(); ++k) {
        const MonthGridModel::Cell& c = cells_[k];
        if (c.day == 0) {
            continue;
        }
        const QRectF box = cellRect(k, width());
        if (!box.intersects(dirty)) {
            continue;
        }
        const double opacity = cellOpacity(c.day);
        // Cells not yet faded in are skipped entirely.
        if (opacity <= 0) {
            continue;
        }
        p.setOpacity(opacity);
        BoxDecoration d = glass;
        // Selection wins over today: a selected today cell gets the lavender border and shadow,
        // not the mint one.
        if (c.selected) {
            d.borderColor = AppColors::lavender;
            d.borderWidth = 2;
            d.shadows = shadow;
        } else if (c.today) {
            d.borderColor = AppColors::withAlpha(AppColors::mint, 0.8);
            d.borderWidth = 1;
        }
        platform::ui::paintBoxDecoration(p, box, d);
        // The top inset is 2 px smaller than the others, lifting the day number slightly.
        const QRectF inner = box.adjusted(kPadding, kPadding - 2, -kPadding, -kPadding);
        platform::ui::paintTextLine(p, QRectF(inner.left(), inner.top(), inner.width(), 18), QString::number(c.day),
                                    c.today ? bold : plain);
        p.setPen(Qt::NoPen);
        p.setBrush(c.barColor);
        for (int i = 0; i < c.bars; ++i) {
            // Bars stack upward from the inner bottom edge, each 4 px tall and spaced 6 px apart.
            const double y = inner.bottom() - 4 - i * 6;
            p.drawRoundedRect(QRectF(inner.left(), y, inner.width(), 4), 2, 2);
        }
    }
}

void MonthDayGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A press on a blank cell or a gap is ignored, so the event propagates to the parent.
    pressedDay_ = dayAt(event->position());
    longPressed_ = false;
    if (pressedDay_ > 0) {
        longPress_.start();
        event->accept();
    } else {
        event->ignore();
    }
}

void MonthDayGrid::mouseMoveEvent(QMouseEvent* event)
{
    // Sliding onto another cell cancels both the pending long press and the tap.
    if (pressedDay_ > 0 && dayAt(event->position()) != pressedDay_) {
        pressedDay_ = 0;
        longPress_.stop();
    }
}

void MonthDayGrid::mouseReleaseEvent(QMouseEvent* event)
{
    longPress_.stop();
    const int day = pressedDay_;
    pressedDay_ = 0;
    // A tap fires only when no long press fired and the release lands on the same day that was
    // pressed.
    if (day > 0 && !longPressed_ && dayAt(event->position()) == day && onTap_) {
        onTap_(day);
    }
}

}  // namespace plenora
