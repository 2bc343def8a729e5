// The planner pages (home, week, month, year, notes, Corvane) over a scratch database with a
// few events, wellness records and pages, wide and narrow.
#include "gallery/scenes.h"

#include "core/providers/date_providers.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "data/repositories/calendar_repository.h"
#include "data/repositories/daily_plan_repository.h"
#include "features/calendar/annual_calendar_screen.h"
#include "features/calendar/monthly_calendar_screen.h"
#include "features/calendar/weekly_calendar_screen.h"
#include "features/corvane/corvane_screen.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/notes/notes_screen.h"
#include "platform/state/provider.h"
#include "platform/system/clock.h"


namespace gallery {

using namespace plenora;

namespace {

platform::ProviderContainer& container() { return sceneContainer(); }

void seed()
{
    // A local static, so the events and the wellness record are added only once for all planner
    // scenes.
    static bool seeded = false;
    if (seeded) {
        return;
    }
    seeded = true;
    platform::ProviderContainer& c = container();
    const QDate today = platform::Clock::now().date();
    // Pages open on today, and the events below are placed around that date.
    setSelectedDate(c, today);
    // Months are passed zero-based here, so today in March gives 2.
    const int month = today.month() - 1;
    CalendarRepository& events = *c.read(calendarRepositoryProvider);
    events.addEvent(today.day(), month, 9, QStringLiteral("Cita médica 🦷"));
    // This event has no hour, so it has no time of day.
    events.addEvent(today.day(), month, std::nullopt, QStringLiteral("Llamar a mamá"));
    events.addEvent(today.day(), month, 18, QStringLiteral("Yoga"));
    // Yesterday, held at day 1 when today is the 1st so the day stays in range; the long title
    // shows how it breaks across lines in the card.
    events.addEvent(std::max(1, today.day() - 1), month, 7,
                    QStringLiteral("Un título de evento bastante largo para ver cómo se parte en la tarjeta"));
    // A fixed day 3, set apart from today and yesterday.
    events.addEvent(3, month, 20, QStringLiteral("Cena"));
    DailyPlanRepository& plans = *c.read(dailyPlanRepositoryProvider);
    plans.saveWellness(today.day(), month, DailyWellness(true, false, 5, {}, QString()));
}

template <typename Page>
QWidget* page(Brightness)
{
    // Seeds before building, whatever the brightness; every planner page reads the same shared
    // container.
    seed();
    return new Page(container());
}

}  // namespace

QList<Scene> plannerScenes()
{
    QList<Scene> out;
    // Six pages at a wide and a narrow width, with names that carry the width, for example
    // planner_week_700.
    for (const QSize size : {QSize(1280, 720), QSize(700, 720)}) {
        const QString w = QString::number(size.width());
        out.append({QStringLiteral("planner_home_") + w, size, page<DashboardScreen>, {}, 1200});
        out.append({QStringLiteral("planner_week_") + w, size, page<WeeklyCalendarScreen>, {}, 1000});
        out.append({QStringLiteral("planner_month_") + w, size, page<MonthlyCalendarScreen>, {}, 1000});
        out.append({QStringLiteral("planner_year_") + w, size, page<AnnualCalendarScreen>, {}, 1000});
        out.append({QStringLiteral("planner_notes_") + w, size, page<NotesScreen>, {}, 800});
        out.append({QStringLiteral("planner_corvane_") + w, size, page<CorvaneScreen>, {}, 300});
    }
    return out;
}

}  // namespace gallery
