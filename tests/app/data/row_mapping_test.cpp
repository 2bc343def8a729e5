// Reading result rows into row objects through the table descriptors.
#include "data/app_database.h"

#include <gtest/gtest.h>

#include <functional>

namespace plenora::test {
namespace {

using namespace platform::sql;

// These keys follow the column order of habits in the golden schema. fullHabit's values line up
// with them by index, so the tests reach a column by position: 3 is sync_status, 4 title, 5
// description, 6 color, 7 frequency.
const QStringList kHabitKeys = {"id",    "user_id",     "updated_at", "sync_status", "title",
                                "description", "color", "frequency",  "habit_type",  "is_archived"};

std::vector<SqlValue> fullHabit()
{
    return {QStringLiteral("h1"), QStringLiteral("u"), qint64(1700000000), QStringLiteral("pending"),
            QStringLiteral("Leer"), QStringLiteral("10 páginas"), QStringLiteral("#B8E0D2"), QStringLiteral("daily"),
            QStringLiteral("spiritual"), qint64(0)};
}

// Wraps a single row of values under the given column keys. Keys and values must stay the same
// length and order.
ResultSet one(QStringList keys, std::vector<SqlValue> values) { return ResultSet::fromRows(std::move(keys), {std::move(values)}); }

class RowMapping : public ::testing::Test {
protected:
    // The tests here never run a query. Mapping uses only the table descriptors, so the database
    // file is never needed.
    AppDatabase db{QStringLiteral("/nonexistent/never-opened.sqlite")};
};

TEST_F(RowMapping, AFullRowFillsEveryFieldInColumnOrder)
{
    const ResultSet r = one(kHabitKeys, fullHabit());
    const Habit h = db.habits().map(r.row(0));
    EXPECT_EQ(h.id(), QStringLiteral("h1"));
    EXPECT_EQ(h.userId(), QStringLiteral("u"));
    EXPECT_EQ(h.updatedAt(), QDateTime::fromSecsSinceEpoch(1700000000));
    // Integer seconds are turned into a QDateTime in local time, not UTC.
    EXPECT_EQ(h.updatedAt().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(h.syncStatus(), QStringLiteral("pending"));
    EXPECT_EQ(h.title(), QStringLiteral("Leer"));
    EXPECT_EQ(h.description(), QStringLiteral("10 páginas"));
    EXPECT_EQ(h.color(), QStringLiteral("#B8E0D2"));
    EXPECT_EQ(h.frequency(), QStringLiteral("daily"));
    EXPECT_EQ(h.habitType(), QStringLiteral("spiritual"));
    // The stored 0 in is_archived maps to false.
    EXPECT_FALSE(h.isArchived());
}

TEST_F(RowMapping, NullsInNullableColumnsLeaveFieldsAbsent)
{
    auto values = fullHabit();
    // std::monostate stands for SQL NULL. Description and color are nullable, so mapping leaves
    // them absent instead of failing.
    values[5] = std::monostate{};
    values[6] = std::monostate{};
    const Habit h = db.habits().map(one(kHabitKeys, values).row(0));
    EXPECT_EQ(h.description(), std::nullopt);
    EXPECT_EQ(h.color(), std::nullopt);
}

// A failure case: its label, an edit that breaks the keys or values, and the qualified column name
// the error message must contain.
struct Broken {
    const char* what;
    std::function<void(QStringList&, std::vector<SqlValue>&)> spoil;
    const char* column;
};

TEST_F(RowMapping, ANullOrMissingRequiredValueFailsTheRead)
{
    const std::vector<Broken> cases = {
        {"title NULL", [](QStringList&, std::vector<SqlValue>& v) { v[4] = std::monostate{}; }, "habits.title"},
        {"frequency NULL", [](QStringList&, std::vector<SqlValue>& v) { v[7] = std::monostate{}; }, "habits.frequency"},
        {"no sync_status key",
         [](QStringList& k, std::vector<SqlValue>& v) {
             // The key and its value are removed at the same index, so the remaining columns stay
             // aligned.
             k.removeAt(3);
             v.erase(v.begin() + 3);
         },
         "habits.sync_status"},
    };
    // A NULL in a NOT NULL column and a missing key both raise NullValueError, and the message
    // names table.column.
    for (const Broken& c : cases) {
        QStringList keys = kHabitKeys;
        auto values = fullHabit();
        c.spoil(keys, values);
        try {
            db.habits().map(one(keys, values).row(0));
            // This line runs only if map returned normally. An exception of any other type escapes
            // the loop and fails the test.
            ADD_FAILURE() << c.what << ": a Habit was made";
        } catch (const NullValueError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1StringView(c.column))) << c.what;
        }
    }
}

TEST_F(RowMapping, APrefixSelectsOnlyPrefixedKeys)
{
    QStringList prefixed;
    for (const QString& k : kHabitKeys) {
        prefixed << QStringLiteral("h.") + k;
    }
    // With prefix "h", map looks up "h.<column>".
    EXPECT_EQ(db.habits().map(one(prefixed, fullHabit()).row(0), QStringLiteral("h")).title(), QStringLiteral("Leer"));
    // With the prefix, unprefixed keys are not found and the read fails.
    EXPECT_THROW(db.habits().map(one(kHabitKeys, fullHabit()).row(0), QStringLiteral("h")), NullValueError);
    // Without a prefix, prefixed keys are not found either. The lookup matches key names exactly.
    EXPECT_THROW(db.habits().map(one(prefixed, fullHabit()).row(0)), NullValueError);
}

TEST_F(RowMapping, ValuesAreConvertedByTheDeclaredType)
{
    const QStringList keys = {"id", "user_id", "updated_at", "sync_status", "habit_id", "logged_at", "completed", "day_of_week"};
    auto log = [&](SqlValue loggedAt, SqlValue completed, SqlValue day) {
        return db.habitLogs().map(one(keys, {QStringLiteral("l"), QStringLiteral("u"), qint64(0), QStringLiteral("p"),
                                             QStringLiteral("h"), loggedAt, completed, day})
                                      .row(0));
    };
    // completed is read as a bool from any nonzero integer, so 2 gives true.
    EXPECT_TRUE(log(qint64(0), qint64(2), qint64(1)).completed());
    EXPECT_FALSE(log(qint64(0), qint64(0), qint64(1)).completed());
    // 3.9 in an integer column is truncated to 3, not rounded.
    EXPECT_EQ(log(qint64(0), qint64(1), 3.9).dayOfWeek(), 3);
    // Text holding digits is parsed, so "12" becomes 12 even though no weekday check is applied.
    // Text that is not a number throws ConversionError.
    EXPECT_EQ(log(qint64(0), qint64(1), QStringLiteral("12")).dayOfWeek(), 12);
    EXPECT_THROW(log(qint64(0), qint64(1), QStringLiteral("doce")), ConversionError);
    // 9000000000000 in logged_at is converted as seconds, is too large to become a date-time here,
    // and is rejected.
    EXPECT_THROW(log(qint64(9'000'000'000'000LL), qint64(1), qint64(0)), ConversionError);

    const QDateTime epoch = log(qint64(0), qint64(1), qint64(0)).loggedAt();
    EXPECT_EQ(epoch.toMSecsSinceEpoch(), 0);
    EXPECT_EQ(epoch.timeSpec(), Qt::LocalTime);
    // The expected 01:00 depends on the local zone the tests run in, as the trailing note says.
    EXPECT_EQ(epoch.time(), QTime(1, 0));  // midnight UTC is 01:00 in Madrid in winter

    const QStringList queueKeys = {"id", "entity", "entity_id", "operation", "payload", "attempts", "created_at"};
    // sync_queue's id is an integer column, and its NULL payload maps to an absent payload.
    const SyncQueueData q = db.syncQueue().map(one(queueKeys, {qint64(7), QStringLiteral("habits"), QStringLiteral("h"),
                                                                QStringLiteral("insert"), std::monostate{}, qint64(0),
                                                                qint64(1)})
                                                   .row(0));
    EXPECT_EQ(q.id(), 7);
    EXPECT_EQ(q.payload(), std::nullopt);
}

TEST_F(RowMapping, KeysAndAliases)
{
    EXPECT_EQ(db.syncQueue().primaryKey().front()->name(), QStringLiteral("id"));
    // sync_queue's single key column is its autoincrement id.
    EXPECT_TRUE(db.syncQueue().primaryKey().front()->isAutoIncrement());
    EXPECT_EQ(db.userSettings().primaryKey().front()->name(), QStringLiteral("user_id"));
    // user_settings is keyed by user_id and has no id column, so looking one up gives nullptr.
    EXPECT_EQ(db.userSettings().columnNamed(QStringLiteral("id")), nullptr);
    // primaryKey builds a new set on each call, yet two sets compare equal when they name the same
    // columns.
    EXPECT_EQ(db.habits().primaryKey(), db.habits().primaryKey());  // new sets, the same definition

    // The alias keeps the table's entity name and quotes both parts of a column's qualified name.
    const auto excluded = db.dailyPlans().createAlias(QStringLiteral("excluded"));
    EXPECT_EQ(excluded->aliasedName(), QStringLiteral("excluded"));
    EXPECT_EQ(excluded->entityName(), QStringLiteral("daily_plans"));
    EXPECT_EQ(excluded->mood().definition().qualifiedName(), QStringLiteral("\"excluded\".\"mood\""));
    // An alias is never equal to the table it was made from.
    EXPECT_FALSE(*excluded == db.dailyPlans());
    const auto again = db.dailyPlans().createAlias(QStringLiteral("excluded"));
    // Two aliases with the same name from the same table are equal and hash the same.
    EXPECT_TRUE(*excluded == *again);
    EXPECT_EQ(excluded->hashCode(), again->hashCode());
    AppDatabase other{QStringLiteral("/nonexistent/other.sqlite")};
    // An alias with the same name from another AppDatabase is unequal, so table equality also
    // depends on the owning database.
    EXPECT_FALSE(*excluded == *other.dailyPlans().createAlias(QStringLiteral("excluded")));
    // Comparing through the Table base class still tells different tables apart.
    EXPECT_FALSE(static_cast<const Table&>(db.habits()) == db.goals());
    EXPECT_TRUE(db.habits() == db.habits());
}

}  // namespace
}  // namespace plenora::test
