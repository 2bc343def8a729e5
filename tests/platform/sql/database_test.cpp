// The statement builders and live queries of the persistence layer, on a real file.
#include "notes_table.h"

#include "platform/sql/row_reading.h"
#include "platform/sql/sqlite_error.h"
#include "platform/system/memory_release.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/settle.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <atomic>
#include <thread>
#include <QSemaphore>

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

using namespace platform::sql;

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test before a database is built when the temporary directory could not be
        // made, since every path below lies inside it.
        ASSERT_TRUE(dir.isValid());
        // The database gets its file through this resolver rather than a fixed path, and the
        // resolver reads the fixture's directory each time it is called.
        db = std::make_unique<NotesDatabase>([this] { return dir.file(QStringLiteral("notes.sqlite")); });
    }

    // A raw look at the stored row (bypassing the mapper).
    ResultSet stored(const QString& id)
    {
        // Columns come back in the order selected, so for row 0, at(0, 0) is title, at(0, 1) is
        // body and at(0, 2) is pinned; the tests index them that way.
        return await(db->customSelect(QStringLiteral("SELECT title, body, pinned FROM notes WHERE id = ?"), {id}));
    }

    // Only id and title are set, so body and pinned stay absent and any write leaves them to the
    // table's defaults.
    static NotesCompanion note(const QString& id, const QString& title) { return NotesCompanion{.id = id, .title = title}; }

    TempDir dir;
    std::unique_ptr<NotesDatabase> db;
};

TEST_F(DatabaseTest, InsertWritesPresentSlotsAndLeavesTheRestToDefaults)
{
    // Note "a" leaves body absent, while note "b" assigns std::nullopt, which makes body present
    // with a null value; both must read back as NULL.
    await(db->insert(db->notes(), NotesCompanion{.id = QStringLiteral("a"), .title = QStringLiteral("absent body")}));
    await(db->insert(db->notes(), NotesCompanion{.id = QStringLiteral("b"),
                                                 .title = QStringLiteral("null body"),
                                                 .body = std::nullopt,
                                                 .pinned = true}));
    const ResultSet a = stored(QStringLiteral("a"));
    // Column 1 is body; column 2 is pinned, which falls back to its default of 0 for "a" and holds
    // the explicit true (1) for "b".
    EXPECT_TRUE(isNull(a.at(0, 1)));
    EXPECT_EQ(std::get<qint64>(a.at(0, 2)), 0);
    const ResultSet b = stored(QStringLiteral("b"));
    EXPECT_TRUE(isNull(b.at(0, 1)));
    EXPECT_EQ(std::get<qint64>(b.at(0, 2)), 1);
}

TEST_F(DatabaseTest, UpdateClearsOnlyWithAPresentNullAndReportsChangedRows)
{
    await(db->insert(db->notes(), NotesCompanion{.id = QStringLiteral("a"), .title = QStringLiteral("t"), .body = QStringLiteral("keep")}));
    await(db->insert(db->notes(), NotesCompanion{.id = QStringLiteral("b"), .title = QStringLiteral("t"), .body = QStringLiteral("clear")}));

    // Only title is present in the change set, so body must keep "keep" and exactly one row may be
    // reported.
    const qint64 renamed =
        await(db->update(db->notes(), NotesCompanion{.title = QStringLiteral("renamed")}, db->notes().id().equals("a")));
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(std::get<QString>(stored(QStringLiteral("a")).at(0, 1)), QStringLiteral("keep"));

    // A present std::nullopt is the only way to clear a column: it binds NULL, whereas an absent
    // body is left alone.
    const qint64 cleared = await(db->update(db->notes(), NotesCompanion{.body = std::nullopt}, db->notes().id().equals("b")));
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(isNull(stored(QStringLiteral("b")).at(0, 1)));

    // An empty Expr() puts no condition on the update, so both rows change and the count is 2; an
    // id that matches nothing gives 0.
    EXPECT_EQ(await(db->update(db->notes(), NotesCompanion{.pinned = true}, Expr())), 2);
    EXPECT_EQ(await(db->update(db->notes(), NotesCompanion{.pinned = true}, db->notes().id().equals("zzz"))), 0);
}

TEST_F(DatabaseTest, UpsertOverwritesPresentColumnsAndKeepsAbsentOnes)
{
    await(db->insert(db->notes(), NotesCompanion{.id = QStringLiteral("a"), .title = QStringLiteral("old"),
                                                 .body = QStringLiteral("body"), .pinned = true}));
    await(db->upsert(db->notes(), NotesCompanion{.id = QStringLiteral("a"), .title = QStringLiteral("new")}));
    // The key "b" is new, so the upsert inserts it and the absent columns take their defaults
    // (null body, pinned false).
    await(db->upsert(db->notes(), NotesCompanion{.id = QStringLiteral("b"), .title = QStringLiteral("fresh")}));

    const auto rows = await(db->select(db->notes()).orderBy({db->notes().id().asc()}).get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Note{"a", "new", QStringLiteral("body"), true}));
    EXPECT_EQ(rows[1], (Note{"b", "fresh", std::nullopt, false}));
}

