/*
 * Builds the month page in a scroll column: a header with back and add buttons, the month tabs, a
 * row of weekday letters, the day grid and a link to the week. Listeners on the selected date and
 * day call follow(), which keeps one live list of the shown month's events open and restarts
 * everything when the calendar repository changes; refresh() then redraws the heading, tabs and
 * grid from the providers. Per-day event counts are cached per month in known_, filled by the live
 * list and by a one-time read of the months not yet known, so a month tab shows its bars before
 * its own list arrives. Page changes are deferred with zero-delay timers.
 */
#include "features/calendar/monthly_calendar_screen.h"

#include "core/providers/date_providers.h"
#include "core/providers/router_provider.h"
#include "core/providers/timeless_mode.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "core/utils/calendar_utils.h"
#include "data/repositories/calendar_repository.h"
#include "features/calendar/add_event_dialog.h"
#include "features/calendar/calendar_words.h"
#include "features/calendar/month_day_grid.h"
#include "platform/async/log_failure.h"
#include "platform/system/clock.h"
#include "platform/system/debug_log.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/month_tab_bar.h"
#include "shared/widgets/page_back_keys.h"
#include "shared/widgets/pop_or_go.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/scroll_column.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace plenora {

MonthlyCalendarScreen::MonthlyCalendarScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("MonthlyCalendarScreen"));
    const auto [scroll, page, column] = makeScrollColumn(QMargins(20, 20, 20, 96), 16, {.host = this});
    scroll_ = scroll;

    // 1. Header: back to the year, the month, the add button.
    auto* header = new QHBoxLayout();
    header->setSpacing(4);
    back_ = new platform::ui::IconButton(QStringLiteral("arrow_back"), QStringLiteral("Volver"), page);
    connect(back_, &QAbstractButton::clicked, this, &MonthlyCalendarScreen::goBack);
    header->addWidget(back_, 0, Qt::AlignVCenter);
    heading_ = new ScriptHeading(QString(), QString(), 28, false, page);
    header->addWidget(heading_, 1);
    add_ = new platform::ui::IconButton(QStringLiteral("add"), QStringLiteral("Añadir evento"), page);
    connect(add_, &QAbstractButton::clicked, this, [this] {
        // Month and day are read at the click, so the dialog gets the month selected now and a day
        // clamped to its length.
        const int month = container_.read(selectedMonthProvider);
        platform::logFailure(showAddEventDialog(this, container_, month, addButtonDay()),
                             QStringLiteral("month view: adding an event failed"));
    });
    header->addWidget(add_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // 2. The month tabs.
    tabs_ = new MonthTabBar(container_.read(selectedMonthProvider),
                            [this](int m) { selectMonth(container_, m); }, Qt::Horizontal, page);
    column->addWidget(tabs_);

    // 3. The weekday letters over the grid's columns.
    auto* letters = new QWidget(page);
    auto* lettersRow = new QHBoxLayout(letters);
    lettersRow->setContentsMargins(0, 0, 0, 0);
    // Same spacing as the grid's columns, and each letter below gets stretch 1, so the seven
    // letters sit centred over the seven day columns.
    lettersRow->setSpacing(MonthDayGrid::kSpacing);
    for (int i = 0; i < 7; ++i) {
        auto* letter = new ThemedLabel(CalendarWords::dayLetter(i), [](Brightness b) {
            return AppTypography::labelMedium(b).withColor(AppTypography::mutedText(b));
        }, letters);
        letter->setAlignment(Qt::AlignCenter);
        lettersRow->addWidget(letter, 1);
    }
    column->addWidget(letters);

    // 4. The day grid.
    grid_ = new MonthDayGrid([this](int d) { tapDay(d); }, [this](int d) { longPressDay(d); }, page);
    column->addWidget(grid_);

    // 5. The week of the selected date.
    week_ = new QPushButton(QStringLiteral("Ver semana actual"), page);
    week_->setProperty("kind", QStringLiteral("text"));
    week_->setCursor(Qt::PointingHandCursor);
    week_->setAutoDefault(false);
    connect(week_, &QPushButton::clicked, this, [this] { navigate(QStringLiteral("/calendario/semanal")); });
    column->addWidget(week_, 0, Qt::AlignLeft);
    column->addStretch(1);

    // Escape, Alt+Left and the mouse's back button go where the back arrow goes.
    new PageBackKeys(this, [this] { goBack(); });

    // Date and day changes can change the month shown, so they go through follow(); timeless mode
    // only changes the subtitle, so refresh() is enough.
    container_.listen(selectedDateProvider, this, [this](const QDateTime&) { follow(); });
    container_.listen(selectedDayProvider, this, [this](const int&) { follow(); });
    container_.listen(timelessModeProvider, this, [this](const bool&) { refresh(); });
    // Run once here to open the first month's list and fill the page before any provider changes.
    follow();
}

