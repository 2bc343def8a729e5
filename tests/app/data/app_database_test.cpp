// Creating, opening and upgrading the database file.
#include "data/app_database.h"

#include "file_inspector.h"
#include "platform/sql/sqlite_error.h"
#include "platform/system/folders.h"
#include "schema_fixture.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/read_only_file.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>

namespace plenora::test {
namespace {

// The 36 names come from 12 tables times 3 columns, table by table: idx_habits_user_id,
// idx_habits_updated_at, idx_habits_sync_status, then habit_logs and so on. The lists are compared
// with EXPECT_EQ, so this order must match the order in which FileInspector lists a file's
// indexes.
QStringList goldenIndexNames()
{
    QStringList out;
    for (const char* t : {"habits", "habit_logs", "goals", "calendar_events", "daily_plans", "budget_entries",
                          "canvas_pages", "meal_plans", "study_sessions", "game_sessions", "flashcards",
                          "puzzle_progress_table"}) {
        for (const char* c : {"user_id", "updated_at", "sync_status"}) {
            out << QStringLiteral("idx_%1_%2").arg(QLatin1StringView(t), QLatin1StringView(c));
        }
    }
    return out;
}

// The indexes of the pages' own reads, which every opening ensures beside the 36.
const QStringList& queryIndexNames()
{
    // The list is built once, on first call. Its order must equal what indexNames reports for a
    // file holding only these indexes, as the version-five test compares the two directly.
    static const QStringList names = {QStringLiteral("idx_habit_logs_user_logged_at"),
                                      QStringLiteral("idx_budget_entries_user_month"),
                                      QStringLiteral("idx_calendar_events_user_month"),
                                      QStringLiteral("idx_daily_plans_user_day"),
                                      QStringLiteral("idx_budget_entries_user_month_rows"),
                                      QStringLiteral("idx_calendar_events_user_month_day"),
                                      QStringLiteral("idx_canvas_pages_user_updated_at"),
                                      QStringLiteral("idx_study_sessions_user_updated_at"),
                                      QStringLiteral("idx_flashcards_user_next_review"),
                                      QStringLiteral("idx_flashcards_user_session_front"),
                                      QStringLiteral("idx_sync_queue_created_at"),
                                      QStringLiteral("idx_sync_queue_owner"),
                                      QStringLiteral("idx_sync_queue_row"),
                                      QStringLiteral("idx_sync_queue_set_aside")};
    return names;
}

// The table every opening ensures beside the schema's: the queue's counts by owner.
const QStringList& keptTableNames()
{
    // The new-file test appends this list to the golden tables without sorting, so this table is
    // expected to be listed after the schema's tables.
    static const QStringList names = {QStringLiteral("sync_queue_counts")};
    return names;
}

// A file's indexes less those of the pages' reads: what the schema's own steps made.
QStringList schemaIndexes(QStringList names)
{
    // removeAll drops every copy of a name and ignores names that are absent, so a file lacking
    // some of these indexes still works. The list is taken by value, so the caller's list is left
    // untouched.
    for (const QString& q : queryIndexNames()) {
        names.removeAll(q);
    }
    return names;
}

QStringList goldenTableNames()
{
    QStringList out;
    // Only the names are kept, in goldenTables() order, because the new-file test compares the
    // table list in that order.
    for (const auto& [name, sql] : goldenTables()) {
        out << name;
    }
    return out;
}

// Opens the database with a first read and closes it.
void openOnce(const QString& path)
{
    // Constructing the database leaves the file untouched, so the count is what triggers the
    // opening and any creation or upgrade. Awaiting close before returning means no connection of
    // this object is still open when the caller inspects the file.
    AppDatabase db(path);
    await(db.select(db.habits()).count());
    await(db.close());
}

class AppDatabaseFile : public AppTest {
protected:
    // The file lives in the fixture's dir. Nothing exists there until a test opens the path or
    // writes it with writeFile.
    QString path() const { return dir.file(QStringLiteral("plenora.sqlite")); }
};

// A fresh file must get user_version 5, the golden tables in order plus the counts table, each
// table's stored SQL, the 36 schema indexes beside the query indexes, and WAL journaling.
TEST_F(AppDatabaseFile, ANewFileHoldsTheGoldenSchema)
{
    openOnce(path());
    FileInspector file(path());
    EXPECT_EQ(file.userVersion(), 5);
    ASSERT_EQ(file.tableNames(), goldenTableNames() + keptTableNames());
    for (const auto& [name, sql] : goldenTables()) {
        EXPECT_EQ(file.tableSql(name), storedForm(sql)) << name.toStdString();
    }
    EXPECT_EQ(schemaIndexes(file.indexNames()), goldenIndexNames());
    EXPECT_EQ(schemaIndexes(file.indexNames()).size(), 36);
    EXPECT_EQ(file.indexNames().size(), 36 + queryIndexNames().size());
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    // One index's stored SQL is pinned exactly, which fixes the shape of all the per-column index
    // statements.
    EXPECT_EQ(file.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'idx_flashcards_sync_status'")),
              QStringLiteral("CREATE INDEX idx_flashcards_sync_status ON flashcards (sync_status)"));
}

// The descriptors are compared with the golden list by position, so both their order and their
// statements are fixed.
TEST_F(AppDatabaseFile, TheDescriptorsWriteTheGoldenStatements)
{
    AppDatabase db(path());
    const auto tables = db.allSchemaEntities();
    ASSERT_EQ(tables.size(), goldenTables().size());
    for (size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i]->entityName(), goldenTables()[i].first);
        EXPECT_EQ(tables[i]->createStatement(), goldenTables()[i].second);
    }
    EXPECT_EQ(db.budgetEntries().addColumnStatement(db.budgetEntries().isPaid().definition()),
              QStringLiteral(R"(ALTER TABLE "budget_entries" ADD COLUMN "is_paid" INTEGER NOT NULL DEFAULT 0 CHECK ("is_paid" IN (0, 1));)"));
    // Everything above runs on descriptors alone, and this check proves that none of it creates
    // the file.
    EXPECT_FALSE(QFile::exists(path())) << "constructing the database touched the file";
}

