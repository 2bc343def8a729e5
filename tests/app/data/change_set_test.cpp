// Change sets: their column maps and text forms, and what writes do with them.
#include "data/app_database.h"

#include "file_inspector.h"
#include "platform/sql/sqlite_error.h"
#include "support/await.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

using namespace platform::sql;

// Sync status passed to every change set built in these tests.
const QString kPending = QStringLiteral("pending");

// No time spec is given, so the result is local time, and milliseconds default to 0; for example,
// at(2026, 5, 1, 10, 15, 30) is the fixture's now with its 900 ms dropped, which is what values
// read back from storage are compared against.
QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)); }

TEST(ChangeSetText, ShowsEverySlotInOrderEndingWithTheRowIdWhereThereIsOne)
{
    // Required slots are positional arguments and optional ones come through the
    // designated-initializer struct; each slot prints as Value(x) when present and Value.absent()
    // when not, and dates print with milliseconds.
    const auto log = HabitLogsCompanion::insert(QStringLiteral("5b0e"), QStringLiteral("local-guest-user"),
                                                at(2026, 3, 2, 8, 30, 12), kPending, QStringLiteral("91c4"),
                                                at(2026, 3, 2, 0, 0, 0), {.completed = true, .dayOfWeek = 0});
    // completed and dayOfWeek come from the options struct, note was never given so it prints as
    // absent rather than null, and rowid closes the list.
    EXPECT_EQ(log.toString(),
              QStringLiteral("HabitLogsCompanion(id: Value(5b0e), userId: Value(local-guest-user), updatedAt: "
                             "Value(2026-03-02 08:30:12.000), syncStatus: Value(pending), habitId: Value(91c4), "
                             "loggedAt: Value(2026-03-02 00:00:00.000), completed: Value(true), dayOfWeek: Value(0), "
                             "note: Value.absent(), rowid: Value.absent())"));

    // payload = std::nullopt makes the slot present but null, printed Value(null), while attempts,
    // never set, prints Value.absent(); insert takes no id here, so the id slot is absent too.
    const auto queued = SyncQueueCompanion::insert(QStringLiteral("habits"), QStringLiteral("h1"), QStringLiteral("insert"),
                                                   at(2026, 3, 2, 8, 30, 12), {.payload = std::nullopt});
    // Unlike the habit log above, this form ends at createdAt with no rowid slot.
    EXPECT_EQ(queued.toString(),
              QStringLiteral("SyncQueueCompanion(id: Value.absent(), entity: Value(habits), entityId: Value(h1), "
                             "operation: Value(insert), payload: Value(null), attempts: Value.absent(), createdAt: "
                             "Value(2026-03-02 08:30:12.000))"));
}

TEST(ChangeSetColumns, HoldThePresentSlotsUnderTheirColumnNamesInColumnOrder)
{
    // Absent slots add no entry, so an empty change set yields an empty map.
    EXPECT_TRUE(DailyPlansCompanion{}.toColumns().isEmpty());
    const QDateTime now = at(2026, 1, 5, 9, 0, 0);
    // Four slots are set; the keys are snake_case column names, and mood, set to std::nullopt,
    // still gets an entry because it is present.
    const ColumnMap m =
        DailyPlansCompanion{.updatedAt = now, .syncStatus = kPending, .mood = std::nullopt, .skincareAm = true}.toColumns();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m.entries()[0].first, QStringLiteral("updated_at"));
    EXPECT_EQ(std::get<QDateTime>(m.entries()[0].second), now);
    EXPECT_EQ(m.entries()[1].first, QStringLiteral("sync_status"));
    EXPECT_EQ(m.entries()[2].first, QStringLiteral("mood"));
    // A present null becomes a null bind value rather than a missing entry.
    EXPECT_TRUE(isNull(m.entries()[2].second));
    EXPECT_EQ(m.entries()[3].first, QStringLiteral("skincare_am"));
    EXPECT_EQ(std::get<bool>(m.entries()[3].second), true);
}

// dir is declared before db, so it is built first and destroyed last, and the database path taken
// from it stays valid while db exists.
class ChangeSetWrites : public ::testing::Test {
protected:
    // The close is awaited so the database finishes with the file before the members are
    // destroyed.
    void TearDown() override { await(db.close()); }
    // Goes through the app's own connection but returns untyped values, so tests can see how a
    // column is stored.
    ResultSet raw(const QString& sql) { return await(db.customSelect(sql)); }

