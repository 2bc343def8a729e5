#pragma once
// The five-year data set of the benches: what a daily user of the guest account has after five
// years, written straight into a database file in one transaction.
//
// - 20 daily habits, each ticked every day for five years (36,500 logs), up to the end of the
//   current week, so the week the habits page shows holds 140 of them;
// - a year of daily plans (366, one per calendar day);
// - 20,000 budget entries over the 12 months (about 1,670 a month, of every kind);
// - 5,000 calendar events, 20 goals, and 100,000 rows in the sync queue;
// - 600 note pages with their canvas content, 200 lessons with 12 cards each (a third of them
//   due, a sixth never reviewed), and a week of meals (28).
//
// `scale` multiplies the years of logs and the counts of entries, events and queued rows (ten
// times: fifty years of logs, 200,000 entries), unless `queuedTotal` gives the queue's size
// (a guest's years of changes, never sent: a million at either scale). The queued changes are
// the guest's, as the program records them.
#include "data/app_database.h"
#include "platform/sql/connection.h"
#include "platform/system/clock.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace plenora::bench {

inline const QString kGuestUser = QStringLiteral("local-guest-user");

// The Monday that starts the week of `day`.
inline QDate mondayOf(QDate day) { return day.addDays(1 - day.dayOfWeek()); }

struct FiveYearShape {
    int scale = 1;
    QDate today = platform::Clock::now().date();
    int habits = 20;
    int budgetEntries = 20000;
    int calendarEvents = 5000;
    int queuedRows = 100000;
    int queuedTotal = 0;  // when above 0, the queue's rows whatever the scale
    int notePages = 600;
    int lessons = 200;
    int cardsPerLesson = 12;

    // The first day with logs and the day after the last: whole weeks ending with the current.
    QDate lastWeek() const { return mondayOf(today); }
    QDate firstDay() const { return lastWeek().addDays(7 - 7 * 52 * 5 * scale); }
    QDate endDay() const { return lastWeek().addDays(7); }
};

