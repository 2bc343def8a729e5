#include "data/app_database.h"

#include "platform/system/failure.h"
#include "platform/system/folders.h"

#include <QDir>

namespace plenora {

namespace {

using platform::sql::Migrator;

// The tables that get the three secondary indexes, in index order (game_sessions before
// flashcards).
const char* const kIndexedTables[] = {"habits",         "habit_logs",   "goals",          "calendar_events",
                                      "daily_plans",    "budget_entries", "canvas_pages", "meal_plans",
                                      "study_sessions", "game_sessions", "flashcards",    "puzzle_progress_table"};

void createIndexesWith(Migrator& m)
{
    for (const QString& statement : AppDatabase::indexStatements()) {
        m.issue(statement);
    }
}

}  // namespace

QString defaultDatabasePath()
{
    const QString documents = platform::Folders::documents();
    if (documents.isEmpty()) {
        throw Failure(QStringLiteral("No se pudo determinar la carpeta Documentos"));
    }
    return QDir(documents).filePath(QStringLiteral("plenora.sqlite"));
}

AppDatabase::AppDatabase() : AppDatabase(PathResolver(&defaultDatabasePath)) {}

AppDatabase::AppDatabase(const QString& path) : AppDatabase(PathResolver([path] { return path; })) {}

AppDatabase::AppDatabase(PathResolver path) : GeneratedAppDatabase(std::move(path)) {}

AppDatabase::~AppDatabase()
{
    // migration() runs on the worker and uses this object: finish it before going away.
    shutdown();
}

QStringList AppDatabase::indexStatements()
{
    QStringList out;
    for (const char* t : kIndexedTables) {
        const QString table = QString::fromLatin1(t);
        for (const char* column : {"user_id", "updated_at", "sync_status"}) {
            const QString c = QString::fromLatin1(column);
            out.append(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_%1_%2 ON %1 (%2)").arg(table, c));
        }
    }
    return out;
}

QStringList AppDatabase::queryIndexStatements()
{
    return {
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_habit_logs_user_logged_at ON habit_logs (user_id, logged_at)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_budget_entries_user_month ON budget_entries (user_id, atemporal_month)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_calendar_events_user_month ON calendar_events (user_id, atemporal_month)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_daily_plans_user_day ON daily_plans (user_id, atemporal_month, atemporal_day)"),
        // In the order the pages list them, so that no read sorts its rows: the budget month by
        // section, position, newest change and id; a month's events by day; the notes and the
        // lessons newest first; the due cards by review time; a lesson's cards by their front.
        // Rows that tie come in the order they were stored, as they did from the sort.
        // The budget month's index holds every column of its rows as well: the month (its
        // largest read, over a thousand rows) is read from the index alone, without a look-up
        // in the table for each row.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_budget_entries_user_month_rows ON budget_entries "
                       "(user_id, atemporal_month, entry_type, sort_order, updated_at DESC, id, sync_status, title, "
                       "amount, category, entry_date, due_date, cut_off_date, budgeted_amount, paid_amount, is_paid, "
                       "goal_target, saved_total)"),
        // What it replaces, in files an earlier version opened: the same order without the
        // rows' other columns (one index less to write with every change).
        QStringLiteral("DROP INDEX IF EXISTS idx_budget_entries_user_month_order"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_calendar_events_user_month_day ON calendar_events "
                       "(user_id, atemporal_month, atemporal_day)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_canvas_pages_user_updated_at ON canvas_pages (user_id, updated_at DESC)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_study_sessions_user_updated_at ON study_sessions "
                       "(user_id, updated_at DESC)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_flashcards_user_next_review ON flashcards (user_id, next_review)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_flashcards_user_session_front ON flashcards "
                       "(user_id, study_session_id, front)"),
        // The count of queued changes after every write reads this small index, not the table
        // with its payloads.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sync_queue_created_at ON sync_queue (created_at)"),
        // The same count by the account each change belongs to.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sync_queue_owner ON sync_queue (") + queueOwnerExpression() +
            QLatin1Char(')'),
        // The changes queued for one row, which a new change of it is folded into.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sync_queue_row ON sync_queue (entity, entity_id)"),
        queueCountStatements(),
        // The changes set aside (attempts below 0, never sent again) by account: a handful of
        // rows at most, counted from this index alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sync_queue_set_aside ON sync_queue (") + queueOwnerExpression() +
            QStringLiteral(") WHERE attempts < 0"),
    };
}

QString AppDatabase::queueOwnerExpression(const QString& payload)
{
    return QStringLiteral("(CASE WHEN json_valid(%1) THEN json_extract(%1, '$._owner') END)").arg(payload);
}

QString AppDatabase::queueCountStatements()
{
    // The queue's rows counted by owner (NULL for a change of no recorded account), kept by the
    // file's own triggers in the transaction of every insert or delete of a queued change,
    // whoever makes it. The table is filled once from the queue when it has no row: it is
    // empty only while the queue is, or before it was ever filled.
    const QString added = queueOwnerExpression(QStringLiteral("NEW.payload"));
    const QString removed = queueOwnerExpression(QStringLiteral("OLD.payload"));
    const auto add = [](const QString& owner) {
        return QStringLiteral("INSERT INTO sync_queue_counts (owner, pending) SELECT o, 0 FROM (SELECT %1 AS o) "
                              "WHERE NOT EXISTS (SELECT 1 FROM sync_queue_counts WHERE owner IS o); "
                              "UPDATE sync_queue_counts SET pending = pending + 1 WHERE owner IS %1; ")
            .arg(owner);
    };
    const auto remove = [](const QString& owner) {
        return QStringLiteral("UPDATE sync_queue_counts SET pending = pending - 1 WHERE owner IS %1; "
                              "DELETE FROM sync_queue_counts WHERE pending <= 0; ")
            .arg(owner);
    };
    return QStringLiteral("BEGIN IMMEDIATE; "
                          "CREATE TABLE IF NOT EXISTS sync_queue_counts (owner, pending INTEGER NOT NULL); "
                          "CREATE TRIGGER IF NOT EXISTS sync_queue_counts_insert AFTER INSERT ON sync_queue BEGIN ") +
           add(added) +
           QStringLiteral("END; CREATE TRIGGER IF NOT EXISTS sync_queue_counts_delete AFTER DELETE ON sync_queue BEGIN ") +
           remove(removed) +
           QStringLiteral("END; CREATE TRIGGER IF NOT EXISTS sync_queue_counts_update AFTER UPDATE OF payload ON "
                          "sync_queue WHEN %1 IS NOT %2 BEGIN ")
               .arg(removed, added) +
           remove(removed) + add(added) +
           // The queue is read only when the table is empty: the one-row side comes first and
           // holds no row otherwise.
           QStringLiteral("END; INSERT INTO sync_queue_counts (owner, pending) SELECT %1, COUNT(*) FROM "
                          "(SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM sync_queue_counts)) CROSS JOIN sync_queue "
                          "GROUP BY 1; COMMIT;")
               .arg(queueOwnerExpression());
}

platform::sql::MigrationStrategy AppDatabase::migration() const
{
    platform::sql::MigrationStrategy s;
    s.onCreate = [](Migrator& m) {
        m.createAll();
        createIndexesWith(m);
    };
    s.onUpgrade = [this](Migrator& m, int from, int /*to*/) {
        // Every step can run again on a file where an earlier attempt stopped half-way.
        if (from < 2) {
            m.createTable(mealPlans());
            m.createTable(studySessions());
            m.createTable(gameSessions());
            m.createTable(puzzleProgressTable());
            m.createTable(syncQueue());
            m.createTable(userSettings());
        }
        if (from < 3) {
            const DailyPlansTable& t = dailyPlans();
            for (const auto& column : {t.skincareAm().definition(), t.skincarePm().definition(),
                                       t.hydrationGlasses().definition(), t.gratitudeJson().definition(),
                                       t.brainDump().definition()}) {
                m.addColumn(t, column);
            }
        }
        if (from < 4) {
            m.createTable(flashcards());
        }
        if (from < 5) {
            const BudgetEntriesTable& t = budgetEntries();
            for (const auto& column :
                 {t.entryDate().definition(), t.dueDate().definition(), t.cutOffDate().definition(),
                  t.budgetedAmount().definition(), t.paidAmount().definition(), t.isPaid().definition(),
                  t.goalTarget().definition(), t.savedTotal().definition(), t.sortOrder().definition()}) {
                m.addColumn(t, column);
            }
        }
        createIndexesWith(m);
    };
    return s;
}

QCoro::Task<void> AppDatabase::createIndexes()
{
    for (const QString& statement : indexStatements()) {
        co_await customStatement(statement);
    }
}

}  // namespace plenora