    TempDir dir;
    AppDatabase db{dir.file(QStringLiteral("plenora.sqlite"))};
    // The 900 ms fraction lets the date-time test show that stored times lose it.
    QDateTime now = at(2026, 5, 1, 10, 15, 30, 900);
};

TEST_F(ChangeSetWrites, PresentNullAndAbsentBothInsertNullButOnlyPresentNullClearsOnUpdate)
{
    // The first row gives no description slot at all; the second gives it as present null.
    await(db.insert(db.calendarEvents(), CalendarEventsCompanion::insert(QStringLiteral("absent"), QStringLiteral("u"), now,
                                                                         kPending, QStringLiteral("t"), 0, 1)));
    await(db.insert(db.calendarEvents(),
                    CalendarEventsCompanion::insert(QStringLiteral("null"), QStringLiteral("u"), now, kPending,
                                                    QStringLiteral("t"), 0, 1, {.description = std::nullopt})));
    // A separate connection reads the file; coalesce turns NULL into the text NULL so both rows
    // compare as strings, ordered by id, 'absent' before 'null'.
    EXPECT_EQ(FileInspector(dir.file(QStringLiteral("plenora.sqlite")))
                  .column(QStringLiteral("SELECT coalesce(description, 'NULL') FROM calendar_events ORDER BY id")),
              (QStringList{"NULL", "NULL"}));

    const CalendarEventsTable& t = db.calendarEvents();
    // The filter is an empty Expr(); the 'absent' row takes description d from this update.
    await(db.update(t, CalendarEventsCompanion{.description = QStringLiteral("d")}, Expr()));
    // Only title is present, so the description d just written to this row is left as it is.
    await(db.update(t, CalendarEventsCompanion{.title = QStringLiteral("renamed")}, t.id().equals("absent")));
    // A present null writes NULL over the description of the 'null' row.
    await(db.update(t, CalendarEventsCompanion{.description = std::nullopt}, t.id().equals("null")));
    const auto rows = await(db.select(t).orderBy({t.id().asc()}).get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].description(), QStringLiteral("d"));
    EXPECT_EQ(rows[0].title(), QStringLiteral("renamed"));
    EXPECT_EQ(rows[1].description(), std::nullopt);
}

TEST_F(ChangeSetWrites, AnUpsertOntoAStoredRowKeepsEveryAbsentColumn)
{
    // The first upsert inserts d1 with timeBlocks '[]'.
    await(db.upsert(db.dailyPlans(), DailyPlansCompanion::insert(QStringLiteral("d1"), QStringLiteral("u"), now, kPending, 2,
                                                                 5, {.timeBlocks = QStringLiteral("[]")})));
    // mood is set through raw SQL, outside any change set, so it can only survive if the next
    // upsert leaves absent columns alone.
    await(db.customStatement(QStringLiteral("UPDATE daily_plans SET mood = 'feliz'")));
    // Same id: timeBlocks is a present null, hydrationGlasses is 3, updatedAt is one minute later,
    // and mood is absent.
    await(db.upsert(db.dailyPlans(),
                    DailyPlansCompanion::insert(QStringLiteral("d1"), QStringLiteral("u"), now.addSecs(60), kPending, 2, 5,
                                                {.timeBlocks = std::nullopt, .hydrationGlasses = 3})));
    const auto plan = await(db.select(db.dailyPlans()).getSingleOrNull());
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->mood(), QStringLiteral("feliz"));
    EXPECT_EQ(plan->timeBlocks(), std::nullopt);
    EXPECT_EQ(plan->hydrationGlasses(), 3);
    // 10:15:30.900 plus 60 s is 10:16:30.900, read back as 10:16:30 because only whole seconds are
    // stored.
    EXPECT_EQ(plan->updatedAt(), at(2026, 5, 1, 10, 16, 30));

    await(db.insert(db.canvasPages(), CanvasPagesCompanion::insert(QStringLiteral("c1"), QStringLiteral("u"), now, kPending,
                                                                   QStringLiteral("Nota"), {.sortOrder = 4})));
    // sortOrder is absent from this upsert, so the 4 from the plain insert is kept, while pageType
    // takes the new value.
    await(db.upsert(db.canvasPages(), CanvasPagesCompanion::insert(QStringLiteral("c1"), QStringLiteral("u"), now, kPending,
                                                                   QStringLiteral("Nota 2"), {.pageType = QStringLiteral("dots")})));
    const auto page = await(db.select(db.canvasPages()).getSingleOrNull());
    EXPECT_EQ(page->sortOrder(), 4);
    EXPECT_EQ(page->pageType(), QStringLiteral("dots"));
}