// --- upgrades -----------------------------------------------------------------------------------

struct UpgradeCase {
    int version;
    // Whether opening is expected to change daily_plans' stored CREATE statement from the old
    // file's. budgetAltered does the same for budget_entries.
    bool dailyPlansAltered;
    bool budgetAltered;
};

class Upgrade : public AppDatabaseFile, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(Upgrade, BringsAnOldFileToVersionFiveWithItsRowsIntact)
{
    const UpgradeCase c = GetParam();
    // writeFile creates the given version's tables and stamps user_version with that version.
    writeFile(path(), tablesOfVersion(c.version), c.version);
    {
        // The inspector lives only in this block, so it is gone before the old file is read again
        // and opened.
        FileInspector old(path());
        old.query(QStringLiteral("INSERT INTO habits (id, user_id, updated_at, sync_status, title, habit_type) "
                                 "VALUES ('h1', 'u', 1700000000, 'pending', 'Leer', 'daily')"));
        old.query(QStringLiteral("INSERT INTO daily_plans (id, user_id, updated_at, sync_status, atemporal_month, "
                                 "atemporal_day, mood, notes) VALUES ('d1', 'u', 1700000001, 'pending', 2, 5, 'ok', 'n')"));
        old.query(QStringLiteral("INSERT INTO budget_entries (id, user_id, updated_at, sync_status, title, amount, "
                                 "category, atemporal_month) VALUES ('b1', 'u', 1700000002, 'pending', 'Luz', 42.5, "
                                 "NULL, 3)"));
    }
    // The stored statements are taken before the upgrade, so the test can tell afterwards whether
    // each table was altered.
    const QString dailyBefore = FileInspector(path()).tableSql(QStringLiteral("daily_plans"));
    const QString budgetBefore = FileInspector(path()).tableSql(QStringLiteral("budget_entries"));

