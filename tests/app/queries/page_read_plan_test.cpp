// The pages' list reads go through the indexes made for them, without sorting their rows (the
// budget month, the note pages and the lessons sort only each group of rows stamped in one
// second, by row id), and give the same rows in the same order as the plain plan did (a sort
// over the user's or the month's rows), ties included.
#include "app/repositories/repository_fixture.h"

#include "data/repositories/budget_repository.h"
#include "data/repositories/calendar_repository.h"
#include "data/repositories/flashcard_repository.h"

#include <gtest/gtest.h>

#include <vector>

namespace plenora::test {
namespace {

using platform::sql::Connection;
using platform::sql::SqlStatement;
using platform::sql::SqlValue;

// The indexes made for the list reads, beyond those of single columns.
const char* const kListIndexes[] = {"idx_budget_entries_user_month_rows", "idx_calendar_events_user_month_day",
                                    "idx_canvas_pages_user_updated_at",    "idx_study_sessions_user_updated_at",
                                    "idx_flashcards_user_next_review",     "idx_flashcards_user_session_front"};

struct PageRead {
    const char* name;
    SqlStatement statement;
    const char* index;  // the index the read goes through
    bool covering = false;  // read from the index alone
    // Ties of the index's order (rows of one second) are put in row-id order by a sort of each
    // group of ties alone, not of the whole list.
    bool tiesSorted = false;
};

class PageReadPlan : public RepositoryTest {
protected:
    // Rows with many ties in every ordering key, stored out of id order, with rows of another
    // user and of other months around them.
    void seed()
    {
        const qint64 now = frozenNow().toSecsSinceEpoch();
        auto done = db().onWorker([now](Connection& c) {
            auto put = [&c](const char* sql, std::vector<SqlValue> args) {
                c.write(SqlStatement{QString::fromLatin1(sql), std::move(args)});
            };
            const char* types[] = {"variable", "fixed", "income", "hormiga", "expense"};
            for (int k = 0; k < 90; ++k) {
                const int i = (k * 37) % 90;  // stored out of id order
                const QString user = i % 9 == 8 ? QStringLiteral("otro") : RepositoryTest::kGuest;
                put("INSERT INTO budget_entries (id, user_id, updated_at, sync_status, title, amount, entry_type, "
                    "atemporal_month, sort_order) VALUES (?, ?, ?, 'pending', 'L', 1.0, ?, ?, ?)",
                    {QStringLiteral("b%1").arg(i, 2, 10, QChar(u'0')), user, qint64(100 + i % 3),
                     QString::fromLatin1(types[i % 5]), qint64(i % 7 == 6 ? 5 : 4), qint64(i % 2)});
                put("INSERT INTO calendar_events (id, user_id, updated_at, sync_status, title, atemporal_month, "
                    "atemporal_day) VALUES (?, ?, 100, 'pending', 'E', ?, ?)",
                    {QStringLiteral("e%1").arg(i, 2, 10, QChar(u'0')), user, qint64(i % 7 == 6 ? 5 : 4),
                     qint64(1 + i % 4)});
                put("INSERT INTO canvas_pages (id, user_id, updated_at, sync_status, title) VALUES (?, ?, ?, "
                    "'pending', 'P')",
                    {QStringLiteral("p%1").arg(i, 2, 10, QChar(u'0')), user, qint64(10 + i % 3)});
                put("INSERT INTO study_sessions (id, user_id, updated_at, sync_status, topic) VALUES (?, ?, ?, "
                    "'pending', 'T')",
                    {QStringLiteral("s%1").arg(i, 2, 10, QChar(u'0')), user, qint64(10 + i % 4)});
                // Never reviewed, due (two moments), or not yet due.
                const SqlValue next = i % 4 == 0   ? SqlValue()
                                      : i % 4 == 3 ? SqlValue(now + 3600)
                                                   : SqlValue(now - 60 * (i % 2));
                put("INSERT INTO flashcards (id, user_id, updated_at, sync_status, study_session_id, front, back, "
                    "next_review) VALUES (?, ?, 100, 'pending', ?, ?, 'R', ?)",
                    {QStringLiteral("c%1").arg(i, 2, 10, QChar(u'0')), user, QStringLiteral("l%1").arg(i % 3),
                     QStringLiteral("Q%1").arg(i % 5), next});
            }
            return true;
        });
        done.waitForFinished();
        (void)done.result();
    }

