// Live queries that follow their table row by row (watchChangedRows): after any mix of writes
// the list is the one a full read gives, and a write of a few rows reads those rows alone.
#include "notes_table.h"

#include "support/await.h"
#include "support/settle.h"
#include "support/temp_dir.h"

#include <sqlite3.h>

#include <random>

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

using namespace platform::sql;

}  // namespace

// Lets gtest print a Note in failure messages, as id|title|body|pinned with a null body shown as
// -.
void PrintTo(const Note& n, std::ostream* os)
{
    *os << n.id.toStdString() << "|" << n.title.toStdString() << "|" << (n.body ? n.body->toStdString() : "-") << "|"
        << n.pinned;
}

namespace {

// Each test gets a fresh database file in its own temporary directory, a QObject to listen with,
// and a count of the live list's emissions.
class ChangedRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<NotesDatabase>([this] { return dir.file(QStringLiteral("notes.sqlite")); });
        // A second table, so writes to another table can be mixed with writes to notes.
        await(db->customStatement(QStringLiteral("CREATE TABLE other (id INTEGER PRIMARY KEY, v TEXT)")));
    }

    // The visible notes, pinned first, then by body (none first) and title, newest row first
    // among equals.
    SelectQuery<NotesTable> visible() const
    {
        const NotesTable& t = db->notes();
        auto q = db->select(t);
        // Rows titled hidden are filtered out, so setting that title removes a row from the list.
        q.where(t.title().notEquals(QStringLiteral("hidden")))
            .orderBy({t.pinned().desc(), t.body().asc(), t.title().asc(), t.rowIdDesc()});
        return q;
    }

    std::shared_ptr<LiveQuery<Note>> watchVisible()
    {
        // Waits for the first emission, so rows() holds the starting list before any write is
        // made.
        auto q = visible().watchChangedRows();
        q->listen(&context, [this](const std::vector<Note>&) { ++emissions; });
        EXPECT_TRUE(waitUntil([this] { return emissions > 0; }));
        return q;
    }

    // Another program's connection to the same file.
    void writeFromOutside(const QString& sql)
    {
        // A separate SQLite connection, so the database's own change tracking sees nothing of this
        // write.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file(QStringLiteral("notes.sqlite")).toUtf8().constData(), &other), SQLITE_OK);
        // Waits up to five seconds on a lock held by the test's connection instead of failing at
        // once as busy.
        sqlite3_busy_timeout(other, 5000);
        EXPECT_EQ(sqlite3_exec(other, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(other);
        sqlite3_close(other);
    }

    TempDir dir;
    std::unique_ptr<NotesDatabase> db;
    QObject context;
    int emissions = 0;
};

TEST_F(ChangedRowsTest, AfterEveryMixOfWritesTheListIsTheOneAFullReadGives)
{
    // Titles differ in case, in non-ASCII characters and in being empty, so ordering by title is
    // tested beyond ASCII; hidden moves rows out.
    const QString titles[] = {QStringLiteral("a"), QStringLiteral("B"),      QStringLiteral("b"),
                              QStringLiteral("é"), QStringLiteral("\u20AC"), QStringLiteral("\U0001F600"),
                              QStringLiteral(""),  QStringLiteral("\uFFFD"), QStringLiteral("hidden")};
    // A null body and an empty body are different values and sort apart, with null first.
    const std::optional<QString> bodies[] = {std::nullopt, QStringLiteral(""), QStringLiteral("x"), QStringLiteral("Y"),
                                             QStringLiteral("ñ")};
    const NotesTable& t = db->notes();
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        // Each seed starts from an empty table; the third argument names the table changed, so
        // live queries on it are told.
        await(db->customStatement(QStringLiteral("DELETE FROM notes WHERE 1"), {}, {QStringLiteral("notes")}));
        std::mt19937 random(seed);
        // Gives a number from 0 to n - 1 drawn from the seeded generator, so each seed replays the
        // same writes.
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        // Ids come from only 40 values, so updates, removals and upserts often hit existing rows.
        const auto id = [&pick] { return QString::number(pick(40)); };
        const auto title = [&] { return titles[pick(std::size(titles))]; };
        const auto body = [&] { return bodies[pick(std::size(bodies))]; };
        for (int i = 0; i < 20; ++i) {
            // Awaited, so the starting rows are all written before the watch begins.
            await(db->upsert(t, NotesCompanion{.id = id(), .title = title(), .body = body(), .pinned = pick(2) == 1}));
        }
        auto q = watchVisible();
        for (int step = 0; step < 120; ++step) {
            // One to three writes issued at once: the later ones land while the list is read.
            const int writes = 1 + pick(3);
            for (int w = 0; w < writes; ++w) {
                // Twelve outcomes: cases 0 to 10, and 11 falls to the default write from outside.
                switch (pick(12)) {
                case 0:
                case 1:
                    // Ids of the form n<step>-<write> are unique, so these inserts never conflict.
                    db->insert(t, NotesCompanion{.id = QStringLiteral("n%1-%2").arg(step).arg(w),
                                                 .title = title(),
                                                 .body = body(),
                                                 .pinned = pick(2) == 1});
                    break;
                case 2:
                case 3:
                    db->update(t, NotesCompanion{.title = title()}, t.id().equals(id()));
                    break;
                case 4:
                    db->update(t, NotesCompanion{.body = body(), .pinned = pick(2) == 1}, t.id().equals(id()));
                    break;
                case 5:
                    db->upsert(t, NotesCompanion{.id = id(), .title = title(), .body = body()});
                    break;
                case 6:
                    db->remove(t, t.id().equals(id()));
                    break;
                case 7:
                    // Many rows at once, some of them leaving the list.
                    db->update(t, NotesCompanion{.pinned = pick(2) == 1}, t.body().isNull());
                    break;
                case 8:
                    // Another table alone, then with this one.
                    db->writeTogether({{QStringLiteral("INSERT INTO other (v) VALUES ('o')"), {}}},
                                      {QStringLiteral("other")});
                    db->writeTogether(
                        {{QStringLiteral("INSERT INTO other (v) VALUES ('p')"), {}},
                         *Database::updateStatement(t, NotesCompanion{.title = title()}, t.id().equals(id()))},
                        {QStringLiteral("other"), QStringLiteral("notes")});
                    break;
                case 9:
                    // A conflict resolved by replacing the row: the old row goes untold.
                    db->customStatement(
                        QStringLiteral("INSERT OR REPLACE INTO notes (id, title, pinned) VALUES (?, ?, 0)"),
                        {id(), title()}, {QStringLiteral("notes")});
                    break;
                case 10:
                    if (pick(4) == 0) {
                        // Every row at once, which SQLite does not tell of row by row.
                        db->customStatement(QStringLiteral("DELETE FROM notes"), {}, {QStringLiteral("notes")});
                    } else {
                        // More rows than are read one by one.
                        std::vector<SqlStatement> many;
                        for (int m = 0; m < 300; ++m) {
                            many.push_back(Database::insertStatement(
                                t, NotesCompanion{.id = QStringLiteral("m%1-%2").arg(step).arg(m), .title = title()}));
                        }
                        db->writeTogether(std::move(many), {QStringLiteral("notes")});
                        // Text comparison against m takes every id at or after m, so rows with ids
                        // such as n3-0 and o3-0 go as well, while the numeric ids 0 to 39 sort
                        // before m and stay.
                        db->remove(t, t.id().isBiggerOrEqual(QStringLiteral("m")));
                    }
                    break;
                default:
                    // Another connection writes; this one's next write wakes the list.
                    writeFromOutside(QStringLiteral("UPDATE notes SET title = 'z' WHERE id = '%1'").arg(id()));
                    db->insert(t, NotesCompanion{.id = QStringLiteral("o%1-%2").arg(step).arg(w), .title = title()});
                    break;
                }
            }
            settle(*db);
            const std::vector<Note> read = await(visible().get());
            // The live list after settling must equal a fresh full read of the same query; ASSERT
            // stops the test at the first step where they differ.
            ASSERT_EQ(q->rows(), read) << "after step " << step;
        }
    }
}