    openOnce(path());

    // A fresh file made by the same code is the reference, so the upgraded columns must equal
    // whatever columnsOf reports for a new file.
    TempDir fresh;
    openOnce(fresh.file(QStringLiteral("new.sqlite")));
    FileInspector reference(fresh.file(QStringLiteral("new.sqlite")));
    FileInspector file(path());
    EXPECT_EQ(file.userVersion(), 5);
    EXPECT_EQ(schemaIndexes(file.indexNames()), goldenIndexNames());
    // The pages' indexes too, over the columns the upgrade added.
    EXPECT_EQ(file.indexNames().size(), 36 + queryIndexNames().size());
    QStringList tables = file.tableNames();
    // Both lists are sorted, so only the set of tables is checked, not the order in which the
    // upgrade created them.
    tables.sort();
    QStringList expected = goldenTableNames() + keptTableNames();
    expected.sort();
    ASSERT_EQ(tables, expected);
    for (const QString& t : expected) {
        EXPECT_EQ(file.columnsOf(t), reference.columnsOf(t)) << t.toStdString();
    }
    EXPECT_EQ(file.tableSql(QStringLiteral("daily_plans")) != dailyBefore, c.dailyPlansAltered);
    EXPECT_EQ(file.tableSql(QStringLiteral("budget_entries")) != budgetBefore, c.budgetAltered);

    EXPECT_EQ(file.value(QStringLiteral("SELECT id || title || habit_type || updated_at FROM habits")),
              QStringLiteral("h1Leerdaily1700000000"));
    // The row must read as follows: mood ok, notes n, month 2, day 5, then the three added integer
    // columns at their default 0, then ∅ for each of the two null columns, which gives okn25000∅∅.
    EXPECT_EQ(file.value(QStringLiteral("SELECT mood || notes || atemporal_month || atemporal_day || skincare_am || "
                                        "skincare_pm || hydration_glasses || coalesce(gratitude_json, '∅') || "
                                        "coalesce(brain_dump, '∅') FROM daily_plans")),
              QStringLiteral("okn25000∅∅"));
    // This gives Luz, 42.5, ∅ for the null category and month 3. The three defaulted numeric
    // columns then give 00.00, and ∅ stands for the six nullable columns, which are all null.
    EXPECT_EQ(file.value(QStringLiteral("SELECT title || amount || coalesce(category, '∅') || atemporal_month || "
                                        "is_paid || saved_total || sort_order || coalesce(entry_date, due_date, "
                                        "cut_off_date, budgeted_amount, paid_amount, goal_target, '∅') FROM "
                                        "budget_entries")),
              QStringLiteral("Luz42.5∅300.00∅"));
}

// The suffix names each instance after its version, as in FromVersion/Upgrade...v3. Version 2 is
// covered by the half-way test and version 5 by its own tests.
INSTANTIATE_TEST_SUITE_P(FromVersion, Upgrade,
                         ::testing::Values(UpgradeCase{1, true, true}, UpgradeCase{3, false, true},
                                           UpgradeCase{4, false, true}),
                         [](const auto& info) { return "v" + std::to_string(info.param.version); });

// The upgrade must tolerate columns that already exist. Afterwards daily_plans and budget_entries
// each have 18 columns, and the 36 schema indexes exist.
TEST_F(AppDatabaseFile, AnUpgradeStoppedHalfWayOpensOnTheNextStart)
{
    // A version-2 file in which an earlier upgrade added two of daily_plans' five columns and
    // then stopped: the version still reads 2.
    QStringList statements = tablesOfVersion(2);
    statements << R"(ALTER TABLE "daily_plans" ADD COLUMN "skincare_am" INTEGER NOT NULL DEFAULT 0 CHECK ("skincare_am" IN (0, 1));)"
               << R"(ALTER TABLE "daily_plans" ADD COLUMN "skincare_pm" INTEGER NOT NULL DEFAULT 0 CHECK ("skincare_pm" IN (0, 1));)";
    writeFile(path(), statements, 2);

    AppDatabase db(path());
    // The count is what triggers the opening. It returns 0 because writeFile put no rows in the
    // file.
    EXPECT_EQ(await(db.select(db.dailyPlans()).count()), 0);
    await(db.close());

    FileInspector file(path());
    EXPECT_EQ(file.userVersion(), 5);
    EXPECT_EQ(file.columnsOf(QStringLiteral("daily_plans")).size(), 18);
    EXPECT_EQ(file.columnsOf(QStringLiteral("budget_entries")).size(), 18);
    EXPECT_EQ(schemaIndexes(file.indexNames()).size(), 36);
}

