/*
 * Holds the week page's data: the seven dates of the selected date's week, a live event list for
 * each month those dates touch, and the self-care record of each day. A listener on the selected
 * date reloads only when the week's Monday changes. loadWellness reads the plans month by month,
 * and a generation counter lets only the newest load replace what the cards show. Card actions
 * save one change over the stored plan and then reload. Every update reaches the screen through
 * changed().
 */
#include "features/calendar/weekly_calendar_screen_state.h"

#include "core/providers/date_providers.h"
#include "core/providers/router_provider.h"
#include "core/utils/calendar_utils.h"
#include "data/repositories/calendar_repository.h"
#include "data/repositories/daily_plan_repository.h"
#include "platform/system/debug_log.h"
#include "platform/system/failure.h"

#include <QPointer>

namespace plenora {

WeeklyCalendarScreenState::WeeklyCalendarScreenState(platform::ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(container)
{
    container_.listen(selectedDateProvider, this, [this](const QDateTime&) { dateChanged(); });
    watchEvents();
    loadWellness();
}

WeeklyCalendarScreenState::~WeeklyCalendarScreenState() = default;

QList<QDate> WeeklyCalendarScreenState::dates() const
{
    QList<QDate> out;
    for (const QDateTime& d : CalendarUtils::weekDaysFrom(container_.read(selectedDateProvider).date())) {
        out.append(d.date());
    }
    return out;
}

// QHash::value gives a default DailyWellness for a day with no stored plan or not loaded yet.
DailyWellness WeeklyCalendarScreenState::wellnessOf(const QDate& date) const { return wellness_.value(date); }

std::vector<CalendarEvent> WeeklyCalendarScreenState::eventsOf(const QDate& date) const
{
    std::vector<CalendarEvent> out;
    // events_ is keyed by 0-based month and each list holds one month, so matching on the day
    // alone is enough.
    const auto it = events_.find(date.month() - 1);
    if (it == events_.end()) {
        return out;
    }
    for (const CalendarEvent& e : it->second->rows()) {
        if (e.atemporalDay() == date.day()) {
            out.push_back(e);
        }
    }
    return out;
}

QList<int> WeeklyCalendarScreenState::watchedMonths() const { return watched_; }

QString WeeklyCalendarScreenState::eventLine(const CalendarEvent& event)
{
    if (!event.startHour()) {
        return event.title();
    }
    // Hour 9 gives "09:00 · " before the title; minutes are always shown as 00.
    return QStringLiteral("%1:00 · ").arg(qlonglong(*event.startHour()), 2, 10, QChar(u'0')) + event.title();
}

QString WeeklyCalendarScreenState::rangeText(const QList<QDate>& dates)
{
    if (dates.isEmpty()) {
        return QString();
    }
    return CalendarUtils::formatShortDate(dates.front()) + QStringLiteral(" – ") +
           CalendarUtils::formatShortDate(dates.back());
}

// Groups runs of dates that share a month. A week starting on the 29th of a 31-day month 0 gives
// {0, [29, 30, 31]} and {1, [1, 2, 3, 4]}.
std::vector<std::pair<int, QList<int>>> WeeklyCalendarScreenState::monthsOf(const QList<QDate>& dates)
{
    std::vector<std::pair<int, QList<int>>> out;
    for (const QDate& d : dates) {
        const int month = d.month() - 1;
        if (out.empty() || out.back().first != month) {
            out.push_back({month, {}});
        }
        out.back().second.append(d.day());
    }
    return out;
}

// --- following the selection -----------------------------------------------------------------

void WeeklyCalendarScreenState::dateChanged()
{
    const QList<QDate> week = dates();
    // The week's first date is compared with the Monday of the last load started.
    if (week.front() == loadedMonday_) {
        return;  // another day of the same week
    }
    watchEvents();
    loadWellness();
    emit changed();
}

void WeeklyCalendarScreenState::watchEvents()
{
    QList<int> months;
    for (const auto& [month, days] : monthsOf(dates())) {
        months.append(month);
    }
    // Same months in the same order: the lists already open cover the new week.
    if (months == watched_) {
        return;
    }
    // Lists of months no longer shown end here; those still shown are kept.
    std::map<int, std::shared_ptr<platform::sql::LiveQuery<CalendarEvent>>> next;
    const std::shared_ptr<CalendarRepository> repo = container_.read(calendarRepositoryProvider);
    for (int month : months) {
        // A month still in the week keeps its list, so its rows are not read again.
        auto kept = events_.find(month);
        if (kept != events_.end()) {
            next[month] = kept->second;
            continue;
        }
        std::shared_ptr<platform::sql::LiveQuery<CalendarEvent>> live = repo->watchMonth(month);
        live->listen(
            this, [this](const std::vector<CalendarEvent>&) { emit changed(); },
            [month](std::exception_ptr) {
                platform::debugLog(QStringLiteral("week view: events of month %1 could not be read").arg(month + 1));
            });
        next[month] = std::move(live);
    }
    events_ = std::move(next);
    watched_ = months;
}

// --- loading ---------------------------------------------------------------------------------

QCoro::Task<void> WeeklyCalendarScreenState::loadWellness()
{
    QPointer<WeeklyCalendarScreenState> self(this);
    // Each load takes a new number; only the load whose number is still current after its reads
    // may store its result.
    const int generation = ++generation_;
    ++loadsStarted_;
    const QList<QDate> week = dates();
    // Set at the start, not at the end, so dateChanged compares with the week most recently asked
    // for.
    loadedMonday_ = week.front();
    const std::shared_ptr<DailyPlanRepository> repo = container_.read(dailyPlanRepositoryProvider);

    QHash<QDate, DailyWellness> loaded;
    bool failed = false;
    try {
        for (auto& [month, days] : monthsOf(week)) {
            // One read per month, awaited in turn; a week across two months takes two reads.
            QCoro::Task<std::vector<DailyPlan>> read = repo->getPlansForDays(month, days);
            const std::vector<DailyPlan> plans = co_await std::move(read);
            for (const DailyPlan& plan : plans) {
                for (const QDate& d : week) {
                    // A plan holds a 0-based month and a day, matched to the week's date with the
                    // same month and day.
                    if (d.month() - 1 == plan.atemporalMonth() && d.day() == plan.atemporalDay()) {
                        loaded.insert(d, DailyWellness::fromPlan(plan));
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        platform::debugLog(QStringLiteral("week view: loading the week failed: %1").arg(failureText(e)));
        failed = true;
    }
    // The object may have been destroyed while a read was awaited; then nothing here may be
    // touched.
    if (!self) {
        co_return;
    }
    ++loadsSettled_;
    if (generation != generation_ || failed) {
        // A later load took over, or this one failed: the cards keep what they show.
        co_return;
    }
    wellness_ = std::move(loaded);
    emit changed();
}

// --- changes from the cards ------------------------------------------------------------------

void WeeklyCalendarScreenState::shiftWeek(int days)
{
    // -7 and 7 move the selected date by a week; the weekday stays the same.
    const QDate next = container_.read(selectedDateProvider).date().addDays(days);
    // The change of the selected date moves the week and starts its load.
    setSelectedDate(container_, next);
}

QCoro::Task<void> WeeklyCalendarScreenState::saveOver(QDate date, DailyWellness::Changes change)
{
    QPointer<WeeklyCalendarScreenState> self(this);
    DailyPlanRepository::PlanChanges changes;
    // The card's one change goes over the record as stored at the save, so a brain dump,
    // gratitude lines or glasses saved elsewhere since the week was read are kept.
    changes.wellnessFrom = [change](const DailyWellness& stored) { return stored.copyWith(change); };
    const std::shared_ptr<DailyPlanRepository> repo = container_.read(dailyPlanRepositoryProvider);
    // savePlan takes the day, then the 0-based month.
    QCoro::Task<void> save = repo->savePlan(date.day(), date.month() - 1, std::move(changes));
    co_await std::move(save);
    // Reloads the week so the card shows the record as stored, not only the one field changed.
    if (self) {
        QCoro::Task<void> reload = self->loadWellness();
        co_await std::move(reload);
    }
}

QCoro::Task<void> WeeklyCalendarScreenState::toggleSkincare(QDate date, bool morning)
{
    const DailyWellness shown = wellnessOf(date);
    DailyWellness::Changes change;
    if (morning) {
        // Flips what the card shows now; only this one field goes into the change.
        change.skincareAm = !shown.skincareAm();
    } else {
        change.skincarePm = !shown.skincarePm();
    }
    QCoro::Task<void> save = saveOver(date, change);
    co_await std::move(save);
}

QCoro::Task<void> WeeklyCalendarScreenState::setGlasses(QDate date, int glasses)
{
    // Only the glass count is set; the other fields of the change stay unset, so the stored values
    // are kept.
    QCoro::Task<void> save = saveOver(date, DailyWellness::Changes{.hydrationGlasses = glasses});
    co_await std::move(save);
}

void WeeklyCalendarScreenState::openDay(const QDate& date)
{
    // Navigates at once; the card's tap already defers this call until the tap has been handled.
    setSelectedDate(container_, date);
    container_.read(routerProvider)->go(QStringLiteral("/calendario/diario"));
}

}  // namespace plenora
