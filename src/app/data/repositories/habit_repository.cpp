/*
 * Stores the user's habits and their per-day ticks, queuing each change in the sync outbox.
 * `addHabit` inserts a daily habit with a fixed colour. `toggleLog` routes each toggle through a
 * write lane keyed by user, habit and day start. `writeToggle` then reads that day's logs, deletes
 * them and optionally inserts a new tick inside one job. `watchLogsForWeek` reads every log of the
 * user in a seven-day window.
 */
#include "data/repositories/habit_repository.h"

#include "core/utils/iso_date.h"
#include "data/current_user.h"
#include "data/database_provider.h"
#include "data/repositories/repository_support.h"
#include "data/sync/sync_outbox.h"
#include "platform/system/clock.h"
#include "platform/system/uuid.h"

namespace plenora {

using platform::OrderedJson;

namespace {
// 86,400 seconds; days are counted as fixed steps of this length.
constexpr qint64 kDaySeconds = 24 * 60 * 60;
const QString kColor = QStringLiteral("#B8E0D2");
const QString kFrequency = QStringLiteral("daily");
}  // namespace

HabitRepository::HabitRepository(AppDatabase& db, QString userId, SyncOutbox& sync, std::shared_ptr<WriteLanes> lanes)
    : db_(&db), userId_(std::move(userId)), sync_(&sync), lanes_(std::move(lanes))
{
}

std::shared_ptr<platform::sql::LiveQuery<Habit>> HabitRepository::watchHabits()
{
    AppDatabase& db = requireDatabase(db_);
    const HabitsTable& t = db.habits();
    auto q = db.select(t);
    // Archived habits are left out here, though their logs still appear in `watchLogsForWeek`.
    q.where(t.userId().equals(userId_) && t.isArchived().equals(false)).orderBy({t.title().asc()});
    return q.watch();
}

QCoro::Task<void> HabitRepository::addHabit(QString habitType, QString title)
{
    const auto self = keepAlive(*this);
    const QString id = platform::uuidV4();
    AppDatabase& db = requireDatabase(db_);
    const auto row = AppDatabase::insertStatement(
        db.habits(), HabitsCompanion::insert(id, userId_, platform::Clock::now(), QStringLiteral("pending"), title,
                                             {.color = kColor, .frequency = kFrequency, .habitType = habitType}));
    OrderedJson payload = OrderedJson::object();
    payload["id"] = jsonString(id);
    payload["title"] = jsonString(title);
    payload["color"] = jsonString(kColor);
    payload["frequency"] = jsonString(kFrequency);
    payload["sync_status"] = "synced";
    co_await writeQueued(&db, sync_,
                         withQueued({row}, sync_->queueEntry(userId_, QStringLiteral("habits"), id,
                                                             QStringLiteral("insert"), std::move(payload))),
                         QStringLiteral("habits"));
}

QCoro::Task<void> HabitRepository::toggleLog(bool completed, int dayIndex, QString habitId, QDateTime weekStart)
{
    // Example: `weekStart` Monday 00:00 and `dayIndex` 2 give Wednesday 00:00. The key uses the
    // absolute milliseconds, so Monday plus `dayIndex` 7 and the next Monday plus 0 share one
    // lane.
    const QDateTime dayStart = weekStart.addSecs(dayIndex * kDaySeconds);
    const QString key = laneKey({QStringLiteral("habit_logs"), userId_, habitId,
                                 QString::number(dayStart.toMSecsSinceEpoch())});
    // All arguments are captured by value, since the lane may run the job after `toggleLog`
    // returns.
    return lanes_->run<void>(key, [self = keepAlive(*this), completed, dayIndex, habitId, weekStart]() {
        return self->writeToggle(completed, dayIndex, habitId, weekStart);
    });
}

QCoro::Task<void> HabitRepository::writeToggle(bool completed, int dayIndex, QString habitId, QDateTime weekStart)
{
    // Fixed 24-hour steps from the week start, not calendar days.
    const QDateTime dayStart = weekStart.addSecs(dayIndex * kDaySeconds);
    // The day is the half-open range [`dayStart`, `dayEnd`); a log at exactly `dayEnd` belongs to
    // the next day.
    const QDateTime dayEnd = dayStart.addSecs(kDaySeconds);

    AppDatabase& db = requireDatabase(db_);
    const HabitLogsTable& t = db.habitLogs();
    // The user's logs by time (idx_habit_logs_user_logged_at) give the day's few rows.
    auto q = db.select(t);
    q.where(t.userId().equals(userId_) && t.habitId().equals(habitId) && t.loggedAt().isBiggerOrEqual(dayStart) &&
            t.loggedAt().isSmallerThan(dayEnd));
    // The cloud drops the ticks the user cleared (or replaced) as well.
    const QueuedForRow deleted = queuedForRow(*sync_, userId_, QStringLiteral("habit_logs"), QStringLiteral("delete"));
    std::vector<platform::sql::SqlStatement> tick;
    // When clearing, `tick` stays empty, so the job only deletes.
    if (completed) {
        const QString id = platform::uuidV4();
        // The new log is stamped at `dayStart`, inside the window the next toggle of this day
        // reads.
        tick.push_back(AppDatabase::insertStatement(
            t, HabitLogsCompanion::insert(id, userId_, platform::Clock::now(), QStringLiteral("pending"), habitId,
                                          dayStart, {.completed = true, .dayOfWeek = qint64(dayIndex)})));
        OrderedJson payload = OrderedJson::object();
        payload["id"] = jsonString(id);
        payload["habit_id"] = jsonString(habitId);
        payload["logged_at"] = jsonString(isoLocal(dayStart));
        payload["completed"] = true;
        payload["day_of_week"] = dayIndex;
        appendQueued(tick, sync_->queueEntry(userId_, QStringLiteral("habit_logs"), id, QStringLiteral("insert"),
                                             std::move(payload)));
    }
    // The day's old ticks go, the new one comes, each with its queue entry: read and written in
    // one job and one transaction.
    co_await writeQueuedAfterReading(
        &db, sync_,
        [q, &t, userId = userId_, deleted, tick](platform::sql::Connection& c) {
            std::vector<platform::sql::SqlStatement> writes;
            // The day's logs are read on the job's connection, so the deletions cover the rows
            // present at write time.
            const std::vector<HabitLog> old = q.readOn(c);
            if (!old.empty()) {
                std::vector<QString> ids;
                ids.reserve(old.size());
                for (const HabitLog& log : old) {
                    ids.push_back(log.id());
                }
                // One delete statement covers every old id, still filtered by user.
                writes.push_back(AppDatabase::removeStatement(t, t.userId().equals(userId) && t.id().isIn(ids)));
                for (const QString& id : ids) {
                    // Example: two old logs and completed set give one delete, two delete entries,
                    // then the insert and its insert entry.
                    appendQueued(writes, deleted.forRow(id));
                }
            }
            // The insert and its queue entry go last, after the deletions.
            writes.insert(writes.end(), tick.begin(), tick.end());
            return writes;
        },
        QStringLiteral("habit_logs"));
}

std::shared_ptr<platform::sql::LiveQuery<HabitLog>> HabitRepository::watchLogsForWeek(QDateTime weekStart)
{
    AppDatabase& db = requireDatabase(db_);
    const HabitLogsTable& t = db.habitLogs();
    auto q = db.select(t);
    // The window is seven fixed days, [`weekStart`, `weekStart` + 604,800 s), across all habits.
    q.where(t.userId().equals(userId_) && t.loggedAt().isBiggerOrEqual(weekStart) &&
            t.loggedAt().isSmallerThan(weekStart.addSecs(7 * kDaySeconds)));
    return q.watch();
}

const platform::Provider<std::shared_ptr<HabitRepository>> habitRepositoryProvider{
    "habitRepositoryProvider", [](platform::Ref& ref) {
        AppDatabase* db = ref.watch(databaseProvider);
        const QString userId = ref.watch(currentUserIdProvider);
        // The lanes object is read, not watched, so it is not rebuilt on change.
        return std::make_shared<HabitRepository>(*db, userId, syncOutbox(ref), ref.read(writeLanesProvider));
    }};

}  // namespace plenora
