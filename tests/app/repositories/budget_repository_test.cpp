#include "data/repositories/budget_repository.h"

#include "platform/system/uuid.h"
#include "repository_fixture.h"

namespace plenora::test {
namespace {

using platform::Clock;

class BudgetRepositoryTest : public RepositoryTest {
protected:
    BudgetRepository& repo() { return *container->read(budgetRepositoryProvider); }

    std::vector<BudgetEntry> rowsWhere(platform::sql::Expr where)
    {
        const auto& t = db().budgetEntries();
        auto q = db().select(t);
        q.where(std::move(where)).orderBy({t.sortOrder().asc(), t.title().asc()});
        return await(q.get());
    }
    std::vector<BudgetEntry> fixedRows(const QString& user, int month)
    {
        const auto& t = db().budgetEntries();
        return rowsWhere(t.userId().equals(user) && t.atemporalMonth().equals(month) && t.entryType().equals("fixed"));
    }
    BudgetEntry row(const QString& id) { return rowsWhere(db().budgetEntries().id().equals(id)).at(0); }

    void putEntry(const QString& id, const QString& user, std::optional<qint64> month, const QString& type,
                  qint64 sortOrder, const QDateTime& updatedAt)
    {
        await(db().insert(db().budgetEntries(),
                          BudgetEntriesCompanion::insert(id, user, updatedAt, "pending", id, 1.0,
                                                         {.entryType = type, .atemporalMonth = month, .sortOrder = sortOrder})));
    }

    static QString payload(const QString& id, const QString& title, const QString& type)
    {
        return QStringLiteral(R"({"id":"%1","title":"%2","entry_type":"%3"})").arg(id, title, type);
    }
};

TEST_F(BudgetRepositoryTest, AddedRowsHoldTheGivenValuesAndTheDefaults)
{
    const QDateTime paidOn(QDate(2025, 6, 2), QTime(8, 15));
    await(repo().addEntry(12.5, "hormiga", 3, "Café"));
    await(repo().addEntry(300, "savings", 3, "Viaje",
                          {.category = QStringLiteral("Ocio"), .entryDate = paidOn, .goalTarget = 2000.0,
                           .savedTotal = 150.0, .sortOrder = 4}));
    const std::vector<Queued> entries = queued();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (Queued{"budget_entries", entries[0].entityId, "insert",
                                  payload(entries[0].entityId, "Café", "hormiga")}));
    EXPECT_EQ(entries[1], (Queued{"budget_entries", entries[1].entityId, "insert",
                                  payload(entries[1].entityId, "Viaje", "savings")}));

    const BudgetEntry plain = row(entries[0].entityId);
    EXPECT_TRUE(platform::isUuidV4(plain.id()));
    EXPECT_EQ(plain.userId(), kGuest);
    EXPECT_EQ(plain.updatedAt(), frozenNow());
    EXPECT_EQ(plain.syncStatus(), "pending");
    EXPECT_EQ(plain.amount(), 12.5);
    EXPECT_EQ(plain.atemporalMonth(), std::optional<qint64>(3));
    EXPECT_EQ(plain.savedTotal(), 0.0);
    EXPECT_EQ(plain.sortOrder(), 0);
    EXPECT_FALSE(plain.isPaid());
    EXPECT_FALSE(plain.category() || plain.entryDate() || plain.dueDate() || plain.cutOffDate() ||
                 plain.budgetedAmount() || plain.paidAmount() || plain.goalTarget());

