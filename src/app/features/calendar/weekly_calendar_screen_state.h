#pragma once

#include "data/repositories/daily_wellness.h"
#include "data/tables/calendar_events.h"
#include "platform/sql/live_query.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace plenora {

// What the week view holds: the wellness of each date of the week of the selected date and the
// live event lists of the months those dates fall in (one, or two for a week across a month
// end). It follows the selected date: a change that moves to another week reloads the week's
// wellness and, when the months differ, watches the new months' events.
class WeeklyCalendarScreenState : public QObject {
    Q_OBJECT
public:
    WeeklyCalendarScreenState(platform::ProviderContainer& container, QObject* parent = nullptr);
    ~WeeklyCalendarScreenState() override;

    // The seven dates of the selected date's week, Monday first.
    QList<QDate> dates() const;
    // The wellness held for a date (the empty record when none was stored or loaded).
    DailyWellness wellnessOf(const QDate& date) const;
    // The events of a date's month and day, in the repository's order (none until its month's
    // list has arrived).
    std::vector<CalendarEvent> eventsOf(const QDate& date) const;
    // The months (0..11) whose events are watched, in the order of the week.
    QList<int> watchedMonths() const;
    // Loads started and loads that ended (applied, dropped for a later one, or failed).
    int loadsStarted() const { return loadsStarted_; }
    int loadsSettled() const { return loadsSettled_; }

    // Reads the wellness of the seven dates; the load started last wins.
    QCoro::Task<void> loadWellness();
    // Moves the selected date by whole calendar days (-7 or +7), as one change; the week's
    // wellness then loads again.
    void shiftWeek(int days);
    // Turns a date's morning (true) or evening routine to the opposite of what its card shows,
    // saves it over the day's stored wellness and reloads.
    QCoro::Task<void> toggleSkincare(QDate date, bool morning);
    // Saves a date's glass count over the day's stored wellness and reloads.
    QCoro::Task<void> setGlasses(QDate date, int glasses);
    // Selects the date and shows its daily page.
    void openDay(const QDate& date);

    // "HH:00 · title", or the title alone for an event without a start hour.
    static QString eventLine(const CalendarEvent& event);
    // "<Monday> – <Sunday>" in the short date form ("29 dic – 4 ene").
    static QString rangeText(const QList<QDate>& dates);
    // The months of the dates, in order, each with its days.
    static std::vector<std::pair<int, QList<int>>> monthsOf(const QList<QDate>& dates);

signals:
    // After every change of what the week shows.
    void changed();

private:
    void dateChanged();
    void watchEvents();
    QCoro::Task<void> saveOver(QDate date, DailyWellness::Changes change);

    platform::ProviderContainer& container_;
    QHash<QDate, DailyWellness> wellness_;
    std::map<int, std::shared_ptr<platform::sql::LiveQuery<CalendarEvent>>> events_;
    QList<int> watched_;
    QDate loadedMonday_;
    int generation_ = 0;
    int loadsStarted_ = 0;
    int loadsSettled_ = 0;
};

}  // namespace plenora
