/*
 * Draws the year view: twelve AnnualMonthView painters wrapped in GlassCards and laid out by an
 * AspectGridLayout, above a MonthTabBar and three navigation buttons. The selected year and month
 * come from the provider container. Tab picks and card taps write selectedMonthProvider, and a
 * listener on selectedDateProvider calls refresh, which pushes the year and the selected flag into
 * every month view. Route changes are deferred to the event loop through navigate.
 */
#include "features/calendar/annual_calendar_screen.h"

#include "core/providers/date_providers.h"
#include "core/providers/router_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/utils/calendar_utils.h"
#include "features/calendar/calendar_words.h"
#include "platform/system/clock.h"
#include "platform/ui/aspect_grid_layout.h"
#include "platform/ui/brightness.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/text_line.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/month_tab_bar.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/scroll_column.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace plenora {

using namespace std::chrono_literals;

namespace {

// The "kind" property set to "text" marks the button for styling. Turning off auto default keeps
// Enter on the page from pressing it.
QPushButton* textButton(const QString& label, QWidget* parent)
{
    auto* b = new QPushButton(label, parent);
    b->setProperty("kind", QStringLiteral("text"));
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// --- one month -----------------------------------------------------------------------------------

AnnualMonthView::AnnualMonthView(int month0, QWidget* parent) : QWidget(parent), month_(month0)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);  // the card takes the taps
}

void AnnualMonthView::setYear(int year, bool selected)
{
    // refresh calls this for all twelve views on every date change, so unchanged views skip the
    // repaint.
    if (year == year_ && selected == selected_) {
        return;
    }
    year_ = year;
    selected_ = selected;
    update();
}

int AnnualMonthView::todayDay() const
{
    const QDate today = platform::Clock::now().date();
    // Asks CalendarUtils::isToday whether today's day number falls in this view's year and month;
    // if not, 0 means no tile is stressed.
    return CalendarUtils::isToday(year_, month_, today.day()) ? today.day() : 0;
}

void AnnualMonthView::paintEvent(QPaintEvent*)
{
    const Brightness b = platform::ui::brightnessOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = CalendarWords::pastel(month_);
    const double w = width();

    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The 4-pixel strip in the month's colour across the top.
    p.drawRoundedRect(QRectF(0, 0, w, 4), 2, 2);

    const platform::ui::TextStyle abbreviation =
        AppTypography::labelMedium(b).withColor(AppTypography::mutedText(b)).withSize(11);
    const platform::ui::TextStyle name = AppTypography::titleMedium(b).withWeight(selected_ ? 700 : 600);
    platform::ui::paintTextLine(p, QRectF(0, 8, w, 16), CalendarWords::monthAbbreviation(month_), abbreviation);
    platform::ui::paintTextLine(p, QRectF(0, 24, w, 22), CalendarWords::monthName(month_), name, Qt::AlignLeft, true);

    // The mini grid: seven columns, spacing 2, square cells, as large as the room allows.
    const int days = CalendarUtils::daysInMonth(year_, month_);
    const int offset = CalendarUtils::startOffset(year_, month_);
    // Rows are the ceiling of (offset + days) / 7. With offset 5 and 31 days, (5 + 31 + 6) / 7 = 6
    // rows.
    const int rows = (offset + days + 6) / 7;
    const double top = 52;
    const double spacing = 2;
    // The cell side is the smaller of the width fit and the height fit, never under 2. With w 154,
    // (154 - 12) / 7 ≈ 20.3. With height 200 and 6 rows, (200 - 52 - 10) / 6 = 23. So the side is
    // about 20.3.
    const double side =
        std::max(2.0, std::min((w - spacing * 6) / 7, (height() - top - spacing * (rows - 1)) / std::max(rows, 1)));
    const int today = todayDay();
    // Ink on the pastel tiles; on the faint tiles of the dark theme the night text colour, as
    // ink would not read there.
    const platform::ui::TextStyle bold =
        AppTypography::bodySmall(Brightness::light).withColor(AppColors::ink).withSize(7).withWeight(700);
    const platform::ui::TextStyle plain =
        bold.withWeight(400).withColor(platform::ui::isDark(b) ? AppTypography::text(b) : AppColors::ink);
    // k is the grid position, counted from the first weekday column; day d is k + 1 - offset,
    // column k % 7 and row k / 7. With offset 2, k 2 is day 1 in column 2 of row 0.
    for (int k = offset; k < offset + days; ++k) {
        const int d = k + 1 - offset;
        const QRectF cell((k % 7) * (side + spacing), top + (k / 7) * (side + spacing), side, side);
        p.setPen(Qt::NoPen);
        // Today's tile gets alpha 0.7, every other tile 0.2.
        p.setBrush(AppColors::withAlpha(colour, d == today ? 0.7 : 0.2));
        p.drawRoundedRect(cell, 3, 3);
        platform::ui::paintTextLine(p, cell, QString::number(d), d == today ? bold : plain, Qt::AlignHCenter);
    }
}

