/*
 * Holds the schema as it should stand in a database file: the create statement of every table at
 * version 5, plus the older version 1 forms of daily_plans and budget_entries. tablesOfVersion
 * assembles the statements a file of a given version would hold. writeFile runs them into a new
 * file and stamps its user version, so tests can build files of older versions. storedForm turns a
 * create statement into the text SQLite keeps for it, so the schema read back from a file can be
 * compared with these golden statements.
 */
#pragma once
// The schema as it must stand in the file, written out by hand: the golden DDL of version 5,
// the shorter tables of version 1, and helpers that build old files from them.

#include "platform/sql/connection.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace plenora::test {

inline const std::vector<std::pair<QString, QString>>& goldenTables()
{
    // The list is built once, on first call, as a function-local static, and returned by
    // reference. Every table but sync_queue and user_settings opens with id, user_id, updated_at
    // and sync_status and ends with a PRIMARY KEY clause. Bools are INTEGER with a CHECK IN (0,
    // 1), and date-times are INTEGER.
    static const std::vector<std::pair<QString, QString>> tables = {
        {"habits",
         R"(CREATE TABLE IF NOT EXISTS "habits" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "title" TEXT NOT NULL, "description" TEXT NULL, "color" TEXT NULL, "frequency" TEXT NOT NULL DEFAULT 'daily', "habit_type" TEXT NOT NULL DEFAULT 'checkbox', "is_archived" INTEGER NOT NULL DEFAULT 0 CHECK ("is_archived" IN (0, 1)), PRIMARY KEY ("id"));)"},
        {"habit_logs",
         R"(CREATE TABLE IF NOT EXISTS "habit_logs" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "habit_id" TEXT NOT NULL, "logged_at" INTEGER NOT NULL, "completed" INTEGER NOT NULL DEFAULT 1 CHECK ("completed" IN (0, 1)), "day_of_week" INTEGER NULL, "note" TEXT NULL, PRIMARY KEY ("id"));)"},
        {"goals",
         R"(CREATE TABLE IF NOT EXISTS "goals" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "title" TEXT NOT NULL, "description" TEXT NULL, "category" TEXT NULL, "image_url" TEXT NULL, "target_month" INTEGER NULL, "target_date" INTEGER NULL, "is_completed" INTEGER NOT NULL DEFAULT 0 CHECK ("is_completed" IN (0, 1)), PRIMARY KEY ("id"));)"},
        {"calendar_events",
         R"(CREATE TABLE IF NOT EXISTS "calendar_events" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "title" TEXT NOT NULL, "description" TEXT NULL, "atemporal_month" INTEGER NOT NULL, "atemporal_day" INTEGER NOT NULL, "start_hour" INTEGER NULL, "duration_minutes" INTEGER NULL, "color" TEXT NULL, "google_event_id" TEXT NULL, PRIMARY KEY ("id"));)"},
        {"daily_plans",
         R"(CREATE TABLE IF NOT EXISTS "daily_plans" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "atemporal_month" INTEGER NOT NULL, "atemporal_day" INTEGER NOT NULL, "time_blocks" TEXT NULL, "eisenhower" TEXT NULL, "para_manana" TEXT NULL, "am_tasks" TEXT NULL, "pm_tasks" TEXT NULL, "notes" TEXT NULL, "mood" TEXT NULL, "skincare_am" INTEGER NOT NULL DEFAULT 0 CHECK ("skincare_am" IN (0, 1)), "skincare_pm" INTEGER NOT NULL DEFAULT 0 CHECK ("skincare_pm" IN (0, 1)), "hydration_glasses" INTEGER NOT NULL DEFAULT 0, "gratitude_json" TEXT NULL, "brain_dump" TEXT NULL, PRIMARY KEY ("id"));)"},
        {"budget_entries",
         R"(CREATE TABLE IF NOT EXISTS "budget_entries" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "title" TEXT NOT NULL, "amount" REAL NOT NULL, "category" TEXT NULL, "entry_type" TEXT NOT NULL DEFAULT 'expense', "atemporal_month" INTEGER NULL, "entry_date" INTEGER NULL, "due_date" INTEGER NULL, "cut_off_date" INTEGER NULL, "budgeted_amount" REAL NULL, "paid_amount" REAL NULL, "is_paid" INTEGER NOT NULL DEFAULT 0 CHECK ("is_paid" IN (0, 1)), "goal_target" REAL NULL, "saved_total" REAL NOT NULL DEFAULT 0.0, "sort_order" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("id"));)"},
        {"canvas_pages",
         R"(CREATE TABLE IF NOT EXISTS "canvas_pages" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "title" TEXT NOT NULL, "content" TEXT NULL, "sort_order" INTEGER NOT NULL DEFAULT 0, "page_type" TEXT NOT NULL DEFAULT 'note', PRIMARY KEY ("id"));)"},
        {"meal_plans",
         R"(CREATE TABLE IF NOT EXISTS "meal_plans" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "week_index" INTEGER NOT NULL, "day_index" INTEGER NOT NULL, "meal_type" TEXT NOT NULL, "recipe" TEXT NULL, "note" TEXT NULL, PRIMARY KEY ("id"));)"},
        {"study_sessions",
         R"(CREATE TABLE IF NOT EXISTS "study_sessions" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "topic" TEXT NOT NULL, "duration_minutes" INTEGER NOT NULL DEFAULT 0, "notes" TEXT NULL, "progress" INTEGER NOT NULL DEFAULT 0, "session_date" INTEGER NULL, PRIMARY KEY ("id"));)"},
        {"flashcards",
         R"(CREATE TABLE IF NOT EXISTS "flashcards" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "study_session_id" TEXT NOT NULL, "front" TEXT NOT NULL, "back" TEXT NOT NULL, "ease_factor" REAL NOT NULL DEFAULT 2.5, "interval_days" INTEGER NOT NULL DEFAULT 0, "repetitions" INTEGER NOT NULL DEFAULT 0, "next_review" INTEGER NULL, "last_reviewed" INTEGER NULL, PRIMARY KEY ("id"));)"},
        {"game_sessions",
         R"(CREATE TABLE IF NOT EXISTS "game_sessions" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "game_type" TEXT NOT NULL, "score" INTEGER NOT NULL DEFAULT 0, "duration_seconds" INTEGER NOT NULL DEFAULT 0, "difficulty" TEXT NULL, "played_at" INTEGER NULL, PRIMARY KEY ("id"));)"},
        {"puzzle_progress_table",
         R"(CREATE TABLE IF NOT EXISTS "puzzle_progress_table" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "puzzle_type" TEXT NOT NULL, "puzzle_id" TEXT NOT NULL, "grid_state" TEXT NULL, "completed" INTEGER NOT NULL DEFAULT 0 CHECK ("completed" IN (0, 1)), "puzzle_date" INTEGER NULL, PRIMARY KEY ("id"));)"},
        {"sync_queue",
         R"(CREATE TABLE IF NOT EXISTS "sync_queue" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "entity" TEXT NOT NULL, "entity_id" TEXT NOT NULL, "operation" TEXT NOT NULL, "payload" TEXT NULL, "attempts" INTEGER NOT NULL DEFAULT 0, "created_at" INTEGER NOT NULL);)"},
        {"user_settings",
         R"(CREATE TABLE IF NOT EXISTS "user_settings" ("user_id" TEXT NOT NULL, "device_id" TEXT NOT NULL, "last_sync_at" INTEGER NULL, "performance_mode" INTEGER NOT NULL DEFAULT 0 CHECK ("performance_mode" IN (0, 1)), "active_month" INTEGER NULL, PRIMARY KEY ("user_id"));)"},
    };
    return tables;
}