TEST_F(ChangedRowsTest, AWriteOfAFewRowsReadsThoseAloneAndWhatCannotBeToldIsReadWhole)
{
    const NotesTable& t = db->notes();
    std::vector<SqlStatement> rows;
    for (int i = 0; i < 50; ++i) {
        // Ids r00 to r49 are zero-padded, so their text order matches their numbers.
        rows.push_back(
            Database::insertStatement(t, NotesCompanion{.id = QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0')),
                                                        .title = QStringLiteral("t")}));
    }
    await(db->writeTogether(std::move(rows), {QStringLiteral("notes")}));
    auto q = watchVisible();
    struct Case {
        const char* name;
        std::function<void()> write;
        // The number of rows the write should make the live query map.
        int rowsRead;  // -1: every row
    };
    // A changed or new row that stays visible costs one row read; a row leaving the list or
    // deleted costs none, as does a write naming notes that changed no note. A delete of every
    // row, a replacement on conflict, an outside write and a schema change each make the whole
    // list be read again, and a plain update after them costs one row.
    const std::vector<Case> cases = {
        {"a title changed in place",
         [&] { await(db->update(t, NotesCompanion{.body = QStringLiteral("b")}, t.id().equals("r10"))); }, 1},
        {"a row that moves to the top",
         [&] { await(db->update(t, NotesCompanion{.pinned = true}, t.id().equals("r20"))); }, 1},
        {"a new row",
         [&] { await(db->insert(t, NotesCompanion{.id = QStringLiteral("new"), .title = QStringLiteral("a")})); }, 1},
        {"a row that leaves the list",
         [&] { await(db->update(t, NotesCompanion{.title = QStringLiteral("hidden")}, t.id().equals("r30"))); }, 0},
        {"a deleted row", [&] { await(db->remove(t, t.id().equals("r31"))); }, 0},
        {"another table with it",
         [&] {
             await(db->writeTogether({{QStringLiteral("INSERT INTO other (v) VALUES ('o')"), {}}},
                                     {QStringLiteral("other"), QStringLiteral("notes")}));
         },
         0},
        {"every row deleted",
         [&] { await(db->customStatement(QStringLiteral("DELETE FROM notes"), {}, {QStringLiteral("notes")})); }, -1},
        {"rows put back",
         [&] {
             std::vector<SqlStatement> again;
             for (int i = 0; i < 50; ++i) {
                 again.push_back(Database::insertStatement(
                     t, NotesCompanion{.id = QStringLiteral("s%1").arg(i), .title = QStringLiteral("t")}));
             }
             await(db->writeTogether(std::move(again), {QStringLiteral("notes")}));
         },
         50},
        {"a row replaced on conflict",
         [&] {
             await(db->customStatement(QStringLiteral("INSERT OR REPLACE INTO notes (id, title) VALUES ('s1', 'c')"),
                                       {}, {QStringLiteral("notes")}));
         },
         -1},
        {"a write from another connection",
         [&] {
             writeFromOutside(QStringLiteral("INSERT INTO notes (id, title) VALUES ('outside', 'o')"));
             await(db->update(t, NotesCompanion{.body = QStringLiteral("b")}, t.id().equals("s2")));
         },
         -1},
        {"a change of the schema",
         [&] {
             await(db->customStatement(QStringLiteral("CREATE INDEX notes_title ON notes (title)")));
             await(db->update(t, NotesCompanion{.body = QStringLiteral("c")}, t.id().equals("s3")));
         },
         -1},
        {"then one row again",
         [&] { await(db->update(t, NotesCompanion{.body = QStringLiteral("d")}, t.id().equals("s4"))); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // mapped counts rows turned into Note values, so its growth over one case is the rows read
        // for that write.
        const int before = t.mapped;
        c.write();
        settle(*db);
        const int read = t.mapped - before;
        const std::vector<Note> full = await(visible().get());
        EXPECT_EQ(q->rows(), full);
        // For a whole read the expected count is the list's size after the write, for example 0
        // after every row is deleted.
        EXPECT_EQ(read, c.rowsRead < 0 ? int(full.size()) : c.rowsRead);
    }
}

TEST(RowPatchOrder, ComparesValuesAsSqliteOrdersThem)
{
    // Values of every kind, mixed, in the order SQLite's ORDER BY gives them (binary texts).
    const std::vector<SqlValue> values = {
        std::monostate{},
        -1e300,
        qint64(-9223372036854775807LL - 1),
        qint64(-3),
        -2.5,
        qint64(0),
        0.5,
        qint64(1),
        1.0000001,
        qint64(9007199254740993LL),
        9007199254740994.0,
        qint64(9223372036854775807LL),
        1e19,
        QString(),
        QStringLiteral("B"),
        QStringLiteral("a"),
        QStringLiteral("ab"),
        QStringLiteral("z"),
        QStringLiteral("é"),
        QStringLiteral("€"),
        QStringLiteral("�"),
        QStringLiteral("😀"),
    };
    // SQLite's own order of the same values.
    std::unique_ptr<Connection> c = Connection::openInMemory();
    // Column x has no declared type, so each value keeps the kind it was written with; column i
    // keeps each value's place in the list.
    c->execute(QStringLiteral("CREATE TABLE v (i INTEGER, x)"));
    for (size_t i = 0; i < values.size(); ++i) {
        c->write({QStringLiteral("INSERT INTO v VALUES (?, ?)"), {SqlValue(qint64(i)), values[i]}});
    }
    // The values are all distinct, so i only settles ties that should not occur.
    const ResultSet sorted = c->select({QStringLiteral("SELECT i FROM v ORDER BY x, i"), {}});
    ASSERT_EQ(sorted.rowCount(), int(values.size()));
    for (int r = 0; r < sorted.rowCount(); ++r) {
        // Row r holding index r means SQLite's order is the list's order.
        EXPECT_EQ(std::get<qint64>(sorted.at(r, 0)), r) << "SQLite puts value " << r << " elsewhere";
    }
    for (size_t i = 0; i < values.size(); ++i) {
        for (size_t j = 0; j < values.size(); ++j) {
            // Each pair's expected sign comes from the two positions, so compareValues must agree
            // with SQLite for every ordered pair, including a value with itself.
            const int expected = i < j ? -1 : (i > j ? 1 : 0);
            EXPECT_EQ(RowPatch::compareValues(values[i], values[j]), expected) << i << " against " << j;
        }
    }
}

}  // namespace
}  // namespace plenora::test