TEST_F(ChangeSetWrites, AnUpsertIsCheckedAsAnInsertEvenWhenTheRowExists)
{
    await(db.upsert(db.dailyPlans(), DailyPlansCompanion::insert(QStringLiteral("d1"), QStringLiteral("u"), now, kPending, 2, 5)));
    // The row exists, yet this change set lacks slots an insert requires, such as userId, so it is
    // refused with IntegrityError.
    EXPECT_THROW(await(db.upsert(db.dailyPlans(), DailyPlansCompanion{.id = QStringLiteral("d1"), .mood = QStringLiteral("x")})),
                 IntegrityError);
    // mood is still null, so the refused upsert left the stored row as it was.
    EXPECT_EQ(await(db.select(db.dailyPlans()).getSingleOrNull())->mood(), std::nullopt);
}

TEST_F(ChangeSetWrites, DateTimesAreStoredAsWholeSecondsAndReadBackAsLocalTime)
{
    await(db.insert(db.habits(), HabitsCompanion::insert(QStringLiteral("h"), QStringLiteral("u"), now, kPending,
                                                         QStringLiteral("t"))));
    // The stored column is an integer count of seconds since the epoch; toSecsSinceEpoch also
    // drops the 900 ms, so the two match.
    EXPECT_EQ(std::get<qint64>(raw(QStringLiteral("SELECT updated_at FROM habits")).at(0, 0)), now.toSecsSinceEpoch());
    const Habit h = await(db.select(db.habits()).get()).front();
    EXPECT_EQ(h.updatedAt(), at(2026, 5, 1, 10, 15, 30));
    // Read back with local time spec and 0 ms, so it equals at(...) built without milliseconds.
    EXPECT_EQ(h.updatedAt().timeSpec(), Qt::LocalTime);
    // frequency, habitType and isArchived were never given, so these values come from the table
    // itself.
    EXPECT_EQ(h.frequency(), QStringLiteral("daily"));
    EXPECT_EQ(h.habitType(), QStringLiteral("checkbox"));
    EXPECT_FALSE(h.isArchived());
}

// Raw SQL skips change-set checks, so each failure or success here comes from the schema; a bad
// boolean raises SqliteError, not IntegrityError.
TEST_F(ChangeSetWrites, TheDatabaseKeepsItsOwnRules)
{
    // Booleans: the CHECK refuses anything but 0 and 1.
    EXPECT_THROW(await(db.customStatement(
                     QStringLiteral("INSERT INTO budget_entries (id, user_id, updated_at, sync_status, title, amount, "
                                    "is_paid) VALUES ('b', 'u', 0, 'p', 't', 1, 2)"))),
                 SqliteError);
    // Queue ids grow and a deleted newest id is not given again.
    const auto queue = [&] {
        // The awaited result of insert on the queue is the new row's id.
        return db.insert(db.syncQueue(), SyncQueueCompanion::insert(QStringLiteral("habits"), QStringLiteral("h"),
                                                                    QStringLiteral("insert"), now));
    };
    const qint64 first = await(queue());
    const qint64 second = await(queue());
    EXPECT_GT(second, first);
    await(db.remove(db.syncQueue(), db.syncQueue().id().equals(second)));
    EXPECT_GT(await(queue()), second);
    // No unique key on user and day.
    for (const char* id : {"p1", "p2"}) {
        // Two plans for the same user, month 1 and day 1, are both accepted.
        await(db.insert(db.dailyPlans(), DailyPlansCompanion::insert(QString::fromLatin1(id), QStringLiteral("u"), now,
                                                                     kPending, 1, 1)));
    }
    EXPECT_EQ(await(db.select(db.dailyPlans()).count()), 2);
}

}  // namespace
}  // namespace plenora::test
