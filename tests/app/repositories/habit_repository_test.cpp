/*
 * Tests HabitRepository against a real database file: ticking and clearing habit logs, the sync
 * queue entries each change leaves, how overlapping toggles are ordered, and how habits and a
 * week's logs are listed. The helpers insert habits and logs straight into their tables, so those
 * rows leave no queue entries. Each test drives the repository, then compares the stored rows and
 * queued() with expected values. The queue therefore shows which writes the repository made and
 * which unsent entries it folded away.
 */
#include "data/repositories/habit_repository.h"

#include "core/utils/iso_date.h"
#include "platform/system/uuid.h"
#include "repository_fixture.h"

#include <algorithm>

namespace plenora::test {
namespace {

class HabitRepositoryTest : public RepositoryTest {
protected:
    // A local midnight that starts the test week; toggleLog with dayIndex 0 and this week start
    // logs exactly this instant.
    static QDateTime monday() { return QDateTime(QDate(2025, 6, 16), QTime(0, 0)); }

    // Read through the container, so the repository acts for the container's current user, which
    // these tests expect to be kGuest.
    HabitRepository& repo() { return *container->read(habitRepositoryProvider); }

    // Returns the habit's logs from every user, ordered by loggedAt ascending; the position checks
    // after a toggle depend on this order.
    std::vector<HabitLog> logsOf(const QString& habitId)
    {
        const auto& t = db().habitLogs();
        auto q = db().select(t);
        q.where(t.habitId().equals(habitId)).orderBy({t.loggedAt().asc()});
        return await(q.get());
    }

    // Writes a pending log row directly with updatedAt at frozenNow(); nothing is queued, so a
    // later removal of it shows up as a lone delete entry.
    void putLog(const QString& id, const QString& user, const QString& habitId, const QDateTime& at)
    {
        await(db().insert(db().habitLogs(), HabitLogsCompanion::insert(id, user, frozenNow(), QStringLiteral("pending"),
                                                                       habitId, at)));
    }

    // Like putLog, a direct insert that queues nothing; archived sets isArchived so listing can be
    // checked against it.
    void putHabit(const QString& id, const QString& user, const QString& title, bool archived = false)
    {
        await(db().insert(db().habits(), HabitsCompanion::insert(id, user, frozenNow(), QStringLiteral("pending"), title,
                                                                 {.isArchived = archived})));
    }