    std::vector<PageRead> reads()
    {
        std::vector<PageRead> out;
        out.push_back({"budget month", container->read(budgetRepositoryProvider)->watchMonth(4)->statement(),
                       "idx_budget_entries_user_month_rows", true, true});
        out.push_back({"calendar month", container->read(calendarRepositoryProvider)->watchMonth(4)->statement(),
                       "idx_calendar_events_user_month_day"});
        {
            // As the notes page and the study page ask for them.
            const CanvasPagesTable& t = db().canvasPages();
            auto q = db().select(t);
            q.where(t.userId().equals(kGuest)).orderBy({t.updatedAt().desc(), t.rowIdDesc()});
            out.push_back({"note pages", q.statement(), "idx_canvas_pages_user_updated_at", false, true});
        }
        {
            const StudySessionsTable& t = db().studySessions();
            auto q = db().select(t);
            q.where(t.userId().equals(kGuest)).orderBy({t.updatedAt().desc(), t.rowIdDesc()});
            out.push_back({"lessons", q.statement(), "idx_study_sessions_user_updated_at", false, true});
        }
        out.push_back({"due cards", container->read(flashcardRepositoryProvider)->watchDueCards()->statement(),
                       "idx_flashcards_user_next_review"});
        out.push_back({"cards of a lesson",
                       container->read(flashcardRepositoryProvider)->watchSessionCards(QStringLiteral("l1"))->statement(),
                       "idx_flashcards_user_session_front"});
        return out;
    }

    QStringList ids(const SqlStatement& s)
    {
        const auto rows = db().selectOnWorker(s).result();
        QStringList out;
        const int id = rows->indexOf(QStringLiteral("id"));
        for (int i = 0; i < rows->rowCount(); ++i) {
            out << std::get<QString>(rows->at(i, id));
        }
        return out;
    }

    QString plan(const SqlStatement& s)
    {
        const auto rows = db().selectOnWorker({QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.args}).result();
        QString out;
        for (int i = 0; i < rows->rowCount(); ++i) {
            out += std::get<QString>(rows->at(i, rows->indexOf(QStringLiteral("detail")))) + QLatin1Char(';');
        }
        return out;
    }
};

TEST_F(PageReadPlan, ListReadsUseTheirIndexesAndKeepThePlainPlansOrder)
{
    seed();
    const std::vector<PageRead> all = reads();
    std::vector<QStringList> withIndexes;
    for (const PageRead& r : all) {
        const QString p = plan(r.statement);
        EXPECT_TRUE(p.contains(QLatin1StringView(r.index))) << r.name << ": " << p.toStdString();
        if (r.tiesSorted) {
            EXPECT_FALSE(p.contains(QStringLiteral("TEMP B-TREE FOR ORDER BY"))) << r.name << ": " << p.toStdString();
        } else {
            EXPECT_FALSE(p.contains(QStringLiteral("TEMP B-TREE"))) << r.name << ": " << p.toStdString();
        }
        if (r.covering) {
            EXPECT_TRUE(p.contains(QStringLiteral("COVERING INDEX"))) << r.name << ": " << p.toStdString();
        }
        withIndexes.push_back(ids(r.statement));
        EXPECT_GE(withIndexes.back().size(), 5) << r.name;
    }

    auto dropped = db().onWorker([](Connection& c) {
        for (const char* index : kListIndexes) {
            c.execute(QStringLiteral("DROP INDEX %1").arg(QLatin1StringView(index)));
        }
        return true;
    });
    dropped.waitForFinished();
    (void)dropped.result();

    for (size_t i = 0; i < all.size(); ++i) {
        // Prepared anew (a kept EXPLAIN would still show the plan it was made with).
        const SqlStatement plain{QStringLiteral("/* plain */ ") + all[i].statement.sql, all[i].statement.args};
        const QString p = plan(plain);
        EXPECT_TRUE(p.contains(QStringLiteral("TEMP B-TREE"))) << all[i].name << ": " << p.toStdString();
        EXPECT_EQ(ids(plain), withIndexes[i]) << all[i].name;
    }
}

}  // namespace
}  // namespace plenora::test
