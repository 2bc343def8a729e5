// Row classes: equality, hash, JSON and text forms, BudgetEntry::copyWith.
#include "data/app_database.h"

#include "support/await.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace plenora::test {
namespace {

// Both constants fall on the same date. kUpdated carries a time of day, so the text and JSON forms
// can show the hours and milliseconds apart from the midnight of kMonday.
const QDateTime kUpdated(QDate(2026, 3, 2), QTime(8, 30, 12));
const QDateTime kMonday(QDate(2026, 3, 2), QTime(0, 0));

// Every HabitLog field is set except note. Leaving note absent shows how an absent optional is
// written: "null" in text and null in JSON.
HabitLog::Fields logFields()
{
    return {.id = QStringLiteral("5b0e"), .userId = QStringLiteral("local-guest-user"), .updatedAt = kUpdated,
            .syncStatus = QStringLiteral("pending"), .habitId = QStringLiteral("91c4"), .loggedAt = kMonday,
            .completed = true, .dayOfWeek = 0, .note = std::nullopt};
}

// This is the baseline BudgetEntry. Only category and the three dates are left absent. The tests
// below change one field of it at a time, so a field added to Fields also needs a value here if
// its changes are to be seen.
BudgetEntry::Fields budgetFields()
{
    return {.id = QStringLiteral("b1"), .userId = QStringLiteral("u"), .updatedAt = kUpdated,
            .syncStatus = QStringLiteral("pending"), .title = QStringLiteral("Luz"), .amount = 42.5,
            .category = std::nullopt, .entryType = QStringLiteral("fixed"), .atemporalMonth = 2,
            .entryDate = std::nullopt, .dueDate = std::nullopt, .cutOffDate = std::nullopt, .budgetedAmount = 50.0,
            .paidAmount = 40.0, .isPaid = true, .goalTarget = 100.0, .savedTotal = 12.0, .sortOrder = 1};
}

TEST(RowClass, TextFormListsEveryFieldUnescaped)
{
    // Fields appear in declaration order. Date-times print with milliseconds, bools as true/false,
    // and the absent note as null. Strings are not quoted.
    EXPECT_EQ(HabitLog(logFields()).toString(),
              QStringLiteral("HabitLog(id: 5b0e, userId: local-guest-user, updatedAt: 2026-03-02 08:30:12.000, "
                             "syncStatus: pending, habitId: 91c4, loggedAt: 2026-03-02 00:00:00.000, completed: true, "
                             "dayOfWeek: 0, note: null)"));
    auto f = budgetFields();
    // The comma and closing parenthesis are copied into the text unescaped. The text form is for
    // reading and cannot be split back into fields reliably.
    f.title = QStringLiteral("Luz, agua) y gas");
    // A whole-number double prints with a trailing ".0", as the expected "amount: 12.0" shows.
    f.amount = 12;
    EXPECT_TRUE(BudgetEntry(f).toString().contains(QStringLiteral("title: Luz, agua) y gas, amount: 12.0, category: null")));
    Goal::Fields g{.title = QStringLiteral("Correr")};
    const QString absent = Goal(g).toString();
    // Assigning QString() to the optional makes category present but empty. It is no longer
    // absent.
    g.category = QString();
    const QString empty = Goal(g).toString();
    // An absent category prints "null" and an empty one prints nothing after the colon, so the
    // text form tells the two apart.
    EXPECT_TRUE(absent.contains(QStringLiteral("category: null, ")));
    EXPECT_TRUE(empty.contains(QStringLiteral("category: , ")));
}

TEST(RowClass, AnyFieldThatDiffersMakesRowsUnequal)
{
    const BudgetEntry base(budgetFields());
    // Two rows built from equal Fields must compare equal and also hash the same. Otherwise hash
    // containers would treat them as different keys.
    EXPECT_EQ(base, BudgetEntry(budgetFields()));
    EXPECT_EQ(base.hashCode(), BudgetEntry(budgetFields()).hashCode());
    // Each entry changes exactly one field from the baseline. Its label is streamed on failure to
    // show which field equality ignored.
    const std::vector<std::pair<const char*, std::function<void(BudgetEntry::Fields&)>>> changes = {
        {"updatedAt", [](auto& f) { f.updatedAt = f.updatedAt.addSecs(1); }},
        {"syncStatus", [](auto& f) { f.syncStatus = QStringLiteral("synced"); }},
        {"category absent vs empty", [](auto& f) { f.category = QString(); }},
        {"amount", [](auto& f) { f.amount = 42.6; }},
        {"budgetedAmount absent", [](auto& f) { f.budgetedAmount = std::nullopt; }},
        {"atemporalMonth", [](auto& f) { f.atemporalMonth = std::nullopt; }},
        {"isPaid", [](auto& f) { f.isPaid = false; }},
        {"sortOrder", [](auto& f) { f.sortOrder = 2; }},
        {"updatedAt as UTC (same instant, other kind)", [](auto& f) { f.updatedAt = f.updatedAt.toUTC(); }},
    };
    for (const auto& [what, change] : changes) {
        auto f = budgetFields();
        change(f);
        // The last case keeps the same instant but switches to UTC. The row must still be unequal,
        // so row equality looks at more than the instant: the time spec counts too.
        EXPECT_FALSE(base == BudgetEntry(f)) << what;
    }
    auto negativeZero = budgetFields();
    negativeZero.amount = 0.0;
    // The copy is taken while amount is still +0.0, so only negativeZero receives -0.0 on the next
    // line.
    auto positiveZero = negativeZero;
    negativeZero.amount = -0.0;
    EXPECT_EQ(BudgetEntry(negativeZero), BudgetEntry(positiveZero));
    // Equality treats -0.0 and +0.0 as the same, as double == does. The hash must therefore give
    // both zeros one value, which a hash over raw bits would not.
    EXPECT_EQ(BudgetEntry(negativeZero).hashCode(), BudgetEntry(positiveZero).hashCode());
}

TEST(RowClass, NaNIsEqualOnlyToTheSameInstance)
{
    auto f = budgetFields();
    f.amount = std::numeric_limits<double>::quiet_NaN();
    const BudgetEntry a(f);
    // A row holding NaN still equals itself. The same-instance case is settled before any field
    // comparison.
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(a.equals(a));
    // A separate row with the same NaN fields is unequal, because NaN never compares equal to NaN
    // field by field.
    EXPECT_FALSE(a == BudgetEntry(f));
}

TEST(RowClass, RowsOfDifferentClassesAreNeverEqual)
{
    const CalendarEvent event(CalendarEvent::Fields{.id = QStringLiteral("x"), .title = QStringLiteral("t")});
    const Goal goal(Goal::Fields{.id = QStringLiteral("x"), .title = QStringLiteral("t")});
    // A CalendarEvent and a Goal with the same id and title are unequal in both directions, so
    // equals checks the row's class first.
    EXPECT_FALSE(event.equals(goal));
    EXPECT_FALSE(goal.equals(event));
    // fields() gives back Fields that rebuild an equal row.
    EXPECT_TRUE(event.equals(CalendarEvent(event.fields())));
}

TEST(RowClass, JsonKeepsFieldOrderAndWritesDateTimesAsMilliseconds)
{
    const auto json = HabitLog(logFields()).toJson();
    std::vector<std::string> keys;
    // Key iteration follows insertion order, not alphabetical order, so the JSON object keeps the
    // order in which toJson added the keys.
    for (auto it = json.begin(); it != json.end(); ++it) {
        keys.push_back(it.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "userId", "updatedAt", "syncStatus", "habitId", "loggedAt",
                                              "completed", "dayOfWeek", "note"}));
    // Date-times are written as integer milliseconds since the epoch. The two values differ by
    // 30612000 ms, which is 8 h 30 min 12 s, matching kUpdated minus kMonday. Their absolute
    // values depend on the local time zone the tests run in.
    EXPECT_EQ(json.dump(), R"({"id":"5b0e","userId":"local-guest-user","updatedAt":1772436612000,"syncStatus":"pending",)"
                           R"("habitId":"91c4","loggedAt":1772406000000,"completed":true,"dayOfWeek":0,"note":null})");
    const auto settings = UserSetting(UserSetting::Fields{.userId = QStringLiteral("u"), .deviceId = QStringLiteral("d")}).toJson();
    // UserSetting has no id field, so its first key is userId.
    EXPECT_EQ(settings.begin().key(), "userId");
    EXPECT_TRUE(settings["lastSyncAt"].is_null());
    // The integer key of the sync queue stays a JSON integer. It is not written as a
    // floating-point number.
    EXPECT_TRUE(SyncQueueData(SyncQueueData::Fields{.id = 7}).toJson()["id"].is_number_integer());
}