// A file stamped 7 keeps its unknown table and its budget table as they are. It still gets the
// schema indexes and is stamped back to 5.
TEST_F(AppDatabaseFile, ANewerFileKeepsItsTablesGetsTheIndexesAndIsStampedFive)
{
    QStringList statements = tablesOfVersion(5);
    statements << QStringLiteral("CREATE TABLE future_things (x INTEGER)");
    writeFile(path(), statements, 7);
    openOnce(path());
    FileInspector file(path());
    EXPECT_EQ(file.userVersion(), 5);
    EXPECT_EQ(schemaIndexes(file.indexNames()), goldenIndexNames());
    EXPECT_TRUE(file.tableNames().contains(QStringLiteral("future_things")));
    EXPECT_EQ(file.tableSql(QStringLiteral("budget_entries")), storedForm(goldenTable(QStringLiteral("budget_entries"))));
}

// Opening a version-5 file adds only the query indexes. The 36 schema indexes appear only once
// createIndexes is awaited.
TEST_F(AppDatabaseFile, AFileAtVersionFiveRunsNoStepUntilTheIndexesAreAskedFor)
{
    writeFile(path(), tablesOfVersion(5), 5);
    openOnce(path());
    // Only the indexes of the pages' reads, which every opening ensures.
    EXPECT_EQ(FileInspector(path()).indexNames(), queryIndexNames());

    AppDatabase db(path());
    await(db.createIndexes());
    await(db.close());
    EXPECT_EQ(schemaIndexes(FileInspector(path()).indexNames()), goldenIndexNames());
}

TEST_F(AppDatabaseFile, TheQueryIndexesAreMadeOnceAndServeThePagesReads)
{
    openOnce(path());
    {
        // The budget month's index of an earlier version, without the rows' columns.
        FileInspector earlier(path());
        // The index is made straight in the file between two openings, and the second opening must
        // drop it.
        earlier.query(QStringLiteral("CREATE INDEX idx_budget_entries_user_month_order ON budget_entries "
                                     "(user_id, atemporal_month, entry_type, sort_order, updated_at DESC)"));
    }
    openOnce(path());
    FileInspector file(path());
    EXPECT_FALSE(file.indexNames().contains(QStringLiteral("idx_budget_entries_user_month_order")));
    EXPECT_EQ(file.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'idx_habit_logs_user_logged_at'")),
              QStringLiteral("CREATE INDEX idx_habit_logs_user_logged_at ON habit_logs (user_id, logged_at)"));
    EXPECT_EQ(file.indexNames().size(), 36 + queryIndexNames().size());
    // A week of a user's logs and a month of the budget go through them.
    auto plan = [&file](const QString& sql) {
        const auto r = file.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QString out;
        for (int i = 0; i < r.rowCount(); ++i) {
            if (const auto* t = std::get_if<QString>(&r.at(i, r.indexOf(QStringLiteral("detail"))))) {
                out += *t + QLatin1Char(' ');
            }
        }
        return out;
    };
    const QString week = plan(QStringLiteral("SELECT * FROM habit_logs WHERE user_id = 'u' AND logged_at >= 1 AND "
                                             "logged_at < 2"));
    EXPECT_TRUE(week.contains(QStringLiteral("idx_habit_logs_user_logged_at"))) << week.toStdString();
    const QString month = plan(QStringLiteral("SELECT * FROM budget_entries WHERE user_id = 'u' AND atemporal_month = 4"));
    // contains also matches idx_budget_entries_user_month_rows and
    // idx_budget_entries_user_month_day, so the check passes if any index with that prefix is
    // used.
    EXPECT_TRUE(month.contains(QStringLiteral("idx_budget_entries_user_month"))) << month.toStdString();
}

