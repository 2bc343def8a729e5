/*
 * Exercises BudgetRepository on the test database: what an added row holds and queues, how a month
 * is ordered, how an update appears in a watched month before it is stored, and what updates,
 * deletes and template seeding write and queue. The helpers read rows straight from the table with
 * the query builder, and putEntry writes rows that bypass the repository, so a test fully controls
 * the stamps and the queue. WorkerHold stops the database worker, which lets a test watch the
 * month list before a write lands and start several calls before any of them runs.
 */
#include "data/repositories/budget_repository.h"

#include "platform/system/uuid.h"
#include "repository_fixture.h"

namespace plenora::test {
namespace {

using platform::Clock;

class BudgetRepositoryTest : public RepositoryTest {
protected:
    BudgetRepository& repo() { return *container->read(budgetRepositoryProvider); }

    // Ordered by sort order then title, so a seeded month's fixed rows come back in template
    // order, 0 to 7.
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
    // Fails through at(0) when no row has the id, so callers must only ask for ids that exist.
    BudgetEntry row(const QString& id) { return rowsWhere(db().budgetEntries().id().equals(id)).at(0); }

    // Inserts directly with the given stamp, title equal to the id and amount 1.0, so nothing is
    // queued for sync.
    void putEntry(const QString& id, const QString& user, std::optional<qint64> month, const QString& type,
                  qint64 sortOrder, const QDateTime& updatedAt)
    {
        await(db().insert(db().budgetEntries(),
                          BudgetEntriesCompanion::insert(id, user, updatedAt, "pending", id, 1.0,
                                                         {.entryType = type, .atemporalMonth = month, .sortOrder = sortOrder})));
    }