// --- the year --------------------------------------------------------------------------------

AnnualCalendarScreen::AnnualCalendarScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("AnnualCalendarScreen"));
    const auto [scroll, page, column] = makeScrollColumn(QMargins(20, 20, 20, 96), 16, {.host = this});

    heading_ = new ScriptHeading(QStringLiteral("Calendario Anual"), QString(), 36, true, page);
    column->addWidget(heading_);

    // The bar starts at the stored month. A pick only writes the month into the container.
    tabs_ = new MonthTabBar(container_.read(selectedMonthProvider), [this](int m) {
        container_.notifier(selectedMonthProvider).set(m);
    }, Qt::Horizontal, page);
    column->addWidget(tabs_);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(4);
    month_ = textButton(QStringLiteral("Vista mensual"), page);
    week_ = textButton(QStringLiteral("Vista semanal"), page);
    today_ = textButton(QStringLiteral("Hoy"), page);
    connect(month_, &QPushButton::clicked, this, [this] { navigate(QStringLiteral("/calendario/mensual")); });
    connect(week_, &QPushButton::clicked, this, [this] { navigate(QStringLiteral("/calendario/semanal")); });
    // The daily page of the selected date, not of today's.
    connect(today_, &QPushButton::clicked, this, [this] { navigate(QStringLiteral("/calendario/diario")); });
    buttons->addWidget(month_);
    buttons->addWidget(week_);
    buttons->addWidget(today_);
    buttons->addStretch(1);
    column->addLayout(buttons);

    gridBox_ = new QWidget(page);
    // The layout asks columnsFor for the column count at each width.
    grid_ = new platform::ui::AspectGridLayout(gridBox_, &AnnualCalendarScreen::columnsFor, 0.95, 16);
    for (int i = 0; i < 12; ++i) {
        auto* view = new AnnualMonthView(i);
        GlassCardOptions options;
        options.padding = QMarginsF(12, 12, 12, 12);
        // Selecting the month before navigating makes the monthly view open on the tapped month.
        options.onTap = [this, i] {
            container_.notifier(selectedMonthProvider).set(i);
            navigate(QStringLiteral("/calendario/mensual"));
        };
        auto* card = new GlassCard(view, options, gridBox_);
        grid_->addWidget(card);
        cards_.append(card);
        views_.append(view);
        platform::ui::EntranceOptions entrance;
        entrance.slideFraction = 0;
        // The delay grows 40 ms per card, so the last card (i 11) starts after 440 ms.
        entrance.delay = 40ms * i;
        platform::ui::EntranceEffect::install(card, entrance);
    }
    column->addWidget(gridBox_);
    column->addStretch(1);

    // The listener covers later date changes. The direct refresh call fills the views with the
    // current state at construction.
    container_.listen(selectedDateProvider, this, [this](const QDateTime&) { refresh(); });
    refresh();
}

AnnualCalendarScreen::~AnnualCalendarScreen() = default;

// 601 gives 4 columns, while exactly 600 gives 3.
int AnnualCalendarScreen::columnsFor(int width) { return width > 600 ? 4 : 3; }

QString AnnualCalendarScreen::subtitleFor(int year)
{
    return QStringLiteral("12 meses con días reales — referencia ") + QString::number(year);
}

void AnnualCalendarScreen::navigate(const QString& path)
{
    // Deferring to the event loop lets the click handler return before the route changes. With
    // this as the context, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this, path] { container_.read(routerProvider)->go(path); });
}

void AnnualCalendarScreen::refresh()
{
    const int year = container_.read(selectedYearProvider);
    const int month = container_.read(selectedMonthProvider);
    heading_->setSubtitle(subtitleFor(year));
    tabs_->setSelectedMonth(month);
    for (AnnualMonthView* view : views_) {
        // Only the view whose month matches the selected one is drawn as selected.
        view->setYear(year, view->month() == month);
    }
}

}  // namespace plenora