MonthlyCalendarScreen::~MonthlyCalendarScreen() = default;

QString MonthlyCalendarScreen::headingTitle(int month0)
{
    // month0 is 0-based and goes straight to CalendarWords::monthAbbreviation.
    return QStringLiteral("Mes ") + CalendarWords::monthAbbreviation(month0);
}

QString MonthlyCalendarScreen::headingSubtitle(int days, int year, bool timeless, int cycle)
{
    // For example 31 days in cycle 3 gives "31 días · Ciclo 3"; the year is left out in this mode.
    if (timeless) {
        return QString::number(days) + QStringLiteral(" días · Ciclo ") + QString::number(cycle);
    }
    return QString::number(days) + QStringLiteral(" días · ") + QString::number(year);
}

void MonthlyCalendarScreen::selectMonth(platform::ProviderContainer& container, int month0)
{
    // Both settings change inside one container batch; the day check uses the month as returned by
    // set, not month0. With day 31 selected, a tab to a 30-day month stores day 30.
    container.batch([&] {
        const int month = container.notifier(selectedMonthProvider).set(month0);
        const int length = CalendarUtils::daysInMonth(container.read(selectedYearProvider), month);
        if (container.read(selectedDayProvider) > length) {
            container.notifier(selectedDayProvider).set(length);
        }
    });
}

int MonthlyCalendarScreen::addButtonDay() const
{
    const int days =
        CalendarUtils::daysInMonth(container_.read(selectedYearProvider), container_.read(selectedMonthProvider));
    // With day 31 selected in a 30-day month this gives 30; a stored day of 0 gives 1.
    return std::clamp(container_.read(selectedDayProvider), 1, days);
}

void MonthlyCalendarScreen::goBack()
{
    // Back to where the month was opened from (the home page's tile), else to the year.
    QTimer::singleShot(0, this, [this] { popOrGo(*container_.read(routerProvider), QStringLiteral("/calendario/anual")); });
}

void MonthlyCalendarScreen::navigate(const QString& path)
{
    // After the click has been handled: going replaces this page.
    QTimer::singleShot(0, this, [this, path] { container_.read(routerProvider)->go(path); });
}

void MonthlyCalendarScreen::tapDay(int day)
{
    // The day is stored before the deferred navigation runs, so the daily page opens on the tapped
    // day.
    container_.notifier(selectedDayProvider).set(day);
    navigate(QStringLiteral("/calendario/diario"));
}

void MonthlyCalendarScreen::longPressDay(int day)
{
    // The pressed day is used as is; the grid only reports days of cells it shows.
    platform::logFailure(showAddEventDialog(this, container_, container_.read(selectedMonthProvider), day),
                         QStringLiteral("month view: adding an event failed"));
}

void MonthlyCalendarScreen::follow()
{
    const int month = container_.read(selectedMonthProvider);
    const std::shared_ptr<CalendarRepository> repo = container_.read(calendarRepositoryProvider);
    if (repo.get() != knownFor_) {
        // Another user's events: nothing read before is theirs.
        known_ = {};
        prefetch_ = {};
        prefetched_ = false;
        knownFor_ = repo.get();
        // Setting -1 makes the check below open a list from the new repository even when the month
        // is unchanged.
        eventsMonth_ = -1;
    }
    if (month != eventsMonth_) {
        // The list of the month shown before ends here.
        eventsMonth_ = month;
        events_ = repo->watchMonth(month);
        events_->listen(
            this,
            [this, month](const std::vector<CalendarEvent>& rows) {
                // known_ has twelve slots; a month outside 0..11 still refreshes but is not
                // cached.
                if (month >= 0 && month < 12) {
                    known_[size_t(month)] = eventsPerDay(rows);
                }
                refresh();
                // Called on each emission, but prefetched_ makes it do its work once per
                // repository.
                prefetchOtherMonths();
            },
            [month](std::exception_ptr) {
                // Only logged: the grid keeps showing cached bars, or none, for this month.
                platform::debugLog(QStringLiteral("month view: events of month %1 could not be read").arg(month + 1));
            });
    }
    // Redraws at once, before any list arrives, so the heading, tabs and selected day follow the
    // providers immediately.
    refresh();
}