TEST(RowClass, RowsReadTwiceFromOneStoredRowAreEqual)
{
    TempDir dir;
    AppDatabase db(dir.file(QStringLiteral("plenora.sqlite")));
    const QDateTime withMillis = kUpdated.addMSecs(999);
    // The companion takes the required columns as arguments and the optional ones in a
    // designated-initializer struct. Here only nextReview is given.
    await(db.insert(db.flashcards(), FlashcardsCompanion::insert(QStringLiteral("f"), QStringLiteral("u"), withMillis,
                                                                 QStringLiteral("pending"), QStringLiteral("s"),
                                                                 QStringLiteral("¿?"), QStringLiteral("!"),
                                                                 {.nextReview = withMillis})));
    const auto first = await(db.select(db.flashcards()).get());
    const auto second = await(db.select(db.flashcards()).get());
    ASSERT_EQ(first.size(), 1u);
    // Two separate reads of the same stored row give equal rows with equal hashes.
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[0].hashCode(), second[0].hashCode());
    // easeFactor and intervalDays were never given. They come from the column defaults 2.5 and 0.
    EXPECT_EQ(first[0].easeFactor(), 2.5);
    EXPECT_EQ(first[0].intervalDays(), 0);
    EXPECT_EQ(first[0].toJson()["updatedAt"].get<qint64>() % 1000, 0);
    // nextReview was written as kUpdated plus 999 ms and reads back as exactly kUpdated, so the
    // milliseconds are truncated rather than rounded.
    EXPECT_EQ(first[0].toJson()["nextReview"].get<qint64>(), kUpdated.toMSecsSinceEpoch());
    EXPECT_TRUE(first[0].toJson()["lastReviewed"].is_null());
    // The close is awaited so the worker finishes before db and dir go out of scope.
    await(db.close());
}