inline QString goldenTable(const QString& name)
{
    // A linear search by table name, returning the statement of the first match.
    for (const auto& [n, sql] : goldenTables()) {
        if (n == name) {
            return sql;
        }
    }
    // An unknown name yields an empty string.
    return {};
}

// Version 1 had daily_plans up to mood and budget_entries up to atemporal_month.
inline const QString kDailyPlansV1 =
    R"(CREATE TABLE IF NOT EXISTS "daily_plans" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "atemporal_month" INTEGER NOT NULL, "atemporal_day" INTEGER NOT NULL, "time_blocks" TEXT NULL, "eisenhower" TEXT NULL, "para_manana" TEXT NULL, "am_tasks" TEXT NULL, "pm_tasks" TEXT NULL, "notes" TEXT NULL, "mood" TEXT NULL, PRIMARY KEY ("id"));)";
// From version 5, budget_entries adds nine columns after atemporal_month: entry_date through
// sort_order. From version 3, daily_plans adds five after mood: skincare_am through brain_dump.
inline const QString kBudgetEntriesV1 =
    R"(CREATE TABLE IF NOT EXISTS "budget_entries" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, "updated_at" INTEGER NOT NULL, "sync_status" TEXT NOT NULL, "title" TEXT NOT NULL, "amount" REAL NOT NULL, "category" TEXT NULL, "entry_type" TEXT NOT NULL DEFAULT 'expense', "atemporal_month" INTEGER NULL, PRIMARY KEY ("id"));)";