// --- opening ------------------------------------------------------------------------------------

TEST_F(AppDatabaseFile, TheFolderIsCreatedWithItsParents)
{
    // Three missing folder levels must all be created before the file can be.
    const QString nested = dir.file(QStringLiteral("a/b/c/plenora.sqlite"));
    openOnce(nested);
    EXPECT_EQ(FileInspector(nested).userVersion(), 5);
}

TEST_F(AppDatabaseFile, TheDefaultFileIsPlenoraSqliteInTheDocumentsFolder)
{
    // The documents folder is redirected into the temporary dir, and the default constructor must
    // place plenora.sqlite there. The inner scope destroys the database before the existence
    // check.
    platform::Folders::setDocumentsForTesting(dir.file(QStringLiteral("Mis documentos")));
    {
        AppDatabase db;
        await(db.select(db.goals()).count());
    }
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("Mis documentos/plenora.sqlite"))));
}

TEST_F(AppDatabaseFile, ReadsIssuedTogetherBeforeTheOpeningShareOneOpening)
{
    // The resolver counts its calls. Both statements are issued before either is awaited, and only
    // one resolution is allowed.
    std::atomic<int> resolved{0};
    AppDatabase db([this, &resolved] {
        ++resolved;
        return path();
    });
    auto first = db.select(db.habits()).count();
    auto second = db.select(db.goals()).get();
    EXPECT_EQ(await(std::move(first)), 0);
    EXPECT_TRUE(await(std::move(second)).empty());
    EXPECT_EQ(resolved.load(), 1);
}

TEST_F(AppDatabaseFile, AFailedOpeningFailsEveryStatementWithTheSameErrorAndIsNotRetried)
{
    std::atomic<int> resolved{0};
    // The resolver throws a Failure. Both reads must rethrow its exact message, and the count of 1
    // shows the failed opening is kept rather than resolved again.
    AppDatabase db([&resolved]() -> QString {
        ++resolved;
        throw Failure(QStringLiteral("No se pudo determinar la carpeta Documentos"));
    });
    for (int i = 0; i < 2; ++i) {
        try {
            await(db.select(db.habits()).get());
            FAIL() << "the read succeeded";
        } catch (const Failure& f) {
            EXPECT_EQ(f.message(), QStringLiteral("No se pudo determinar la carpeta Documentos"));
        }
    }
    EXPECT_EQ(resolved.load(), 1);
}

// --- files that cannot be used --------------------------------------------------------------------

// Expects the first statement to fail with an error naming the file, the log to name the file
// and the reason once, and the file to be as it was.
void expectRefused(const QString& path, const QString& part)
{
    // The bytes are taken before the database exists, so any write to the file, including a header
    // or journal change, shows up at the end.
    const QByteArray before = fileBytes(path);
    test::LogCapture log;
    {
        AppDatabase db(path);
        // A second attempt checks that the refusal repeats rather than succeeding once the error
        // has been reported.
        for (int i = 0; i < 2; ++i) {
            try {
                await(db.select(db.habits()).get());
                FAIL() << "the file was used";
            } catch (const Failure& f) {
                EXPECT_TRUE(f.message().contains(part)) << f.message().toStdString();
            }
        }
    }
    EXPECT_EQ(fileBytes(path), before) << "the file was changed";
    int said = 0;
    for (const QString& line : log.lines()) {
        // Only lines starting with this prefix count. Requiring exactly one such line means two
        // failed statements still log the refusal once.
        if (line.startsWith(QStringLiteral("No se pudo abrir la base de datos «") + path + QStringLiteral("»: "))) {
            ++said;
            EXPECT_TRUE(line.contains(part)) << line.toStdString();
        }
    }
    EXPECT_EQ(said, 1);
}