std::array<int, 32> MonthlyCalendarScreen::eventsPerDay(const std::vector<CalendarEvent>& events)
{
    // Index 0 stays unused; days outside 1..31 are dropped. Events on days 3, 3 and 17 give
    // perDay[3] = 2 and perDay[17] = 1.
    std::array<int, 32> perDay{};
    for (const CalendarEvent& e : events) {
        const auto d = e.atemporalDay();
        if (d >= 1 && d <= 31) {
            ++perDay[std::size_t(d)];
        }
    }
    return perDay;
}

void MonthlyCalendarScreen::prefetchOtherMonths()
{
    // Once, after the shown month has arrived: one read of every other month, so that a month
    // tab finds its days already at hand.
    if (prefetched_) {
        return;
    }
    // Set before the loop, so later emissions of the shown month do not start the reads again.
    prefetched_ = true;
    const std::shared_ptr<CalendarRepository> repo = container_.read(calendarRepositoryProvider);
    for (int m = 0; m < 12; ++m) {
        // Skips the shown month, which has its own live list, and months already cached.
        if (m == eventsMonth_ || known_[size_t(m)]) {
            continue;
        }
        auto query = repo->watchMonth(m);
        // Held here so the query stays alive until it has emitted once.
        prefetch_[size_t(m)] = query;
        query->listen(
            this,
            [this, m](const std::vector<CalendarEvent>& rows) {
                // The shown month's own live list is newer than a read made before it.
                if (!(m == eventsMonth_ && events_ && events_->hasValue())) {
                    // Skipped only when m became the shown month and its live list has already
                    // delivered rows.
                    known_[size_t(m)] = eventsPerDay(rows);
                    // The user moved to m before this read returned, so the grid can now show its
                    // bars.
                    if (m == eventsMonth_) {
                        refresh();
                    }
                }
                // Dropped after this emission has been delivered.
                QTimer::singleShot(0, this, [this, m] { prefetch_[size_t(m)].reset(); });
            },
            [this, m](std::exception_ptr) {
                // A failed read is dropped the same way; the month stays uncached and shows no
                // bars until its own list arrives.
                QTimer::singleShot(0, this, [this, m] { prefetch_[size_t(m)].reset(); });
            });
    }
}

void MonthlyCalendarScreen::refresh()
{
    const int year = container_.read(selectedYearProvider);
    const int month = container_.read(selectedMonthProvider);
    const int selectedDay = container_.read(selectedDayProvider);
    const int days = CalendarUtils::daysInMonth(year, month);
    heading_->setTitle(headingTitle(month));
    heading_->setSubtitle(
        headingSubtitle(days, year, container_.read(timelessModeProvider), container_.read(cycleNumberProvider)));
    tabs_->setSelectedMonth(month);

    std::array<int, 32> perDay{};
    // Reset first, so with no list for the shown month it reads -1 and the grid shows no bars.
    barsMonth_ = -1;
    // The live list wins only when it is for the shown month and has delivered rows; otherwise the
    // cached counts are used.
    if (events_ && eventsMonth_ == month && events_->hasValue()) {
        perDay = eventsPerDay(events_->rows());
        barsMonth_ = month;
    } else if (month >= 0 && month < 12 && known_[size_t(month)]) {
        // Until the month's live list arrives, the last list read of it.
        perDay = *known_[size_t(month)];
        barsMonth_ = month;
    }
    const QDate today = platform::Clock::now().date();
    // month is 0-based and QDate months are 1-based, hence month + 1. Showing month 4 while the
    // clock is in May of the same year gives today's day; any other month gives 0, so no cell is
    // marked.
    const int todayDay = today.year() == year && today.month() == month + 1 ? today.day() : 0;
    grid_->setCells(MonthGridModel::cells(year, month, selectedDay, todayDay, perDay));
}

}  // namespace plenora
