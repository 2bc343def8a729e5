// Rows read on the database's worker are freed there: the last copy let go on the UI thread
// puts their fields aside, and the worker frees them after the next turn of the event loop.
// Whether a row's fields still live shows in a copy of one of its texts, which shares the
// row's string until the fields are freed. The title is longer than the texts the connection
// keeps from read to read, so that only the row holds it.
#include "data/app_database.h"
#include "platform/sql/row_home.h"

#include "support/await.h"
#include "support/temp_dir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace plenora::test {
namespace {

class RowHomeTest : public ::testing::Test {
protected:
    static QString longTitle()
    {
        return QStringLiteral("Alquiler de marzo, ") +
               QString(QStringLiteral("con la luz y el agua del piso ")).repeated(6);
    }

    void SetUp() override
    {
        db.emplace(dir.file(QStringLiteral("plenora.sqlite")));
        auto written = db->onWorker([](platform::sql::Connection& c) {
            c.write({QStringLiteral("INSERT INTO budget_entries (id, user_id, updated_at, sync_status, title, amount) "
                                    "VALUES ('e1', 'guest', 100, 'pending', ?, 1.0)"),
                     {longTitle()}});
            return true;
        });
        written.waitForFinished();
        (void)written.result();
    }
    void TearDown() override
    {
        if (db) {
            await(db->close());
        }
    }

    std::vector<BudgetEntry> read() { return await(db->select(db->budgetEntries()).get()); }

    // A turn of the event loop, then time for the worker to free what it was sent then (it
    // frees between jobs); true once `text` no longer shares its string with a row.
    static bool freedSoon(const QString& text)
    {
        QCoreApplication::processEvents();
        for (int i = 0; i < 200 && !text.isDetached(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text.isDetached();
    }

    TempDir dir;
    std::optional<AppDatabase> db;
};

TEST_F(RowHomeTest, TheLastCopyLetGoOnTheUiThreadIsFreedByTheWorkerAfterTheEventLoopsTurn)
{
    std::vector<BudgetEntry> rows = read();
    ASSERT_EQ(rows.size(), 1u);
    const QString title = rows[0].title();
    BudgetEntry kept = rows[0];
    rows.clear();
    QCoreApplication::processEvents();
    (void)await(db->select(db->budgetEntries()).count());
    EXPECT_FALSE(title.isDetached()) << "freed while a copy of the row was still held";

    kept = BudgetEntry(BudgetEntry::Fields{.title = QStringLiteral("otra")});
    EXPECT_FALSE(title.isDetached()) << "freed on the UI thread";
    EXPECT_TRUE(freedSoon(title)) << "never freed";
}

TEST_F(RowHomeTest, RowsLetGoWhereTheWorkerCannotTakeThemAreFreedAtOnce)
{
    {
        // Made on this thread.
        const QString title = QStringLiteral("Hecho aquí %1").arg(1);
        std::optional<BudgetEntry> row(BudgetEntry(BudgetEntry::Fields{.title = title}));
        row.reset();
        EXPECT_TRUE(title.isDetached()) << "made on the UI thread";
    }
    {
        // Let go on a thread without an event loop.
        std::vector<BudgetEntry> rows = read();
        const QString title = rows[0].title();
        std::thread([rows = std::move(rows)]() mutable { rows.clear(); }).join();
        EXPECT_TRUE(title.isDetached()) << "let go on another thread";
    }
    {
        // Let go once the database has closed.
        std::vector<BudgetEntry> rows = read();
        const QString title = rows[0].title();
        await(db->close());
        rows.clear();
        QCoreApplication::processEvents();
        EXPECT_TRUE(title.isDetached()) << "let go after the close";
        db.reset();
    }
}

TEST_F(RowHomeTest, RowsOutliveTheirDatabase)
{
    std::vector<BudgetEntry> rows = read();
    const QString title = rows[0].title();
    await(db->close());
    db.reset();
    EXPECT_EQ(rows[0].title(), longTitle());
    rows.clear();
    QCoreApplication::processEvents();
    EXPECT_TRUE(title.isDetached());
}

// The blocks rows are made of, kept on the worker for its next rows: only for a row of the same
// size, a bounded number of them, and none once the worker has ended.
TEST(RowHomeBlocks, AKeptBlockGoesOnlyToARowOfItsSizeAndAtMostSoManyAreKept)
{
    platform::sql::RowHome* home = platform::sql::RowHome::make(nullptr);
    void* block = ::operator new(200);
    ASSERT_TRUE(home->keepBlock(block, 200));
    EXPECT_EQ(home->takeBlock(120), nullptr);
    EXPECT_EQ(home->takeBlock(200), block);
    EXPECT_EQ(home->takeBlock(200), nullptr);
    ::operator delete(block);

    std::vector<void*> refused;
    int kept = 0;
    for (int i = 0; i < 5000; ++i) {
        void* b = ::operator new(64);
        if (home->keepBlock(b, 64)) {
            ++kept;
        } else {
            refused.push_back(b);
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_FALSE(refused.empty()) << "every block kept";
    for (void* b : refused) {
        ::operator delete(b);
    }

    home->dropBlocks();
    EXPECT_EQ(home->takeBlock(64), nullptr);
    block = ::operator new(64);
    EXPECT_FALSE(home->keepBlock(block, 64)) << "kept after the end";
    ::operator delete(block);
}

}  // namespace
}  // namespace plenora::test
