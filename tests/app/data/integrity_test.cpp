// The check that runs before every write.
#include "data/app_database.h"

#include <gtest/gtest.h>

#include <functional>

namespace plenora::test {
namespace {

using namespace platform::sql;
using Reason = IntegrityEntry::Reason;

// Fixed time used for every updatedAt or createdAt slot in these cases.
const QDateTime kNow(QDate(2026, 2, 1), QTime(9, 0));

// A label shown on failure, a call that produces the report against the given database, and the
// exact entries expected, in order.
struct Case {
    const char* what;
    std::function<IntegrityReport(const AppDatabase&)> run;
    std::vector<IntegrityEntry> expected;
};

TEST(IntegrityCheck, ReportsMissingAndNullValuesInColumnOrder)
{
    const std::vector<Case> cases = {
        {"queue insert without createdAt",
         [](const AppDatabase& db) {
             // Passing true selects insert checking; here createdAt is the only required slot left
             // absent, so it is the one entry.
             return db.syncQueue().validateIntegrity(
                 SyncQueueCompanion{.entity = QStringLiteral("habits"), .entityId = QStringLiteral("h"),
                                    .operation = QStringLiteral("insert")},
                 true);
         },
         {{"createdAt", Reason::Missing}}},
        {"queue insert without id",
         [](const AppDatabase& db) {
             // id and attempts are absent, yet neither is reported.
             return db.syncQueue().validateIntegrity(
                 SyncQueueCompanion::insert(QStringLiteral("habits"), QStringLiteral("h"), QStringLiteral("insert"), kNow),
                 true);
         },
         {}},
        {"budget insert without title and amount",
         [](const AppDatabase& db) {
             return db.budgetEntries().validateIntegrity(
                 BudgetEntriesCompanion{.id = QStringLiteral("b"), .userId = QStringLiteral("u"), .updatedAt = kNow,
                                        .syncStatus = QStringLiteral("pending")},
                 true);
         },
         {{"title", Reason::Missing}, {"amount", Reason::Missing}}},
        {"update with only updatedAt and syncStatus",
         [](const AppDatabase& db) {
             // Without the flag, update checking applies and absent slots are not reported.
             return db.habits().validateIntegrity(HabitsCompanion{.updatedAt = kNow, .syncStatus = QStringLiteral("pending")});
         },
         {}},
        {"update clearing a nullable column",
         [](const AppDatabase& db) {
             // A present null on a column that takes nulls passes.
             return db.goals().validateIntegrity(GoalsCompanion{.description = std::nullopt});
         },
         {}},
        {"day plan insert without the day keys",
         [](const AppDatabase& db) {
             // Entries follow column order: userId and syncStatus come before atemporalMonth and
             // atemporalDay, while mood as present null is not reported.
             return db.dailyPlans().validateIntegrity(
                 DailyPlansCompanion{.id = QStringLiteral("d"), .updatedAt = kNow, .mood = std::nullopt}, true);
         },
         {{"userId", Reason::Missing}, {"syncStatus", Reason::Missing}, {"atemporalMonth", Reason::Missing},
          {"atemporalDay", Reason::Missing}}},
        {"settings keyed by user",
         [](const AppDatabase& db) { return db.userSettings().validateIntegrity(UserSettingsCompanion{}, true); },
         {{"userId", Reason::Missing}, {"deviceId", Reason::Missing}}},
        {"values are not judged",
         [](const AppDatabase& db) {
             // An empty title, a negative amount and an unknown entryType all pass, since only
             // presence and nulls are checked.
             return db.budgetEntries().validateIntegrity(
                 BudgetEntriesCompanion::insert(QStringLiteral("b"), QStringLiteral("u"), kNow, QStringLiteral("pending"),
                                                QString(), -12.5, {.entryType = QStringLiteral("desconocido")}),
                 true);
         },
         {}},
        {"a null where the column takes none (a map built by hand)",
         [](const AppDatabase& db) {
             // The map uses column names and is checked with false; description may be null, title
             // and is_archived may not, and entries carry the camelCase field names.
             ColumnMap m;
             m.add(QStringLiteral("title"), BindValue());
             m.add(QStringLiteral("description"), BindValue());
             m.add(QStringLiteral("is_archived"), BindValue());
             return db.habits().check(m, false);
         },
         {{"title", Reason::NullRefused}, {"isArchived", Reason::NullRefused}}},
    };
    // No case here opens the file, so a path that cannot exist is enough.
    const AppDatabase db(QStringLiteral("/nonexistent/never-opened.sqlite"));
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(db).entries, c.expected) << c.what;
    }
}

TEST(IntegrityCheck, TheRefusalMessageListsEveryFailingField)
{
    const BudgetEntriesCompanion changes{.id = QStringLiteral("b"), .userId = QStringLiteral("u"),
                                         .updatedAt = QDateTime(QDate(2026, 2, 1), QTime(9, 0, 5)),
                                         .syncStatus = QStringLiteral("pending"), .isPaid = false};
    const AppDatabase db(QStringLiteral("/nonexistent/never-opened.sqlite"));
    // The error is built from the change set's text and its insert report; isPaid is present as
    // false, so only title and amount fail.
    const IntegrityError error(changes.toString(), db.budgetEntries().validateIntegrity(changes, true));
    // The message is "Sorry, ", the change set's text, " cannot be used for that because: ", then
    // one bullet line per entry in report order.
    EXPECT_EQ(error.message(),
              QStringLiteral(
                  "Sorry, BudgetEntriesCompanion(id: Value(b), userId: Value(u), updatedAt: Value(2026-02-01 09:00:05.000), "
                  "syncStatus: Value(pending), title: Value.absent(), amount: Value.absent(), category: Value.absent(), "
                  "entryType: Value.absent(), atemporalMonth: Value.absent(), entryDate: Value.absent(), dueDate: "
                  "Value.absent(), cutOffDate: Value.absent(), budgetedAmount: Value.absent(), paidAmount: "
                  "Value.absent(), isPaid: Value(false), goalTarget: Value.absent(), savedTotal: Value.absent(), "
                  "sortOrder: Value.absent(), rowid: Value.absent()) cannot be used for that because: \n"
                  "• title: This value was required, but isn't present\n"
                  "• amount: This value was required, but isn't present\n"));
    // text() is the message with "Exception: " in front.
    EXPECT_EQ(error.text(), QStringLiteral("Exception: ") + error.message());
}

}  // namespace
}  // namespace plenora::test
