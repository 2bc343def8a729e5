#pragma once

#include "data/app_database.h"
#include "data/repositories/write_lanes.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include <memory>

namespace plenora {

class SyncOutbox;

// The user's habits and their daily ticks. Habits are only ever added; a tick is set or cleared
// per habit and day of a week. Every change is queued for sync.
class HabitRepository : public std::enable_shared_from_this<HabitRepository> {
public:
    HabitRepository(AppDatabase& db, QString userId, SyncOutbox& sync,
                    std::shared_ptr<WriteLanes> lanes = std::make_shared<WriteLanes>());

    const QString& userId() const { return userId_; }

    // The user's habits that are not archived, by title in byte order; live.
    std::shared_ptr<platform::sql::LiveQuery<Habit>> watchHabits();
    // Inserts a daily habit of the given type and title and queues it.
    QCoro::Task<void> addHabit(QString habitType, QString title);

    // Sets or clears the tick of one habit on day dayIndex of the week that begins at weekStart:
    // the 24 hours from weekStart + dayIndex × 24 h (dayIndex 7 is the next Monday). Every log of
    // the habit in those hours is deleted, and each deletion is queued; when completed, a new log
    // is inserted at the start of those hours and queued. Toggles of one habit and day run one
    // after another in call order.
    QCoro::Task<void> toggleLog(bool completed, int dayIndex, QString habitId, QDateTime weekStart);

    // Every log of the user (archived habits included) in the 7 × 24 hours from weekStart; live.
    std::shared_ptr<platform::sql::LiveQuery<HabitLog>> watchLogsForWeek(QDateTime weekStart);

private:
    QCoro::Task<void> writeToggle(bool completed, int dayIndex, QString habitId, QDateTime weekStart);

    QPointer<AppDatabase> db_;
    QString userId_;
    SyncOutbox* sync_;
    std::shared_ptr<WriteLanes> lanes_;
};

extern const platform::Provider<std::shared_ptr<HabitRepository>> habitRepositoryProvider;

}  // namespace plenora