    // The insert payload once queued() has taken the owner key out; Queued compares payload
    // strings exactly, so key order and spacing must match what the repository writes.
    static QString logPayload(const QString& id, const QString& habitId, const QString& loggedAt, int day)
    {
        return QStringLiteral(R"({"id":"%1","habit_id":"%2","logged_at":"%3","completed":true,"day_of_week":%4})")
            .arg(id, habitId, loggedAt)
            .arg(day);
    }
};

TEST_F(HabitRepositoryTest, ATickIsLoggedAtTheWeekStartPlusWholeDays)
{
    struct Case {
        QDateTime weekStart;
        int dayIndex;
        const char* loggedAt;
    };
    // Starting here, dayIndex 7 adds 7 × 24 = 168 hours; the clocks go back an hour inside that
    // span, so the wall clock reads 23:00 on the Sunday instead of Monday midnight.
    const QDateTime autumn(QDate(2025, 10, 20), QTime(0, 0));  // the week Madrid leaves summer time
    const Case cases[] = {
        {monday(), 0, "2025-06-16T00:00:00.000"},
        {monday(), 2, "2025-06-18T00:00:00.000"},
        {monday(), 6, "2025-06-22T00:00:00.000"},
        {monday(), 7, "2025-06-23T00:00:00.000"},  // the Monday after
        {autumn, 6, "2025-10-26T00:00:00.000"},
        {autumn, 7, "2025-10-26T23:00:00.000"},  // 24-hour steps, not calendar days
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh habit id per case keeps each case's log alone under logsOf, while the queue
        // keeps growing across cases.
        const QString habit = QStringLiteral("habit-%1").arg(++n);
        await(repo().toggleLog(true, c.dayIndex, habit, c.weekStart));
        const std::vector<HabitLog> logs = logsOf(habit);
        ASSERT_EQ(logs.size(), 1u) << c.loggedAt;
        const HabitLog& log = logs.front();
        EXPECT_EQ(isoLocal(log.loggedAt()), QString::fromLatin1(c.loggedAt));
        EXPECT_EQ(log.dayOfWeek(), std::optional<qint64>(c.dayIndex));
        EXPECT_TRUE(log.completed());
        EXPECT_EQ(log.userId(), kGuest);
        EXPECT_EQ(log.updatedAt(), frozenNow());
        EXPECT_EQ(log.syncStatus(), "pending");
        EXPECT_FALSE(log.note().has_value());
        EXPECT_TRUE(platform::isUuidV4(log.id()));
        // Each toggle appends one entry, so the last entry is this case's insert.
        EXPECT_EQ(queued().back(),
                  (Queued{"habit_logs", log.id(), "insert", logPayload(log.id(), habit, c.loggedAt, c.dayIndex)}));
    }
    // One entry per case and no deletes, because each habit starts with no logs to clear.
    EXPECT_EQ(queued().size(), std::size(cases));

    // A week holds its first instant and not the first instant of the next week.
    auto daysListed = [this](const QDateTime& weekStart) {
        std::vector<qint64> days;
        for (const HabitLog& log : firstRows(repo().watchLogsForWeek(weekStart))) {
            days.push_back(*log.dayOfWeek());
        }
        std::sort(days.begin(), days.end());
        return days;
    };
    // The day-7 log sits at the next Monday's midnight, so it belongs to the following week only;
    // the autumn logs fall in neither week.
    EXPECT_EQ(daysListed(monday()), (std::vector<qint64>{0, 2, 6}));
    EXPECT_EQ(daysListed(monday().addDays(7)), (std::vector<qint64>{7}));
}

TEST_F(HabitRepositoryTest, ToggleRemovesEveryLogOfTheDayAndQueuesEachRemoval)
{
    // The seeded logs probe the edges of Tuesday: two inside it for this habit and user, one at
    // Wednesday's first instant, one a second before Tuesday starts, and another user's log inside
    // it.
    const QDateTime tuesday = monday().addDays(1);
    putLog(QStringLiteral("old-1"), kGuest, QStringLiteral("h"), tuesday.addSecs(3600));
    putLog(QStringLiteral("old-2"), kGuest, QStringLiteral("h"), tuesday.addSecs(5 * 3600));
    putLog(QStringLiteral("wednesday"), kGuest, QStringLiteral("h"), tuesday.addDays(1));
    putLog(QStringLiteral("monday-last-second"), kGuest, QStringLiteral("h"), tuesday.addSecs(-1));
    putLog(QStringLiteral("theirs"), QStringLiteral("ana"), QStringLiteral("h"), tuesday.addSecs(3600));

    await(repo().toggleLog(true, 1, QStringLiteral("h"), monday()));
    std::vector<HabitLog> logs = logsOf(QStringLiteral("h"));
    // Five seeded logs, minus old-1 and old-2, plus the new tick, leaves four.
    ASSERT_EQ(logs.size(), 4u);
    // By loggedAt the order is Monday's last second, the new tick at Tuesday 00:00, ana's log at
    // 01:00, then Wednesday.
    const QString fresh = logs[1].id();
    EXPECT_EQ(logs[1].loggedAt(), tuesday);
    EXPECT_EQ(logs[0].id(), "monday-last-second");
    EXPECT_EQ(logs[2].id(), "theirs");
    EXPECT_EQ(logs[3].id(), "wednesday");

    // The deletes carry no payload because the stored payload held only the owner, which queued()
    // strips.
    const std::vector<Queued> ticked{
        {"habit_logs", "old-1", "delete", std::nullopt},
        {"habit_logs", "old-2", "delete", std::nullopt},
        {"habit_logs", fresh, "insert", logPayload(fresh, "h", "2025-06-17T00:00:00.000", 1)},
    };
    EXPECT_EQ(queued(), ticked);

    // Clearing removes the new tick; since its insert is still queued, that entry is dropped
    // instead of a delete being added.
    await(repo().toggleLog(false, 1, QStringLiteral("h"), monday()));
    await(repo().toggleLog(false, 1, QStringLiteral("h"), monday()));  // nothing left to clear
    // Four minus the cleared tick leaves three, and the repeated clear changed nothing.
    EXPECT_EQ(logsOf(QStringLiteral("h")).size(), 3u);

    // The new tick was never sent: its removal takes its insert with it.
    const std::vector<Queued> expected{
        {"habit_logs", "old-1", "delete", std::nullopt},
        {"habit_logs", "old-2", "delete", std::nullopt},
    };
    EXPECT_EQ(queued(), expected);
}

TEST_F(HabitRepositoryTest, OverlappingTogglesOfADayRunInCallOrder)
{
    putLog(QStringLiteral("before"), kGuest, QStringLiteral("h"), monday().addDays(3).addSecs(60));
    // All five toggles are issued while the worker is blocked, so they contend as on a busy
    // worker.
    WorkerHold hold(db());
    std::vector<QCoro::Task<void>> toggles;
    // Traced in call order: the first tick removes "before" and inserts a log, the clear removes
    // it, the next tick inserts another, and the last tick replaces that one, leaving one log.
    for (bool done : {true, false, true, true}) {
        toggles.push_back(repo().toggleLog(done, 3, QStringLiteral("h"), monday()));
    }
    // Another habit's toggle of the same day is not held back by them.
    toggles.push_back(repo().toggleLog(true, 3, QStringLiteral("other"), monday()));
    hold.release();
    // Awaiting in vector order only collects results; the tasks already started when they were
    // created.
    awaitAll(toggles);

    const std::vector<HabitLog> logs = logsOf(QStringLiteral("h"));
    ASSERT_EQ(logs.size(), 1u);
    const std::vector<HabitLog> other = logsOf(QStringLiteral("other"));
    ASSERT_EQ(other.size(), 1u);
    std::vector<Queued> ofH;
    // Keeps only this habit's entries by dropping the one entry whose id is the other habit's log.
    for (const Queued& q : queued()) {
        if (q.entityId != other.front().id()) {
            ofH.push_back(q);
        }
    }
    // The stored log's removal, then the last tick: the ticks in between were inserted and
    // removed unsent, and their queue entries went with them.
    ASSERT_EQ(ofH.size(), 2u);
    EXPECT_EQ(ofH[0].operation, "delete");
    EXPECT_EQ(ofH[0].entityId, "before");
    EXPECT_EQ(ofH[1].operation, "insert");
    EXPECT_EQ(ofH[1].entityId, logs.front().id());
}

TEST_F(HabitRepositoryTest, AddedHabitsAreListedByTitleInByteOrderWithoutArchivedOrOtherUsers)
{
    // The first argument ends up as habitType; colour and frequency take the defaults seen in the
    // payload.
    await(repo().addHabit(QStringLiteral("am_pm"), QStringLiteral("beber agua")));
    const std::vector<Queued> entries = queued();
    ASSERT_EQ(entries.size(), 1u);
    const QString id = entries[0].entityId;
    EXPECT_EQ(entries[0], (Queued{"habits", id, "insert",
                                  QStringLiteral(R"({"id":"%1","title":"beber agua","color":"#B8E0D2","frequency":"daily","sync_status":"synced"})")
                                      .arg(id)}));

    // Listing is by title bytes: uppercase "Zumba" sorts before the lowercase titles, and
    // "Álgebra" comes last because its first UTF-8 byte is above every ASCII byte.
    putHabit(QStringLiteral("z"), kGuest, QStringLiteral("Zumba"));
    putHabit(QStringLiteral("a"), kGuest, QStringLiteral("Álgebra"));
    putHabit(QStringLiteral("y"), kGuest, QStringLiteral("yoga"));
    // The archived habit and ana's habit must not be listed; the log of the archived habit tests
    // the week listing separately.
    putHabit(QStringLiteral("archived"), kGuest, QStringLiteral("Archivado"), true);
    putHabit(QStringLiteral("theirs"), QStringLiteral("ana"), QStringLiteral("Ajeno"));
    putLog(QStringLiteral("log-of-archived"), kGuest, QStringLiteral("archived"), monday().addSecs(60));

    const std::vector<Habit> habits = firstRows(repo().watchHabits());
    QStringList titles;
    for (const Habit& h : habits) {
        titles.append(h.title());
    }
    EXPECT_EQ(titles, (QStringList{"Zumba", "beber agua", "yoga", "Álgebra"}));
    // The added habit is second because "beber agua" sorts between "Zumba" and "yoga".
    const Habit& added = habits[1];
    EXPECT_EQ(added.id(), id);
    EXPECT_EQ(added.userId(), kGuest);
    EXPECT_EQ(added.syncStatus(), "pending");
    EXPECT_EQ(added.habitType(), "am_pm");
    EXPECT_EQ(added.color(), std::optional<QString>(QStringLiteral("#B8E0D2")));
    EXPECT_EQ(added.frequency(), "daily");
    EXPECT_FALSE(added.isArchived());
    EXPECT_FALSE(added.description().has_value());

    // Week logs are not filtered by whether their habit is archived, so this log is still listed.
    const std::vector<HabitLog> week = firstRows(repo().watchLogsForWeek(monday()));
    ASSERT_EQ(week.size(), 1u);
    EXPECT_EQ(week[0].id(), "log-of-archived");
}

}  // namespace
}  // namespace plenora::test