    // The queued JSON for inserts and updates holds only id, title and entry_type, in this key
    // order, because entries are compared as whole strings.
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
    // Both adds queue an insert whose payload has only the id, title and type, whatever other
    // options were given.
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
    // Fields not given take the defaults: no saved total, sort order 0, unpaid, and every optional
    // field null.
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
    // For month 4 of the guest the order is by type (credit, fixed, income), then by sort order,
    // then newest stamp first, so fixed-1-new (t0+10) comes before fixed-1-old (t0). no-month,
    // theirs and may fall outside the read.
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
    // The month is read on the worker, so the first value seen is a loading one.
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

TEST(BudgetPlaceAsRead, MovesARowWithinItsTypeAndSortOrderOnlyWhenItsPlaceIsCertain)
{
    const QDateTime t0(QDate(2025, 6, 1), QTime(12, 0));
    auto entry = [&t0](const char* id, const char* type, qint64 sortOrder, int secs) {
        BudgetEntry::Fields f;
        f.id = QString::fromLatin1(id);
        f.userId = QStringLiteral("u");
        f.updatedAt = t0.addSecs(secs);
        f.syncStatus = QStringLiteral("synced");
        f.title = f.id;
        f.entryType = QString::fromLatin1(type);
        f.sortOrder = sortOrder;
        return BudgetEntry(f);
    };
    // As a read orders them: by type, sort order, newest change first.
    const std::vector<BudgetEntry> list = {entry("c", "credit", 0, 0),  entry("f1", "fixed", 0, 30),
                                           entry("f2", "fixed", 0, 20), entry("f3", "fixed", 0, 10),
                                           entry("f4", "fixed", 1, 50), entry("i", "income", 0, 0)};
    auto changed = [&](const char* id, int secs, const char* type = nullptr, std::optional<qint64> sortOrder = {}) {
        for (const BudgetEntry& e : list) {
            if (e.id() == QLatin1StringView(id)) {
                BudgetEntry::Fields f = e.fields();
                f.updatedAt = t0.addSecs(secs);
                f.title = QStringLiteral("nuevo");
                if (type) {
                    f.entryType = QString::fromLatin1(type);
                }
                if (sortOrder) {
                    f.sortOrder = *sortOrder;
                }
                return BudgetEntry(f);
            }
        }
        // An id that is not in the list gets a fresh fixed row, which placeAsRead must refuse.
        return entry(id, "fixed", 0, secs);
    };
    struct Case {
        const char* name;
        BudgetEntry stored;
        bool placed;
        QStringList order;
    };
    const Case cases[] = {
        {"newest of its group goes first", changed("f3", 40), true, {"c", "f3", "f1", "f2", "f4", "i"}},
        {"between two rows", changed("f1", 15), true, {"c", "f2", "f1", "f3", "f4", "i"}},
        {"oldest goes last of its group", changed("f1", 5), true, {"c", "f2", "f3", "f1", "f4", "i"}},
        {"stays where it is", changed("f2", 25), true, {"c", "f1", "f2", "f3", "f4", "i"}},
        {"alone in its group", changed("f4", 99), true, {"c", "f1", "f2", "f3", "f4", "i"}},
        {"a tie with another row", changed("f3", 30), false, {}},
        {"another type", changed("f3", 40, "income"), false, {}},
        {"another sort order", changed("f3", 40, nullptr, 1), false, {}},
        {"not in the list", changed("x", 40), false, {}},
    };
    QStringList before;
    for (const BudgetEntry& e : list) {
        before << e.id();
    }
    for (const Case& c : cases) {
        std::vector<BudgetEntry> rows = list;
        // On refusal the list must stay untouched; on success the changed row replaces the old one
        // with all its fields, including the new title.
        EXPECT_EQ(placeAsRead(rows, c.stored), c.placed) << c.name;
        QStringList ids;
        for (const BudgetEntry& e : rows) {
            ids << e.id();
        }
        EXPECT_EQ(ids, c.placed ? c.order : before) << c.name;
        if (c.placed) {
            const auto it = std::find_if(rows.begin(), rows.end(), [&c](const BudgetEntry& e) { return e.id() == c.stored.id(); });
            EXPECT_EQ(*it, c.stored) << c.name;
        }
    }
}

TEST_F(BudgetRepositoryTest, AMonthListShowsAnUpdateAtOnceWhereItsReadBackPutsItAndTakesBackAFailedOne)
{
    const QDateTime t0 = frozenNow().addDays(-1);
    // The three fixed rows with sort order 1 read as a, b, c (stamps 30, 20, 10), followed by the
    // income row d.
    putEntry("a", kGuest, 4, "fixed", 1, t0.addSecs(30));
    putEntry("b", kGuest, 4, "fixed", 1, t0.addSecs(20));
    putEntry("c", kGuest, 4, "fixed", 1, t0.addSecs(10));
    putEntry("d", kGuest, 4, "income", 0, t0);

    std::vector<std::vector<BudgetEntry>> seen;
    QObject context;
    container->listen(budgetMonthProvider(4), &context, [&seen](const AsyncValue<std::vector<BudgetEntry>>& v) {
        if (v.hasValue()) {
            seen.push_back(v.value());
        }
    });
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    const auto ids = [](const std::vector<BudgetEntry>& rows) {
        QStringList out;
        for (const BudgetEntry& e : rows) {
            out.append(e.id());
        }
        return out;
    };
    const auto read = [this] {
        const auto& t = db().budgetEntries();
        auto q = db().select(t);
        q.where(t.atemporalMonth().equals(4))
            .orderBy({t.entryType().asc(), t.sortOrder().asc(), t.updatedAt().desc(), t.rowIdDesc()});
        return await(q.get());
    };

    // The newest change: shown at the front of its ties before anything is stored, and the
    // same rows as the read back, to the last field.
    Clock::advance(std::chrono::seconds(5));
    BudgetEntry c = row("c");
    // With the worker held nothing is written yet, but the list already shows c at the front: the
    // placement happens when the update is called.
    auto hold = std::make_unique<WorkerHold>(db());
    QCoro::Task<void> update = repo().updateEntry(c.copyWith({.title = QStringLiteral("Luz"), .amount = 7.5}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(ids(seen.back()), (QStringList{"c", "a", "b", "d"}));
    hold->release();
    await(std::move(update));
    EXPECT_EQ(seen[1], read());
    // The read after the write matched the list already shown, so no further list is delivered.
    EXPECT_EQ(seen.size(), 2u);  // the read back was the same list: nothing more to show

    // A change that ties another row's stamp has no certain place: it waits for the read.
    const QDateTime now = Clock::now();
    // a gets a stamp one second ahead; the watched read then puts a before c.
    await(db().customStatement(QStringLiteral("UPDATE budget_entries SET updated_at = ? WHERE id = 'a'"),
                               {now.addSecs(1)}, {QStringLiteral("budget_entries")}));
    ASSERT_TRUE(waitUntil([&] { return ids(seen.back()) == QStringList{"a", "c", "b", "d"}; }));
    // Now the clock equals a's stamp, so b's update ties a and has no certain place; no list is
    // shown until the write is read back.
    Clock::advance(std::chrono::seconds(1));
    const size_t beforeTie = seen.size();
    const BudgetEntry b = row("b");
    hold = std::make_unique<WorkerHold>(db());
    update = repo().updateEntry(b.copyWith({.amount = 1.0}));
    EXPECT_EQ(seen.size(), beforeTie);
    hold->release();
    await(std::move(update));
    ASSERT_TRUE(waitUntil([&] { return seen.back() == read(); }));

    // A failed update is shown, then taken back to the rows read.
    await(db().customStatement(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON budget_entries BEGIN SELECT RAISE(ABORT, 'no'); END")));
    const std::vector<BudgetEntry> stored = read();
    Clock::advance(std::chrono::seconds(5));
    const BudgetEntry d = row("d");
    hold = std::make_unique<WorkerHold>(db());
    update = repo().updateEntry(d.copyWith({.title = QStringLiteral("Sueldo")}));
    // d is the last row, and its new title shows before the failed write runs.
    EXPECT_EQ(seen.back().back().title(), QStringLiteral("Sueldo"));
    hold->release();
    EXPECT_ANY_THROW(await(std::move(update)));
    // After the failure the list goes back to the rows as stored.
    EXPECT_EQ(seen.back(), stored);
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
    // Month and user are set here but left out of the write: the check below expects the stored
    // values.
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
    // The stamp comes from the clock at the update, not from the entry passed in.
    EXPECT_EQ(after.updatedAt(), frozenNow().addSecs(30));

    // Clearing the optional amounts writes NULLs.
    await(repo().updateEntry(after.copyWith({.budgetedAmount = std::nullopt, .paidAmount = std::nullopt})));
    EXPECT_FALSE(row("r").budgetedAmount() || row("r").paidAmount());

    // f still carries id "r", so this is a second update of r, now titled "Nada".
    await(repo().updateEntry(BudgetEntry(f).copyWith({.title = QStringLiteral("Nada")})));  // still id "r"
    f.id = QStringLiteral("missing");
    // No row has this id, so nothing changes in the table, yet an update is still queued.
    await(repo().updateEntry(BudgetEntry(f)));
    const std::vector<Queued> queuedBeforeDeletes = queued();
    await(repo().deleteEntry("r"));
    // Deleting an id with no row completes without an error and still queues a delete.
    await(repo().deleteEntry("missing"));
    EXPECT_TRUE(rowsWhere(db().budgetEntries().userId().equals(kGuest)).empty());

    // Each row's unsent updates are folded into one, the last title in it; the delete then takes
    // its place.
    const std::vector<Queued> edited{
        {"budget_entries", "r", "update", payload("r", "Nada", "credit")},
        {"budget_entries", "missing", "update", payload("missing", "Tarjeta", "credit")},
    };
    // The two updates of r leave one queued entry carrying the later title.
    EXPECT_EQ(queuedBeforeDeletes, edited);
    const std::vector<Queued> expected{
        {"budget_entries", "r", "delete", std::nullopt},
        {"budget_entries", "missing", "delete", std::nullopt},
    };
    // Each delete replaces its row's pending update, and a delete carries no payload.
    EXPECT_EQ(queued(), expected);
}

TEST_F(BudgetRepositoryTest, SeedingAddsTheTemplateOnceToAMonthWithoutFixedRows)
{
    // Fixed rows of another month and of another user do not count.
    putEntry("other-month", kGuest, 1, "fixed", 0, frozenNow());
    putEntry("other-user", QStringLiteral("ana"), 2, "fixed", 0, frozenNow());
    putEntry("variable", kGuest, 2, "variable", 0, frozenNow());

    // Both seeds are started while the worker is held, so neither sees the other's rows before it
    // runs; only one template may be added, eight rows and not sixteen.
    WorkerHold hold(db());
    std::vector<QCoro::Task<void>> seeds;
    seeds.push_back(repo().seedFixedTemplate(2));
    seeds.push_back(repo().seedFixedTemplate(2));
    hold.release();
    awaitAll(seeds);
    // The month now has fixed rows, so a later seed adds nothing.
    await(repo().seedFixedTemplate(2));

    const std::vector<BudgetEntry> rows = fixedRows(kGuest, 2);
    ASSERT_EQ(rows.size(), 8u);
    const std::vector<Queued> entries = queued();
    ASSERT_EQ(entries.size(), 8u);
    const QStringList titles{"Renta / Hipoteca", "Luz", "Agua", "Internet", "Plan de celular", "Despensa básica",
                             "Gasolina / Transporte", "Suscripciones (Netflix, Spotify, iCloud)"};
    for (int i = 0; i < 8; ++i) {
        // Template rows take sort orders 0 to 7 in title order, start at amount 0 and are queued
        // as inserts in that order.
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