inline void generateFiveYears(platform::sql::Connection& c, const FiveYearShape& shape)
{
    using platform::sql::SqlStatement;
    using platform::sql::SqlValue;
    c.execute(QStringLiteral("BEGIN"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    auto put = [&c](const QString& sql, std::vector<SqlValue> args) { c.write(SqlStatement{sql, std::move(args)}); };
    const QString pending = QStringLiteral("pending");
    const QString& user = kGuestUser;
    int day = 0;
    for (int month = 0; month < 12; ++month) {
        for (int d = 1; d <= QDate(2024, month + 1, 1).daysInMonth(); ++d, ++day) {
            put(QStringLiteral("INSERT INTO daily_plans (id, user_id, updated_at, sync_status, atemporal_month, "
                               "atemporal_day, time_blocks, gratitude_json, hydration_glasses) VALUES (?, ?, ?, ?, ?, "
                               "?, ?, ?, ?)"),
                {QStringLiteral("plan-%1").arg(day), user, now, pending, qint64(month), qint64(d),
                 QStringLiteral(R"([{"hour":9,"title":"Trabajo"},{"hour":18,"title":"Gimnasio"}])"),
                 QStringLiteral(R"(["sol","café","familia"])"), qint64(d % 9)});
        }
    }
    const QDate first = shape.firstDay();
    const int days = int(first.daysTo(shape.endDay()));
    for (int h = 0; h < shape.habits; ++h) {
        put(QStringLiteral("INSERT INTO habits (id, user_id, updated_at, sync_status, title, color, habit_type) "
                           "VALUES (?, ?, ?, ?, ?, '#B8E0D2', 'daily')"),
            {QStringLiteral("habit-%1").arg(h, 2, 10, QChar(u'0')), user, now, pending,
             QStringLiteral("Hábito %1").arg(h, 2, 10, QChar(u'0'))});
        for (int d = 0; d < days; ++d) {
            const qint64 at = QDateTime(first.addDays(d), QTime(0, 0)).toSecsSinceEpoch();
            put(QStringLiteral("INSERT INTO habit_logs (id, user_id, updated_at, sync_status, habit_id, logged_at, "
                               "completed, day_of_week) VALUES (?, ?, ?, ?, ?, ?, 1, ?)"),
                {QStringLiteral("log-%1-%2").arg(h).arg(d), user, at, pending,
                 QStringLiteral("habit-%1").arg(h, 2, 10, QChar(u'0')), at, qint64(d % 7)});
        }
    }
    for (int g = 0; g < 20; ++g) {
        put(QStringLiteral("INSERT INTO goals (id, user_id, updated_at, sync_status, title) VALUES (?, ?, ?, ?, ?)"),
            {QStringLiteral("goal-%1").arg(g), user, now, pending, QStringLiteral("Meta %1").arg(g)});
    }
    const char* types[] = {"income", "fixed", "variable", "credit", "savings", "hormiga"};
    for (int i = 0; i < shape.budgetEntries * shape.scale; ++i) {
        put(QStringLiteral("INSERT INTO budget_entries (id, user_id, updated_at, sync_status, title, amount, "
                           "entry_type, atemporal_month, entry_date, sort_order) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("budget-%1").arg(i), user, now - i, pending, QStringLiteral("Gasto %1").arg(i),
             double(i % 500) + 0.25, QString::fromLatin1(types[(i / 12) % 6]), qint64(i % 12), now - i * 3600,
             qint64(i % 8)});
    }
    for (int i = 0; i < shape.calendarEvents * shape.scale; ++i) {
        put(QStringLiteral("INSERT INTO calendar_events (id, user_id, updated_at, sync_status, title, "
                           "atemporal_month, atemporal_day, start_hour) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("event-%1").arg(i), user, now, pending, QStringLiteral("Evento %1").arg(i),
             qint64(i % 12), qint64(i % 28 + 1), qint64(i % 24)});
    }
    const char* pageTypes[] = {"note", "lines", "dots", "blank", "canvas", "vision"};
    for (int i = 0; i < shape.notePages * shape.scale; ++i) {
        put(QStringLiteral("INSERT INTO canvas_pages (id, user_id, updated_at, sync_status, title, content, page_type) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("page-%1").arg(i), user, now - qint64(i) * 7200, pending, QStringLiteral("Página %1").arg(i),
             QStringLiteral(R"({"strokes":[{"points":[[10,12],[14,18],[20,25],[31,40],[45,52]],"color":"#6B5B95",)"
                            R"("width":3}],"stickers":[{"emoji":"🌸","x":120,"y":80}],"backgroundColor":"#FFF8F0"})"),
             QString::fromLatin1(pageTypes[i % 6])});
    }
    for (int i = 0; i < shape.lessons * shape.scale; ++i) {
        const QString lesson = QStringLiteral("lesson-%1").arg(i);
        put(QStringLiteral("INSERT INTO study_sessions (id, user_id, updated_at, sync_status, topic, duration_minutes, "
                           "progress, session_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {lesson, user, now - qint64(i) * 86400, pending, QStringLiteral("Tema %1").arg(i), qint64(i % 90),
             qint64(i % 101), now - qint64(i) * 86400});
        for (int k = 0; k < shape.cardsPerLesson; ++k) {
            const int n = i * shape.cardsPerLesson + k;
            // Due (past), scheduled (future) or never reviewed (NULL).
            const SqlValue next = n % 6 == 0   ? SqlValue()
                                  : n % 3 == 0 ? SqlValue(now - qint64(n) * 60)
                                               : SqlValue(now + qint64(n) * 60);
            put(QStringLiteral("INSERT INTO flashcards (id, user_id, updated_at, sync_status, study_session_id, front, "
                               "back, interval_days, repetitions, next_review) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("card-%1").arg(n), user, now, pending, lesson, QStringLiteral("Pregunta %1").arg(n),
                 QStringLiteral("Respuesta %1").arg(n), qint64(n % 30), qint64(n % 5), next});
        }
    }
    const char* meals[] = {"Desayuno", "Almuerzo", "Cena", "Snack"};
    for (int day = 0; day < 7; ++day) {
        for (int m = 0; m < 4; ++m) {
            put(QStringLiteral("INSERT INTO meal_plans (id, user_id, updated_at, sync_status, week_index, day_index, "
                               "meal_type, recipe) VALUES (?, ?, ?, ?, 0, ?, ?, ?)"),
                {QStringLiteral("meal-%1-%2").arg(day).arg(m), user, now, pending, qint64(day),
                 QString::fromLatin1(meals[m]), QStringLiteral("Receta %1").arg(day * 4 + m)});
        }
    }
    const int queued = shape.queuedTotal > 0 ? shape.queuedTotal : shape.queuedRows * shape.scale;
    for (int i = 0; i < queued; ++i) {
        put(QStringLiteral("INSERT INTO sync_queue (entity, entity_id, operation, payload, created_at) VALUES (?, ?, "
                           "?, ?, ?)"),
            {QStringLiteral("habit_logs"), QStringLiteral("log-%1").arg(i), QStringLiteral("insert"),
             QStringLiteral(R"({"id":"log-%1","completed":true,"_owner":"local-guest-user"})").arg(i), now});
    }
    c.execute(QStringLiteral("COMMIT"));
}

// A database file in a temporary folder holding the data set.
struct FiveYearData {
    QTemporaryDir dir;
    FiveYearShape shape;
    std::unique_ptr<AppDatabase> db;

    explicit FiveYearData(FiveYearShape s = {}) : shape(s)
    {
        db = std::make_unique<AppDatabase>(path());
        auto generated = db->onWorker([this](platform::sql::Connection& c) {
            generateFiveYears(c, shape);
            return true;
        });
        generated.waitForFinished();
        (void)generated.result();
    }
    QString path() const { return dir.filePath(QStringLiteral("plenora.sqlite")); }
};

}  // namespace plenora::bench