TEST_F(AppDatabaseFile, AFileThatIsNotADatabaseIsRefusedAndLeftAlone)
{
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is about 8 KB of plain text, which SQLite reports as "file is not a database".
    f.write(QByteArray("Lista de la compra: pan, leche, huevos.\n").repeated(200));
    f.close();
    expectRefused(path(), QStringLiteral("file is not a database"));
}

TEST_F(AppDatabaseFile, ATruncatedFileIsRefusedAndLeftAlone)
{
    {
        AppDatabase db(path());
        // 300 rows with 200-character titles push the file past the asserted 40000 bytes. Halving
        // it then leaves it cut short, which SQLite reports as malformed.
        for (int i = 0; i < 300; ++i) {
            await(db.insert(db.habits(), HabitsCompanion::insert(QString::number(i), QStringLiteral("u"),
                                                                  QDateTime::currentDateTime(), QStringLiteral("pending"),
                                                                  QString(200, QLatin1Char('x')))));
        }
        await(db.close());
    }
    QFile f(path());
    ASSERT_GT(f.size(), 40000);
    ASSERT_TRUE(f.resize(f.size() / 2));
    expectRefused(path(), QStringLiteral("malformed"));
}

TEST_F(AppDatabaseFile, AReadOnlyFileIsReadAndEveryWriteRefusedWithoutTouchingIt)
{
    {
        AppDatabase db(path());
        await(db.insert(db.habits(), HabitsCompanion::insert(QStringLiteral("h"), QStringLiteral("u"),
                                                              QDateTime::currentDateTime(), QStringLiteral("pending"),
                                                              QStringLiteral("Leer"))));
        await(db.close());
    }
    ReadOnlyFile readOnly(path());
    // On systems where the permissions cannot be applied, the test is skipped rather than failed.
    if (!readOnly.ok()) {
        GTEST_SKIP() << "cannot make the file read-only here";
    }
    const QByteArray before = fileBytes(path());
    {
        AppDatabase db(path());
        // A read-only file still opens and reports isReadOnly, and reads return the stored row.
        // Each write fails with primary code SQLITE_READONLY, and trouble() still has no value
        // afterwards.
        EXPECT_TRUE(await(db.ensureOpen()));
        EXPECT_TRUE(db.isReadOnly());
        const auto habits = await(db.select(db.habits()).get());
        ASSERT_EQ(habits.size(), 1u);
        EXPECT_EQ(habits[0].title(), QStringLiteral("Leer"));
        for (int i = 0; i < 2; ++i) {
            try {
                await(db.insert(db.goals(), GoalsCompanion::insert(QStringLiteral("g"), QStringLiteral("u"),
                                                                    QDateTime::currentDateTime(),
                                                                    QStringLiteral("pending"), QStringLiteral("Meta"))));
                FAIL() << "the write went through";
            } catch (const platform::sql::SqliteError& e) {
                EXPECT_EQ(e.primaryCode(), SQLITE_READONLY) << e.message().toStdString();
            }
        }
        EXPECT_FALSE(db.trouble().has_value());
    }
    EXPECT_EQ(fileBytes(path()), before);
}

TEST_F(AppDatabaseFile, AReadOnlyFileOfAnEarlierVersionIsRefusedAndLeftAlone)
{
    // This builds a version-5 file and then stamps it 4, so opening it would need an upgrade. Once
    // the file is read-only, the opening must be refused with a message containing "solo lectura"
    // and the bytes left unchanged.
    openOnce(path());
    {
        AppDatabase db(path());
        await(db.customStatement(QStringLiteral("PRAGMA user_version = 4")));
        await(db.close());
    }
    ReadOnlyFile readOnly(path());
    if (!readOnly.ok()) {
        GTEST_SKIP() << "cannot make the file read-only here";
    }
    expectRefused(path(), QStringLiteral("solo lectura"));
}

}  // namespace
}  // namespace plenora::test