TEST_F(DatabaseTest, ValuesNeverBecomeSqlText)
{
    // The value holds quotes, a statement separator and a comment marker, so any text splicing
    // would break the SQL or change it.
    const QString hostile = QStringLiteral("x'); DROP TABLE notes; --\"");
    await(db->insert(db->notes(), note(hostile, hostile)));
    auto query = db->select(db->notes());
    query.where(db->notes().title().equals(hostile) && db->notes().pinned().equals(false))
        .orderBy({db->notes().title().desc()})
        .limit(5);
    const SqlStatement s = query.statement();
    // The expected SQL has one placeholder for each compared value and one for the limit, and no
    // character of the value itself.
    EXPECT_EQ(s.sql, QStringLiteral("SELECT \"notes\".\"id\", \"notes\".\"title\", \"notes\".\"body\", "
                                    "\"notes\".\"pinned\" FROM \"notes\" WHERE ((\"notes\".\"title\" = ?) AND "
                                    "(\"notes\".\"pinned\" = ?)) ORDER BY \"notes\".\"title\" DESC LIMIT ?"));
    // Three arguments, in placeholder order: the title, pinned false bound as the integer 0, then
    // the limit 5.
    ASSERT_EQ(s.args.size(), 3u);
    EXPECT_EQ(std::get<QString>(s.args[0]), hostile);
    EXPECT_EQ(std::get<qint64>(s.args[1]), 0);
    // The row must still be found with the exact value, which shows that the bound text
    // round-trips unchanged.
    const auto rows = await(query.get());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, hostile);
}

TEST_F(DatabaseTest, FiltersCountAndSingleRowReads)
{
    for (const char* id : {"a", "b", "c"}) {
        await(db->insert(db->notes(), note(QString::fromLatin1(id), QStringLiteral("t"))));
    }
    const NotesTable& t = db->notes();
    // "x" matches no row, so only "a" and "c" count; an empty list matches nothing and gives 0.
    EXPECT_EQ(await(db->select(t).where(t.id().isIn({"a", "c", "x"})).count()), 2);
    EXPECT_EQ(await(db->select(t).where(t.id().isIn({})).count()), 0);
    auto scan = db->select(t);
    // unindexed() puts SQLite's unary plus in front of the column, which keeps the planner from
    // using an index for it while matching the same rows.
    scan.where(t.id().unindexed().isIn({"a", "c"}));
    // One placeholder per listed value: two ids give "(?, ?)".
    EXPECT_TRUE(scan.statement().sql.contains(QStringLiteral("WHERE +\"notes\".\"id\" IN (?, ?)")))
        << scan.statement().sql.toStdString();
    EXPECT_EQ(await(scan.count()), 2);
    // Rows "b" and "c" pass the first test; "a" fails both because its body was never set and so
    // is NULL, giving 2.
    EXPECT_EQ(await(db->select(t).where(!t.id().equals("a") || t.body().isNotNull()).count()), 2);
    // No match gives std::nullopt and one match gives the row, while three matches must throw
    // rather than pick one.
    EXPECT_EQ(await(db->select(t).where(t.id().equals("zz")).getSingleOrNull()), std::nullopt);
    EXPECT_EQ(await(db->select(t).where(t.id().equals("b")).getSingleOrNull())->id, QStringLiteral("b"));
    EXPECT_THROW(await(db->select(t).getSingleOrNull()), Failure);
    // "a" and "b" sort below "c" as text, so two rows go and one is left.
    EXPECT_EQ(await(db->remove(t, t.id().isSmallerThan("c"))), 2);
    EXPECT_EQ(await(db->select(t).count()), 1);
}

TEST_F(DatabaseTest, ARefusedWriteNamesEveryFailingColumnAndWritesNothing)
{
    try {
        // Neither of the required columns, id and title, is present, so the write is refused
        // before it reaches the engine.
        await(db->insert(db->notes(), NotesCompanion{.body = QStringLiteral("b")}));
        FAIL() << "the insert was not refused";
    } catch (const IntegrityError& e) {
        // The message renders the change set through its text form and then lists every missing
        // required column in column order, not only the first.
        EXPECT_EQ(e.message(), QStringLiteral("Sorry, NotesCompanion(id: Value.absent(), title: Value.absent(), body: "
                                              "Value(b), pinned: Value.absent()) cannot be used for that because: \n"
                                              "• id: This value was required, but isn't present\n"
                                              "• title: This value was required, but isn't present\n"));
    }
    // No partial row may be left behind by the refused insert.
    EXPECT_EQ(await(db->select(db->notes()).count()), 0);
}