TEST(RowClass, CopyWithChangesOnlyWhatIsGiven)
{
    using platform::sql::ColumnValue;
    const BudgetEntry source(budgetFields());
    // Each case holds a label, the Changes passed to copyWith, and an edit that turns a fresh
    // baseline into the expected fields.
    struct CopyCase {
        const char* what;
        BudgetEntry::Changes changes;
        std::function<void(BudgetEntry::Fields&)> expect;
    };
    // Plain fields such as title treat std::nullopt as "not given", so the field is kept. Nullable
    // columns such as budgetedAmount use ColumnValue: std::nullopt there clears the column, and
    // absent() keeps it. Values like 0.0 and false still count as given.
    const std::vector<CopyCase> cases = {
        {"nothing", {}, [](auto&) {}},
        {"title", {.title = QStringLiteral("Agua")}, [](auto& f) { f.title = QStringLiteral("Agua"); }},
        {"title null keeps", {.title = std::nullopt}, [](auto&) {}},
        {"amount 0.0", {.amount = 0.0}, [](auto& f) { f.amount = 0.0; }},
        {"isPaid false", {.isPaid = false}, [](auto& f) { f.isPaid = false; }},
        {"budgetedAmount present null clears",
         {.budgetedAmount = std::nullopt},
         [](auto& f) { f.budgetedAmount = std::nullopt; }},
        {"paidAmount", {.paidAmount = 7.5}, [](auto& f) { f.paidAmount = 7.5; }},
        {"goalTarget absent keeps", {.goalTarget = ColumnValue<std::optional<double>>::absent()}, [](auto&) {}},
    };
    for (const CopyCase& c : cases) {
        // Each case starts from its own fresh baseline, so one case's edits cannot leak into the
        // next.
        auto expected = budgetFields();
        c.expect(expected);
        const BudgetEntry copy = source.copyWith(c.changes);
        EXPECT_EQ(copy, BudgetEntry(expected)) << c.what;
        // copyWith returns a new object, never the source itself.
        EXPECT_NE(&copy, &source);
    }
    // After every copy the source still equals the baseline, so copyWith never changes the row it
    // is called on.
    EXPECT_EQ(source, BudgetEntry(budgetFields()));
}

TEST(RowClass, CopiesShareTheirFieldsAndARowMovedFromStaysWhole)
{
    const BudgetEntry source(budgetFields());
    // A list copied (as pages copy a month's rows) holds the same fields, not copies of them.
    const std::vector<BudgetEntry> list(3, source);
    const std::vector<BudgetEntry> copied = list;
    // Copying a row or a list of rows shares one Fields object: the copy's fields() has the same
    // address as the source's.
    EXPECT_EQ(&copied[2].fields(), &source.fields());
    // A row moved from still reads as it was (a list's rows are moved about in place).
    BudgetEntry moving = source;
    const BudgetEntry moved = std::move(moving);
    EXPECT_EQ(moved, source);
    // Moving out of a row leaves it equal to the source. A move behaves like a copy of the shared
    // fields rather than taking them away.
    EXPECT_EQ(moving, source);  // NOLINT(bugprone-use-after-move): the point of the check
    EXPECT_EQ(moving.title(), QStringLiteral("Luz"));
    // A changed copy has fields of its own: the shared ones stay as they were.
    const BudgetEntry changed = copied[0].copyWith({.title = QStringLiteral("Agua")});
    EXPECT_EQ(changed.title(), QStringLiteral("Agua"));
    EXPECT_EQ(source.title(), QStringLiteral("Luz"));
    // The copyWith above gave the changed row its own Fields. The shared one, and every row still
    // pointing at it, keep the old title.
    EXPECT_EQ(list[1], BudgetEntry(budgetFields()));
}

}  // namespace
}  // namespace plenora::test