// The create statements a file of the given version holds.
inline QStringList tablesOfVersion(int version)
{
    // Version 1 gives seven statements, and version 2 adds six more for thirteen. Version 3
    // switches daily_plans to its golden form. Version 4 adds flashcards for fourteen, and version
    // 5 switches budget_entries. Fourteen matches the length of goldenTables, though flashcards
    // comes last here. Versions below 2 all give the version 1 set, and versions above 5 give the
    // version 5 set.
    QStringList out;
    // Text comes from goldenTable, so these four tables are the same in every version.
    for (const char* t : {"habits", "habit_logs", "goals", "calendar_events"}) {
        out << goldenTable(QString::fromLatin1(t));
    }
    // The ternary is parenthesised because << binds more tightly than ?:.
    out << (version >= 3 ? goldenTable(QStringLiteral("daily_plans")) : kDailyPlansV1);
    out << (version >= 5 ? goldenTable(QStringLiteral("budget_entries")) : kBudgetEntriesV1);
    out << goldenTable(QStringLiteral("canvas_pages"));
    if (version >= 2) {
        for (const char* t : {"meal_plans", "study_sessions", "game_sessions", "puzzle_progress_table", "sync_queue",
                              "user_settings"}) {
            out << goldenTable(QString::fromLatin1(t));
        }
    }
    if (version >= 4) {
        out << goldenTable(QStringLiteral("flashcards"));
    }
    return out;
}

// Writes a file holding these statements and the given user version, and closes it.
inline void writeFile(const QString& path, const QStringList& statements, int userVersion)
{
    // The statements run one at a time in list order. The user version is a separate argument, so
    // a file can be given tables that match its version or not.
    auto c = platform::sql::Connection::open(path);
    for (const QString& s : statements) {
        c->execute(s);
    }
    // The user version is written after the tables. The file closes when c goes out of scope.
    c->setUserVersion(userVersion);
}

// What SQLite keeps of a create statement: without IF NOT EXISTS and the closing semicolon.
inline QString storedForm(QString statement)
{
    // Only the exact prefix with single spaces is replaced. For example, a statement starting
    // CREATE TABLE IF NOT EXISTS "habits" becomes CREATE TABLE "habits".
    statement.replace(QStringLiteral("CREATE TABLE IF NOT EXISTS "), QStringLiteral("CREATE TABLE "));
    // At most one trailing semicolon is removed, and a statement without one comes back unchanged.
    if (statement.endsWith(QLatin1Char(';'))) {
        statement.chop(1);
    }
    return statement;
}

}  // namespace plenora::test