    const BudgetEntry full = row(entries[1].entityId);
    EXPECT_EQ(full.category(), std::optional<QString>(QStringLiteral("Ocio")));
    EXPECT_EQ(full.entryDate(), std::optional<QDateTime>(paidOn));
    EXPECT_EQ(full.goalTarget(), std::optional<double>(2000.0));
    EXPECT_EQ(full.savedTotal(), 150.0);
    EXPECT_EQ(full.sortOrder(), 4);
}

TEST_F(BudgetRepositoryTest, AMonthIsOrderedByTypeThenSortOrderThenLatestChangeFirst)
{
    const QDateTime t0 = frozenNow().addDays(-1);
    putEntry("fixed-1-old", kGuest, 4, "fixed", 1, t0);
    putEntry("fixed-1-new", kGuest, 4, "fixed", 1, t0.addSecs(10));
    putEntry("fixed-0", kGuest, 4, "fixed", 0, t0);
    putEntry("credit", kGuest, 4, "credit", 9, t0);
    putEntry("income", kGuest, 4, "income", 0, t0);
    putEntry("no-month", kGuest, std::nullopt, "fixed", 0, t0);
    putEntry("theirs", QStringLiteral("ana"), 4, "fixed", 0, t0);
    putEntry("may", kGuest, 5, "fixed", 0, t0);

    std::vector<AsyncValue<std::vector<BudgetEntry>>> seen;
    QObject context;
    container->listen(budgetMonthProvider(4), &context, [&seen](const auto& v) { seen.push_back(v); });
    EXPECT_TRUE(container->read(budgetMonthProvider(4)).isLoading());
    const auto ids = [&seen] {
        QStringList out;
        for (const BudgetEntry& e : seen.back().value()) {
            out.append(e.id());
        }
        return out;
    };
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(ids(), (QStringList{"credit", "fixed-0", "fixed-1-new", "fixed-1-old", "income"}));

    // A change moves a row to the front of its ties.
    await(repo().updateEntry(row("fixed-1-old").copyWith({.amount = 5.0})));
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(ids(), (QStringList{"credit", "fixed-0", "fixed-1-old", "fixed-1-new", "income"}));
}

TEST_F(BudgetRepositoryTest, UpdateWritesTheEditableContentByIdAndDeleteQueuesWithoutPayload)
{
    putEntry("r", kGuest, 3, "credit", 2, frozenNow().addDays(-1));
    BudgetEntry::Fields f = row("r").fields();
    f.title = QStringLiteral("Tarjeta");
    f.amount = 80.25;
    f.category = QStringLiteral("Banco");
    f.dueDate = QDateTime(QDate(2025, 7, 1), QTime(0, 0));
    f.cutOffDate = QDateTime(QDate(2025, 6, 25), QTime(0, 0));
    f.budgetedAmount = 100.0;
    f.paidAmount = 20.0;
    f.isPaid = true;
    f.savedTotal = 3.0;
    f.sortOrder = 6;
    f.atemporalMonth = 9;                    // not written: the row keeps its month
    f.userId = QStringLiteral("someone");    // nor its user
    Clock::advance(std::chrono::seconds(30));
    await(repo().updateEntry(BudgetEntry(f)));

    const BudgetEntry after = row("r");
    EXPECT_EQ(after.title(), "Tarjeta");
    EXPECT_EQ(after.amount(), 80.25);
    EXPECT_EQ(after.category(), f.category);
    EXPECT_EQ(after.dueDate(), f.dueDate);
    EXPECT_EQ(after.cutOffDate(), f.cutOffDate);
    EXPECT_EQ(after.budgetedAmount(), f.budgetedAmount);
    EXPECT_EQ(after.paidAmount(), f.paidAmount);
    EXPECT_TRUE(after.isPaid());
    EXPECT_EQ(after.savedTotal(), 3.0);
    EXPECT_EQ(after.sortOrder(), 6);
    EXPECT_EQ(after.atemporalMonth(), std::optional<qint64>(3));
    EXPECT_EQ(after.userId(), kGuest);
    EXPECT_EQ(after.updatedAt(), frozenNow().addSecs(30));

    // Clearing the optional amounts writes NULLs.
    await(repo().updateEntry(after.copyWith({.budgetedAmount = std::nullopt, .paidAmount = std::nullopt})));
    EXPECT_FALSE(row("r").budgetedAmount() || row("r").paidAmount());

    await(repo().updateEntry(BudgetEntry(f).copyWith({.title = QStringLiteral("Nada")})));  // still id "r"
    f.id = QStringLiteral("missing");
    await(repo().updateEntry(BudgetEntry(f)));
    await(repo().deleteEntry("r"));
    await(repo().deleteEntry("missing"));
    EXPECT_TRUE(rowsWhere(db().budgetEntries().userId().equals(kGuest)).empty());

    const std::vector<Queued> expected{
        {"budget_entries", "r", "update", payload("r", "Tarjeta", "credit")},
        {"budget_entries", "r", "update", payload("r", "Tarjeta", "credit")},
        {"budget_entries", "r", "update", payload("r", "Nada", "credit")},
        {"budget_entries", "missing", "update", payload("missing", "Tarjeta", "credit")},
        {"budget_entries", "r", "delete", std::nullopt},
        {"budget_entries", "missing", "delete", std::nullopt},
    };
    EXPECT_EQ(queued(), expected);
}

TEST_F(BudgetRepositoryTest, SeedingAddsTheTemplateOnceToAMonthWithoutFixedRows)
{
    // Fixed rows of another month and of another user do not count.
    putEntry("other-month", kGuest, 1, "fixed", 0, frozenNow());
    putEntry("other-user", QStringLiteral("ana"), 2, "fixed", 0, frozenNow());
    putEntry("variable", kGuest, 2, "variable", 0, frozenNow());

    WorkerHold hold(db());
    std::vector<QCoro::Task<void>> seeds;
    seeds.push_back(repo().seedFixedTemplate(2));
    seeds.push_back(repo().seedFixedTemplate(2));
    hold.release();
    awaitAll(seeds);
    await(repo().seedFixedTemplate(2));

    const std::vector<BudgetEntry> rows = fixedRows(kGuest, 2);
    ASSERT_EQ(rows.size(), 8u);
    const std::vector<Queued> entries = queued();
    ASSERT_EQ(entries.size(), 8u);
    const QStringList titles{"Renta / Hipoteca", "Luz", "Agua", "Internet", "Plan de celular", "Despensa básica",
                             "Gasolina / Transporte", "Suscripciones (Netflix, Spotify, iCloud)"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rows[i].sortOrder(), i);
        EXPECT_EQ(rows[i].title(), titles[i]);
        EXPECT_EQ(rows[i].amount(), 0.0);
        EXPECT_EQ(entries[i], (Queued{"budget_entries", rows[i].id(), "insert", payload(rows[i].id(), titles[i], "fixed")}));
    }
    EXPECT_EQ(fixedRows(QStringLiteral("ana"), 2).size(), 1u);
    EXPECT_EQ(fixedRows(kGuest, 1).size(), 1u);

    // One fixed row of any title is enough.
    putEntry("mine", kGuest, 6, "fixed", 3, frozenNow());
    await(repo().seedFixedTemplate(6));
    EXPECT_EQ(fixedRows(kGuest, 6).size(), 1u);
    EXPECT_EQ(queued().size(), 8u);
}

}  // namespace
}  // namespace plenora::test