TEST_F(DatabaseTest, EngineErrorsReachTheCaller)
{
    await(db->insert(db->notes(), note(QStringLiteral("a"), QStringLiteral("t"))));
    try {
        // The second insert reuses the key "a", so the engine's constraint check refuses it.
        await(db->insert(db->notes(), note(QStringLiteral("a"), QStringLiteral("again"))));
        FAIL() << "a duplicate key was accepted";
    } catch (const SqliteError& e) {
        // primaryCode() is compared as a plain integer here, with 19 being SQLite's constraint
        // class.
        EXPECT_EQ(e.primaryCode(), 19);  // SQLITE_CONSTRAINT
    }
    // The test expects the engine itself to refuse storing 2 in the Boolean pinned column, and
    // that refusal must reach the caller as a SqliteError.
    EXPECT_THROW(await(db->customStatement(QStringLiteral("UPDATE notes SET pinned = 2"))), SqliteError);
}

// A read that finds the file damaged: the trouble is kept and announced once, with the file's
// path, and nothing more is written to the file. A statement's own fault is no such trouble.
TEST_F(DatabaseTest, DamageFoundByAReadIsAnnouncedOnceAndStopsEveryWrite)
{
    int announced = 0;
    QObject::connect(db.get(), &Database::troubleFound, [&announced] { ++announced; });
    // 200 rows with 300-character bodies spread the table over many pages, so damaging its root
    // page leaves the file otherwise intact.
    for (int i = 0; i < 200; ++i) {
        await(db->insert(db->notes(), NotesCompanion{.id = QString::number(i), .title = QStringLiteral("t"),
                                                     .body = QString(300, QLatin1Char('x'))}));
    }
    EXPECT_THROW(await(db->customStatement(QStringLiteral("UPDATE notes SET pinned = 2"))), SqliteError);
    EXPECT_THROW(await(db->customSelect(QStringLiteral("SELECT nothing FROM notes"))), SqliteError);
    // rootpage is the 1-based page number of the table's root b-tree page, which is read before
    // closing so that the file can be edited afterward.
    const qint64 root = std::get<qint64>(
        await(db->customSelect(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'notes'"))).at(0, 0));
    await(db->close());
    // Lets any queued troubleFound signal be delivered before the count is checked, so a late
    // emission would still be caught.
    QApplication::processEvents();
    EXPECT_EQ(announced, 0);
    // The database is destroyed before the file is edited, so no open connection holds pages of it
    // in memory.
    db.reset();

    const QString path = dir.file(QStringLiteral("notes.sqlite"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Page n begins at (n - 1) * 4096 bytes, 4096 being SQLite's default page size; a root
        // page of 2 would start at byte 4096.
        ASSERT_TRUE(f.seek((root - 1) * 4096));
        f.write(QByteArray(4096, '\xA5'));
    }
    // A snapshot of the damaged file, compared at the end to show that nothing at all was written
    // after the damage was found.
    const QByteArray before = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    db = std::make_unique<NotesDatabase>([this] { return dir.file(QStringLiteral("notes.sqlite")); });
    QObject::connect(db.get(), &Database::troubleFound, [&announced] { ++announced; });
    for (int i = 0; i < 2; ++i) {
        try {
            await(db->select(db->notes()).get());
            FAIL() << "the damaged table was read";
        } catch (const SqliteError& e) {
            EXPECT_EQ(e.primaryCode(), SQLITE_CORRUPT) << e.message().toStdString();
        }
    }
    // The signal may arrive asynchronously, so the test waits for the first one and then drains
    // events once more before counting.
    ASSERT_TRUE(waitUntil([&] { return announced > 0; }));
    QApplication::processEvents();
    EXPECT_EQ(announced, 1);
    ASSERT_TRUE(db->trouble().has_value());
    EXPECT_EQ(db->trouble()->primaryCode(), SQLITE_CORRUPT);
    // The recorded path is the absolute form of the file the resolver returned.
    EXPECT_EQ(db->trouble()->path, QFileInfo(path).absoluteFilePath());
    try {
        // Once trouble is kept, a write must fail with the kept corruption code instead of
        // touching the file.
        await(db->insert(db->notes(), note(QStringLiteral("new"), QStringLiteral("t"))));
        FAIL() << "a write went to the damaged file";
    } catch (const SqliteError& e) {
        EXPECT_EQ(e.primaryCode(), SQLITE_CORRUPT);
    }
    db.reset();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// Another program holding the file's write lock: a write waits for it up to the busy time-out,
// and past that the failure reaches the caller instead of vanishing.
TEST_F(DatabaseTest, AWriteWaitsForAnotherProgramsLockWithinTheTimeoutAndFailsToTheCallerPastIt)
{
    // 1500 ms lies between the 300 ms hold and the 3000 ms hold used below, so the first must be
    // waited out and the second must not.
    db->setBusyTimeout(1500);
    await(db->insert(db->notes(), note(QStringLiteral("first"), QStringLiteral("t"))));
    sqlite3* other = nullptr;
    // A second, independent connection to the same file stands in for the other program.
    ASSERT_EQ(sqlite3_open(dir.file(QStringLiteral("notes.sqlite")).toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock synchronously on this thread before the helper thread
    // starts, so the lock is surely held when the next write is issued; the thread commits after
    // ms milliseconds.
    const auto holdLock = [other](int ms) {
        EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        return std::thread([other, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
    };

    std::thread brief = holdLock(300);
    await(db->insert(db->notes(), note(QStringLiteral("waited"), QStringLiteral("t"))));
    // A batch written through writeTogether must wait out the lock in the same way as a single
    // insert.
    await(db->writeTogether({NotesDatabase::insertStatement(db->notes(), note(QStringLiteral("together"), QStringLiteral("t")))},
                            {QStringLiteral("notes")}));
    brief.join();
    EXPECT_EQ(stored(QStringLiteral("waited")).rowCount(), 1);

    std::thread longer = holdLock(3000);
    try {
        await(db->insert(db->notes(), note(QStringLiteral("lost"), QStringLiteral("t"))));
        // ADD_FAILURE is used instead of FAIL because FAIL returns at once, and destroying the
        // still-joinable longer thread would call std::terminate.
        ADD_FAILURE() << "a write past the time-out reported success";
    } catch (const SqliteError& e) {
        EXPECT_EQ(e.primaryCode(), SQLITE_BUSY);
    }
    longer.join();
    sqlite3_close(other);
    // The write that timed out left no row, even after the other connection released its lock.
    EXPECT_EQ(stored(QStringLiteral("lost")).rowCount(), 0);
}

TEST_F(DatabaseTest, AReadInFlightWhenTheDatabaseGoesAwayFailsInsteadOfMappingWithAGoneTable)
{
    await(db->insert(db->notes(), note(QStringLiteral("a"), QStringLiteral("t"))));
    // Holds the worker so that the read is surely still queued when the caller awaits it.
    QSemaphore gate;
    // The worker blocks here until the gate is released, so the select issued next is queued
    // behind this job and cannot have run yet.
    db->onWorker([&gate](Connection&) {
        gate.acquire();
        // onWorker returns a future of the callback's result, so the callback needs some value; 0
        // is simply returned and never read.
        return 0;
    });
    auto pending = db->select(db->notes()).get();
    gate.release();
    // The database is destroyed while the read is still queued, so the read must not map rows with
    // the table that went with it.
    db.reset();
    EXPECT_THROW(await(std::move(pending)), Failure);
}

// Every kind of read awaited while its database goes away resumes, once the reads queued before
// the close have run: a list's read with the closed error (its table went with the database),
// a count and a raw select with what they read. A read issued after the close fails with the
// closed error.
TEST_F(DatabaseTest, ReadsAwaitedWhileTheDatabaseGoesAwayResumeWithTheirResultOrTheClosedError)
{
    await(db->insert(db->notes(), note(QStringLiteral("a"), QStringLiteral("t"))));
    const QString closed = QStringLiteral("La base de datos está cerrada");
    QSemaphore gate;
    // The worker is held as in the previous test, so that all four reads below are queued before
    // the close.
    db->onWorker([&gate](Connection&) {
        gate.acquire();
        return 0;
    });
    const NotesTable& t = db->notes();
    auto list = db->select(t).get();
    auto single = db->select(t).where(t.id().equals("a")).getSingleOrNull();
    auto count = db->select(t).count();
    auto raw = db->customSelect(QStringLiteral("SELECT title FROM notes"));
    gate.release();
    db.reset();
    // Turns a task into its failure message, or into "(no failure)" when it succeeds, so that a
    // mismatch shows what actually happened.
    const auto failure = [](auto task) {
        try {
            (void)await(std::move(task));
        } catch (const Failure& f) {
            return f.message();
        }
        return QStringLiteral("(no failure)");
    };
    // Both reads that map rows into Note depend on the table, so they end with the closed error
    // text.
    EXPECT_EQ(failure(std::move(list)), closed);
    EXPECT_EQ(failure(std::move(single)), closed);
    // The count and the raw select need no table object; they ran before the close and keep their
    // results, 1 row with title "t".
    EXPECT_EQ(await(std::move(count)), 1);
    const ResultSet rows = await(std::move(raw));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(std::get<QString>(rows.at(0, 0)), QStringLiteral("t"));

    db = std::make_unique<NotesDatabase>([this] { return dir.file(QStringLiteral("notes.sqlite")); });
    // After an explicit close, every kind of read fails with the same closed error text, even with
    // the database object still alive.
    await(db->close());
    EXPECT_EQ(failure(db->select(db->notes()).get()), closed);
    EXPECT_EQ(failure(db->select(db->notes()).count()), closed);
    EXPECT_EQ(failure(db->customSelect(QStringLiteral("SELECT 1"))), closed);
}

// Reads and writes issued one after the other without waiting run and complete in that order,
// each read seeing exactly the writes issued before it, and every one resumes its caller on the
// caller's thread.
TEST_F(DatabaseTest, ReadsAndWritesIssuedInOrderCompleteInOrderAndSeeTheWritesBeforeThem)
{
    const NotesTable& t = db->notes();
    QStringList done;
    std::vector<Qt::HANDLE> threads;
    // Records each finished step and the thread it resumed on; the order of done is the order in
    // which the steps finished.
    const auto noted = [&done, &threads](QString what) {
        done.push_back(std::move(what));
        threads.push_back(QThread::currentThreadId());
    };
    struct Steps {
        // Each helper notes its result only after its co_await, so a note is added when the
        // awaited read or write has finished.
        static QCoro::Task<void> count(QCoro::Task<qint64> read, std::function<void(QString)> note)
        {
            note(QStringLiteral("count %1").arg(co_await std::move(read)));
        }
        static QCoro::Task<void> list(QCoro::Task<std::vector<Note>> read, std::function<void(QString)> note)
        {
            QStringList titles;
            for (const Note& n : co_await std::move(read)) {
                titles << n.id + QLatin1Char('=') + n.title;
            }
            note(QStringLiteral("list ") + titles.join(QLatin1Char(',')));
        }
        static QCoro::Task<void> raw(QCoro::Task<ResultSet> read, std::function<void(QString)> note)
        {
            const ResultSet rows = co_await std::move(read);
            note(QStringLiteral("raw %1").arg(rows.rowCount()));
        }
        static QCoro::Task<void> write(QCoro::Task<qint64> w, QString name, std::function<void(QString)> note)
        {
            co_await std::move(w);
            note(name);
        }
    };
    std::vector<QCoro::Task<void>> steps;
    // Each database call is made while its argument is evaluated, so the statements are issued in
    // the order of these lines, before any step is awaited.
    steps.push_back(Steps::count(db->select(t).count(), noted));
    steps.push_back(Steps::write(db->insert(t, note(QStringLiteral("a"), QStringLiteral("uno"))), "insert a", noted));
    steps.push_back(Steps::list(db->select(t).get(), noted));
    steps.push_back(Steps::write(db->insert(t, note(QStringLiteral("b"), QStringLiteral("dos"))), "insert b", noted));
    steps.push_back(Steps::count(db->select(t).count(), noted));
    steps.push_back(Steps::write(db->update(t, NotesCompanion{.title = QStringLiteral("otro")}, t.id().equals("a")),
                                 "update a", noted));
    steps.push_back(Steps::list(db->select(t).orderBy({t.id().asc()}).get(), noted));
    // Only "a" has been renamed "otro" by this point, so the raw read finds one row.
    steps.push_back(Steps::raw(db->customSelect(QStringLiteral("SELECT * FROM notes WHERE title = 'otro'")), noted));
    steps.push_back(Steps::write(db->remove(t, t.id().equals("b")), "remove b", noted));
    steps.push_back(Steps::count(db->select(t).count(), noted));
    for (auto& step : steps) {
        await(std::move(step));
    }
    // The expected order follows the issued order, and each count or list reflects exactly the
    // writes above it: 0, then "a" alone, then 2, and so on.
    EXPECT_EQ(done.join(QStringLiteral(" | ")).toStdString(),
              "count 0 | insert a | list a=uno | insert b | count 2 | update a | list a=otro,b=dos | raw 1 | "
              "remove b | count 1");
    // Every resumption happened on the test's own thread, never on the worker.
    for (Qt::HANDLE h : threads) {
        EXPECT_EQ(h, QThread::currentThreadId());
    }
}

TEST_F(DatabaseTest, TheProgramsMemoryReleaseDropsThePageCacheAndLaterReadsReadTheFileAgain)
{
    const QString body = QStringLiteral("x").repeated(2000);
    std::vector<SqlStatement> rows;
    // 400 bodies of 2000 characters come to at least 800,000 bytes, enough to make the page cache
    // large and measurable.
    for (int i = 0; i < 400; ++i) {
        rows.push_back(Database::insertStatement(
            db->notes(), NotesCompanion{.id = QString::number(i), .title = QStringLiteral("t"), .body = body}));
    }
    await(db->writeTogether(std::move(rows), {QStringLiteral("notes")}));
    const auto cacheUsed = [this] {
        // The status is read on the worker, which owns the connection, and the call blocks on the
        // future until the worker answers.
        QFuture<int> used = db->onWorker([](Connection& c) {
            int current = 0;
            int highest = 0;
            sqlite3_db_status(c.handle(), SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
            return current;
        });
        used.waitForFinished();
        return used.result();
    };
    ASSERT_EQ(await(db->select(db->notes()).get()).size(), 400u);
    const int filled = cacheUsed();
    // After a full read, the cache must hold more than the raw bodies, that is more than 400 *
    // 2000 bytes.
    ASSERT_GT(filled, 400 * 2000);

    platform::releaseFreedMemoryNow();
    // The release must shrink the cache to under a quarter of its filled size, while later reads
    // still return every row.
    EXPECT_LT(cacheUsed(), filled / 4);
    EXPECT_EQ(await(db->select(db->notes()).get()).size(), 400u);

    // A database gone takes its part of the release with it.
    db.reset();
    // Calling the release again with no database alive must still succeed.
    platform::releaseFreedMemoryNow();
}

TEST_F(DatabaseTest, RowsReadOneByOneKeepEachRowsOwnValuesWhereAColumnRepeatsOrChangesKind)
{
    // A text repeated down a column is decoded once and shared: each row still reads its own.
    const struct {
        const char* id;
        const char* title;
        std::optional<QString> body;
    } rows[] = {{"1", "a", std::nullopt}, {"2", "a", QStringLiteral("a")}, {"3", "b", QStringLiteral("a")},
                {"4", "b", std::nullopt},  {"5", "a", QStringLiteral("a")}, {"6", "a", QStringLiteral("")}};
    for (const auto& r : rows) {
        NotesCompanion c = note(QString::fromLatin1(r.id), QString::fromLatin1(r.title));
        // Body is made present only when the row has one; otherwise it stays absent and the column
        // is stored as NULL.
        if (r.body) {
            c.body = std::optional<QString>(r.body);
        }
        await(db->insert(db->notes(), c));
    }
    const std::vector<Note> read = await(db->select(db->notes()).orderBy({db->notes().id().asc()}).get());
    ASSERT_EQ(read.size(), std::size(rows));
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].title, QString::fromLatin1(rows[i].title)) << rows[i].id;
        EXPECT_EQ(read[i].body, rows[i].body) << rows[i].id;
    }
}

TEST_F(DatabaseTest, ARowTheReaderRefusesIsLeftOutOnceSaidAndTheOtherRowsAreRead)
{
    // Rows are read into their class on the worker: one the reader refuses costs only itself.
    await(db->customStatement(QStringLiteral("DROP TABLE notes")));
    // The recreated table has no NOT NULL, type or key constraints, so rows the reader cannot
    // accept can be stored.
    await(db->customStatement(QStringLiteral("CREATE TABLE notes (id TEXT, title TEXT, body TEXT, pinned INTEGER)")));
    // "b" has a NULL title and "c" has text in pinned, so the reader refuses both and only "a" and
    // "d" can be read.
    await(db->customStatement(QStringLiteral("INSERT INTO notes (id, title, pinned) VALUES ('a', 'uno', 0), "
                                             "('b', NULL, 0), ('c', 'tres', 'secreto'), ('d', 'cuatro', 1)")));
    // Clears the once-only log note and the refused-row counter, so earlier tests do not affect
    // the counts below.
    resetUnreadableRowNotesForTesting();
    LogCapture log;
    for (int read = 0; read < 2; ++read) {
        const std::vector<Note> rows = await(db->select(db->notes()).orderBy({db->notes().id().asc()}).get());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].id, QStringLiteral("a"));
        EXPECT_EQ(rows[1].id, QStringLiteral("d"));
    }
    // Two refused rows on each of two reads make 4.
    EXPECT_EQ(unreadableRowCount(), 4);
    // Said once, naming the table and nothing the rows hold.
    QStringList said = log.lines().filter(QStringLiteral("no se puede leer"));
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("notes"))) << said[0].toStdString();
    // The log line must not carry stored values such as the text in "c"'s pinned column.
    EXPECT_FALSE(said[0].contains(QStringLiteral("secreto"))) << said[0].toStdString();
}

// --- live queries -------------------------------------------------------------------------------

class LiveQueryTest : public DatabaseTest {
protected:
    // The rows of every emission, in order.
    struct Recorder : QObject {
        // One entry per emission, in arrival order, each holding the full list of rows for that
        // run.
        std::vector<std::vector<Note>> values;
        std::vector<QString> errors;
    };

    // The caller must keep the returned pointer; watchAll alone does not hold it, and both
    // callbacks refer to the recorder by reference.
    std::shared_ptr<LiveQuery<Note>> watchAll(Recorder& r)
    {
        auto q = db->select(db->notes()).orderBy({db->notes().id().asc()}).watch();
        q->listen(&r, [&r](const std::vector<Note>& rows) { r.values.push_back(rows); },
                  [&r](std::exception_ptr e) { r.errors.push_back(failureText(e)); });
        return q;
    }

    // Once the worker's queue has been gone through, every re-run the earlier writes started
    // has emitted.
    void settle() { test::settle(*db); }
};

TEST_F(LiveQueryTest, EmitsTheCurrentRowsThenAgainAfterEachWriteThatChangesTheTable)
{
    Recorder r;
    auto q = watchAll(r);
    // The first emission comes from the initial run and holds the current, empty table.
    ASSERT_TRUE(waitUntil([&r] { return r.values.size() == 1; }));
    EXPECT_TRUE(r.values[0].empty());

    // Each kind of write, whether insert, update, upsert or remove, must bring exactly one more
    // emission.
    await(db->insert(db->notes(), note(QStringLiteral("a"), QStringLiteral("t"))));
    ASSERT_TRUE(waitUntil([&r] { return r.values.size() == 2; }));
    EXPECT_EQ(r.values[1].size(), 1u);

    await(db->update(db->notes(), NotesCompanion{.title = QStringLiteral("u")}, db->notes().id().equals("a")));
    ASSERT_TRUE(waitUntil([&r] { return r.values.size() == 3; }));
    EXPECT_EQ(r.values[2][0].title, QStringLiteral("u"));

    await(db->upsert(db->notes(), note(QStringLiteral("a"), QStringLiteral("v"))));
    ASSERT_TRUE(waitUntil([&r] { return r.values.size() == 4; }));

    await(db->remove(db->notes(), db->notes().id().equals("a")));
    ASSERT_TRUE(waitUntil([&r] { return r.values.size() == 5; }));
    EXPECT_TRUE(r.values[4].empty());
    EXPECT_TRUE(r.errors.empty());
}

TEST_F(LiveQueryTest, WritesThatChangeNothingDoNotWakeIt)
{
    await(db->insert(db->notes(), note(QStringLiteral("a"), QStringLiteral("t"))));
    Recorder r;
    auto q = watchAll(r);
    ASSERT_TRUE(waitUntil([&r] { return r.values.size() == 1; }));

    // A change set with nothing present sets no column, changes no row, reports 0 and must not
    // wake the query.
    EXPECT_EQ(await(db->update(db->notes(), NotesCompanion{}, db->notes().id().equals("a"))), 0);
    EXPECT_EQ(await(db->update(db->notes(), NotesCompanion{.title = QStringLiteral("x")}, db->notes().id().equals("none"))), 0);
    EXPECT_EQ(await(db->remove(db->notes(), db->notes().id().equals("none"))), 0);
    // A refused insert changes nothing either, so it must not wake the query.
    EXPECT_THROW(await(db->insert(db->notes(), NotesCompanion{})), IntegrityError);
    // Waits for every re-run the writes could have started, so a missing emission is real and not
    // merely late.
    settle();
    EXPECT_EQ(r.values.size(), 1u);
    EXPECT_EQ(q->emissions(), 1);
}

TEST_F(LiveQueryTest, AWriteDuringARunIsFollowedByOneMoreRunAndOnlyFreshRowsAreEmitted)
{
    Recorder r;
    auto q = watchAll(r);
    // Issued without waiting: the first run is still queued behind none, the writes behind it.
    for (int i = 0; i < 20; ++i) {
        // The tasks are not awaited, so all twenty inserts are queued behind the first run without
        // waiting for each other.
        db->insert(db->notes(), note(QString::number(100 + i), QStringLiteral("t")));
    }
    settle();
    ASSERT_TRUE(waitUntil([&r] { return !r.values.empty() && r.values.back().size() == 20; }));
    // With one emission for the initial run and one per write there would be 21, so fewer shows
    // that runs were merged.
    EXPECT_LT(r.values.size(), 21u);
    for (size_t i = 1; i < r.values.size(); ++i) {
        // Row counts never go down, so no run emitted rows older than one already emitted.
        EXPECT_GE(r.values[i].size(), r.values[i - 1].size());
    }
}

TEST_F(LiveQueryTest, RowsAreReadOnTheWorkerAndABurstOfWritesEmitsOnlyTheNewestRows)
{
    // Each read into a row notes its thread.
    auto offOwner = std::make_shared<std::atomic<int>>(0);
    auto onOwner = std::make_shared<std::atomic<int>>(0);
    QThread* owner = QThread::currentThread();
    const NotesTable* table = &db->notes();
    // The same statement watchAll would build, so that a hand-made mapper can be passed to the
    // query below.
    const SqlStatement all = db->select(db->notes()).orderBy({db->notes().id().asc()}).statement();
    auto q = std::make_shared<LiveQuery<Note>>(db.get(), all, QSet<QString>{QStringLiteral("notes")},
                                               [=](const RawRow& row) {
                                                   // Counts each row read, by whether it happens on the
                                                   // thread that owns the database object or on
                                                   // another.
                                                   ++*(QThread::currentThread() == owner ? onOwner : offOwner);
                                                   return table->map(row);
                                               });
    Recorder r;
    q->listen(&r, [&r](const std::vector<Note>& rows) { r.values.push_back(rows); });
    ASSERT_TRUE(waitUntil([&r] { return r.values.size() == 1; }));

    // Written without waiting while the worker is held: every write lands before the next read.
    QSemaphore gate;
    // While the worker is held, all five inserts queue up before any re-run can read.
    db->onWorker([&gate](Connection&) {
        gate.acquire();
        return 0;
    });
    for (int i = 0; i < 5; ++i) {
        db->insert(db->notes(), note(QString::number(10 + i), QStringLiteral("t")));
    }
    gate.release();
    settle();
    ASSERT_TRUE(waitUntil([&r] { return r.values.back().size() == 5; }));
    // However the runs the writes started met them, the listener got one emission after the
    // burst, holding all five rows.
    ASSERT_EQ(r.values.size(), 2u);
    // Ids sort as text, so "10" comes first and "14" last.
    EXPECT_EQ(r.values[1].front().id, QStringLiteral("10"));
    EXPECT_EQ(r.values[1].back().id, QStringLiteral("14"));
    // No row was ever read on the owning thread; every read happened elsewhere.
    EXPECT_EQ(*onOwner, 0);
    EXPECT_GT(*offOwner, 0);
}

TEST_F(LiveQueryTest, ReadFailuresReachTheListenerAsErrorsAndAnUnreadableRowIsLeftOut)
{
    Recorder r;
    auto q = watchAll(r);
    ASSERT_TRUE(waitUntil([&r] { return r.values.size() == 1; }));
    const QSet<QString> notes{QStringLiteral("notes")};

    // Passing the table set tells the database which tables the statement touched, which is what
    // wakes the live query here.
    await(db->customStatement(QStringLiteral("DROP TABLE notes"), {}, notes));
    ASSERT_TRUE(waitUntil([&r] { return r.errors.size() == 1; }));
    // The re-run against the dropped table fails, and its error reaches the listener as text
    // instead of rows.
    EXPECT_TRUE(r.errors[0].contains(QStringLiteral("no such table"))) << r.errors[0].toStdString();

    // A table without the NOT NULL constraint lets a row in that the reader refuses: the list
    // leaves it out and still shows the others.
    await(db->customStatement(QStringLiteral("CREATE TABLE notes (id TEXT, title TEXT, body TEXT, pinned INTEGER)")));
    // The row has no title, so the reader refuses it; the list leaves it out instead of failing
    // the whole run.
    await(db->customStatement(QStringLiteral("INSERT INTO notes (id) VALUES ('a')"), {}, notes));
    await(db->customStatement(QStringLiteral("INSERT INTO notes (id, title, pinned) VALUES ('b', 'bien', 0)"), {},
                              notes));
    ASSERT_TRUE(waitUntil([&r] { return !r.values.empty() && r.values.back().size() == 1; }));
    EXPECT_EQ(r.values.back()[0].id, QStringLiteral("b"));
    // A refused row does not count as an error, and the successful run clears the query's error.
    EXPECT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(q->error(), nullptr);

    // Once the row is readable it is in the list again.
    await(db->customStatement(QStringLiteral("UPDATE notes SET title = 't', pinned = 0 WHERE id = 'a'"), {}, notes));
    ASSERT_TRUE(waitUntil([&r] { return r.values.back().size() == 2; }));
    EXPECT_EQ(r.errors.size(), 1u);
}

}  // namespace
}  // namespace plenora::test
