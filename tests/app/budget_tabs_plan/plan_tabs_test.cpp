// The fixed, credit and savings pages of the budget sheet on a temp database: each page is fed
// the month's live list the way the tab view feeds it (the empty month at once, then every
// emission).

#include "features/budget/tabs/credit_tab.h"
#include "features/budget/tabs/fixed_tab.h"
#include "features/budget/tabs/fixed_tab_state.h"
#include "features/budget/tabs/savings_progress.h"
#include "features/budget/tabs/savings_progress_cell.h"
#include "features/budget/tabs/savings_tab.h"

#include "app/repositories/repository_fixture.h"
#include "data/repositories/budget_repository.h"
#include "features/budget/excel_editors.h"
#include "features/budget/excel_table.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>

namespace plenora::test {
namespace {

using namespace std::chrono_literals;

// Builds one plan page on its own, with no screen, and feeds it a month. Rows are read back
// through a fresh watchMonth query. The fixture can also hold the database file's write lock from
// a second sqlite connection, so the app's writes fail.
class PlanTabsTest : public RepositoryTest {
protected:
    std::shared_ptr<BudgetRepository> repository() { return container->read(budgetRepositoryProvider); }

    // A page shown on screen and fed its month.
    template <typename Page>
    std::unique_ptr<Page> open(int month)
    {
        auto page = std::make_unique<Page>(*container);
        page->resize(1000, 700);
        page->show();
        // The empty summary stands for the loading state until the live list's first emission.
        page->setMonth(BudgetMonthSummary(std::vector<BudgetEntry>{}), month);  // still loading
        auto live = repository()->watchMonth(month);
        Page* raw = page.get();
        live->listen(
            raw, [raw, month](const std::vector<BudgetEntry>& rows) { raw->setMonth(BudgetMonthSummary(rows), month); },
            [](std::exception_ptr) { ADD_FAILURE() << "the month's list failed"; });
        // Every query stays held here for the rest of the test, even after its page is reset.
        feeds_.push_back(live);
        return page;
    }

    std::vector<BudgetEntry> stored(int month, const QString& type)
    {
        std::vector<BudgetEntry> out;
        // firstRows takes the first emission of a new query, so this is the month as stored now,
        // not as the page shows it.
        for (const BudgetEntry& e : firstRows(repository()->watchMonth(month))) {
            if (e.entryType() == type) {
                out.push_back(e);
            }
        }
        return out;
    }

    std::optional<BudgetEntry> storedById(int month, const QString& id)
    {
        for (const BudgetEntry& e : firstRows(repository()->watchMonth(month))) {
            if (e.id() == id) {
                return e;
            }
        }
        return std::nullopt;
    }

    // Waits until the month's own template checks (and so every earlier one) have ended.
    void settleTemplate(int month) { await(repository()->seedFixedTemplate(month)); }

    QString addEntry(int month, const QString& type, const QString& title, double amount, BudgetEntryOptions options = {})
    {
        await(repository()->addEntry(amount, type, month, title, options));
        // Advancing after the write keeps the next add newer; with no match the function returns
        // an empty id.
        platform::Clock::advance(2s);  // the next write is newer
        for (const BudgetEntry& e : stored(month, type)) {
            if (e.title() == title) {
                return e.id();
            }
        }
        return {};
    }

    // Null when the cell's content is not a QLineEdit.
    static QLineEdit* editorAt(ExcelRow* row, int column) { return qobject_cast<QLineEdit*>(row->cell(column)->content()); }
    static ExcelCheckbox* checkAt(ExcelRow* row, int column)
    {
        return qobject_cast<ExcelCheckbox*>(row->cell(column)->content());
    }
    static QStringList headerTexts(ExcelTable* table)
    {
        QStringList out;
        for (ExcelCell* c : table->header()->cells()) {
            out << c->text();
        }
        return out;
    }
    // The title editor is column 0 on every plan page.
    static QString titleOf(ExcelRow* row) { return editorAt(row, 0)->text(); }

    // Another program holding the database for writing: a write fails once the busy time is up
    // (set short before the file opens).
    void holdLock()
    {
        // A first query makes the fixture's own connection open the file, taking its busy timeout,
        // before the second connection holds the lock.
        await(db().customSelect(QStringLiteral("SELECT 1")));
        ASSERT_EQ(sqlite3_open(dir.file(QStringLiteral("plenora.sqlite")).toUtf8().constData(), &other_), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once; the app's writes then wait out the busy
        // timeout and fail, while reads still go through.
        ASSERT_EQ(sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void releaseLock()
    {
        // Does nothing once released, so TearDown can call it whether or not a test still holds
        // the lock.
        if (other_) {
            sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other_);
            other_ = nullptr;
        }
    }
    void TearDown() override
    {
        // The lock is released first, so the other connection is closed before the base fixture's
        // teardown.
        releaseLock();
        RepositoryTest::TearDown();
    }

private:
    std::vector<std::shared_ptr<platform::sql::LiveQuery<BudgetEntry>>> feeds_;
    sqlite3* other_ = nullptr;
};

TEST_F(PlanTabsTest, FixedPageSeedsTheTemplateOnceAndShowsItEmpty)
{
    auto page = open<FixedTab>(3);
    // An empty month gets the eight-row fixed template on its own.
    ASSERT_TRUE(waitUntil([&] { return page->table()->rows().size() == 8; }));
    // The seeding has ended before the database is read.
    settleTemplate(3);

    std::vector<BudgetEntry> rows = stored(3, QStringLiteral("fixed"));
    // Sorted by sortOrder, since stored() gives no order of its own.
    std::sort(rows.begin(), rows.end(), [](const BudgetEntry& a, const BudgetEntry& b) { return a.sortOrder() < b.sortOrder(); });
    ASSERT_EQ(rows.size(), kFixedExpenseTemplate.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].title(), QString::fromUtf8(kFixedExpenseTemplate[i].title));
        // Each template row's sortOrder is its index in kFixedExpenseTemplate.
        EXPECT_EQ(rows[i].sortOrder(), qint64(i));
        EXPECT_EQ(rows[i].amount(), 0.0);
        EXPECT_FALSE(rows[i].budgetedAmount().has_value());
    }
    EXPECT_EQ(rows[7].title(), "Suscripciones (Netflix, Spotify, iCloud)");

    EXPECT_EQ(page->table()->title(), "2. Gastos fijos (obligatorios)");
    EXPECT_EQ(headerTexts(page->table()), QStringList({"Concepto", "Fecha límite", "Presupuestado", "Real", "✔"}));
    for (int i = 0; i < 8; ++i) {
        ExcelRow* row = page->table()->rows()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(titleOf(row), QString::fromUtf8(kFixedExpenseTemplate[std::size_t(i)].title));
        // "—" is shown while a row has no due date.
        EXPECT_EQ(row->cell(1)->text(), "—");
        EXPECT_EQ(editorAt(row, 2)->text(), "0.00");
        EXPECT_EQ(editorAt(row, 3)->text(), "0.00");
        ASSERT_TRUE(checkAt(row, 4));
        EXPECT_FALSE(checkAt(row, 4)->value());
    }
    EXPECT_EQ(page->table()->footer()->cell(0)->text(), "TOTALES");
    EXPECT_EQ(page->budgetedTotalCell()->text(), "$0.00");
    EXPECT_EQ(page->realTotalCell()->text(), "$0.00");

    // Shown again later: the month has its fixed rows, so nothing is added.
    page.reset();
    auto again = open<FixedTab>(3);
    // Waiting until the new page's check has begun lets settleTemplate cover it too.
    ASSERT_TRUE(waitUntil([&] { return again->state()->checkStarted(); }));
    settleTemplate(3);
    EXPECT_EQ(stored(3, QStringLiteral("fixed")).size(), 8u);
    // Another month stays untouched by a page that showed month 3.
    EXPECT_TRUE(stored(4, QStringLiteral("fixed")).empty());
}

TEST_F(PlanTabsTest, FixedPageMadeTwiceInQuickSuccessionSeedsOnce)
{
    {
        // Both checks start while the database is still busy, so neither has seen a row yet.
        WorkerHold hold(db());
        auto first = open<FixedTab>(6);
        ASSERT_TRUE(waitUntil([&] { return first->state()->checkStarted(); }));
        first.reset();
        auto second = open<FixedTab>(6);
        ASSERT_TRUE(waitUntil([&] { return second->state()->checkStarted(); }));
        // Once released, both queued checks run.
        hold.release();
        settleTemplate(6);
    }
    std::vector<BudgetEntry> rows = stored(6, QStringLiteral("fixed"));
    // Eight rows, not sixteen: the template went in once.
    ASSERT_EQ(rows.size(), 8u);
    std::vector<qint64> orders;
    for (const BudgetEntry& e : rows) {
        orders.push_back(e.sortOrder());
    }
    std::sort(orders.begin(), orders.end());
    // Each sort order from 0 to 7 appears exactly once.
    EXPECT_EQ(orders, (std::vector<qint64>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(PlanTabsTest, FixedTotalsAddBudgetedAndRealAmountsApart)
{
    const QString renta = addEntry(5, "fixed", "Renta", 100);
    const QString luz = addEntry(5, "fixed", "Luz", 50);
    addEntry(5, "fixed", "Agua", 0);
    // The budgeted amounts are set through updateEntry, since addEntry is only given the real
    // amount.
    for (const auto& [id, budgeted] : {std::pair{renta, 8000.0}, std::pair{luz, 500.0}}) {
        BudgetEntry::Changes c;
        c.budgetedAmount = std::optional<double>(budgeted);
        await(repository()->updateEntry(storedById(5, id)->copyWith(c)));
    }
    auto page = open<FixedTab>(5);
    // 8000 + 500 budgeted; the zero-row "Agua" adds nothing.
    ASSERT_TRUE(waitUntil([&] { return page->budgetedTotalCell()->text() == "$8500.00"; }));
    // 100 + 50 + 0 real.
    EXPECT_EQ(page->realTotalCell()->text(), "$150.00");
    settleTemplate(5);
    EXPECT_EQ(stored(5, QStringLiteral("fixed")).size(), 3u);  // the month had fixed rows: no template
}

TEST_F(PlanTabsTest, FixedAddButtonPutsNewRowsFirstNewestOnTop)
{
    auto page = open<FixedTab>(2);
    ASSERT_TRUE(waitUntil([&] { return page->table()->rows().size() == 8; }));
    settleTemplate(2);
    auto* add = qobject_cast<QAbstractButton*>(page->table()->action());
    ASSERT_TRUE(add);

    platform::Clock::advance(2s);
    add->click();
    ASSERT_TRUE(waitUntil([&] { return page->table()->rows().size() == 9; }));
    // The added row sits above the template's first row.
    const QString firstAdded = page->table()->rows()[0]->key();
    EXPECT_EQ(titleOf(page->table()->rows()[0]), "Nuevo gasto fijo");
    EXPECT_EQ(titleOf(page->table()->rows()[1]), "Renta / Hipoteca");

    platform::Clock::advance(2s);
    // The add button stays disabled while an add runs.
    ASSERT_TRUE(waitUntil([&] { return add->isEnabled(); }));  // the first add has ended
    add->click();
    ASSERT_TRUE(waitUntil([&] { return page->table()->rows().size() == 10; }));
    EXPECT_EQ(titleOf(page->table()->rows()[0]), "Nuevo gasto fijo");
    EXPECT_NE(page->table()->rows()[0]->key(), firstAdded);
    // The first added row moves down one place under the newer one.
    EXPECT_EQ(page->table()->rows()[1]->key(), firstAdded);
    EXPECT_EQ(titleOf(page->table()->rows()[2]), "Renta / Hipoteca");

    const std::optional<BudgetEntry> added = storedById(2, firstAdded);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->entryType(), "fixed");
    EXPECT_EQ(added->amount(), 0.0);
    // sortOrder 0, the same as the template's first row, yet it is shown above that row.
    EXPECT_EQ(added->sortOrder(), 0);
    EXPECT_FALSE(added->entryDate().has_value());
}

TEST_F(PlanTabsTest, CreditRowsShowTheirColumnsAndTheTickStoresPaid)
{
    auto page = open<CreditTab>(1);
    EXPECT_EQ(page->table()->title(), "4. Control de tarjetas y deudas");
    EXPECT_EQ(headerTexts(page->table()),
              QStringList({"Nombre", "Corte", "Límite pago", "Pago s/interés", "Pagado", "✔"}));
    // The credit table has no totals footer.
    EXPECT_FALSE(page->table()->footer());

    auto* add = qobject_cast<QAbstractButton*>(page->table()->action());
    ASSERT_TRUE(add);
    add->click();
    ASSERT_TRUE(waitUntil([&] { return page->table()->rows().size() == 1; }));
    ExcelRow* row = page->table()->rows()[0];
    EXPECT_EQ(titleOf(row), "Tarjeta / Deuda");
    EXPECT_EQ(row->cell(1)->text(), "—");
    EXPECT_EQ(row->cell(2)->text(), "—");
    EXPECT_EQ(editorAt(row, 3)->text(), "0.00");
    EXPECT_EQ(editorAt(row, 4)->text(), "0.00");
    ASSERT_TRUE(checkAt(row, 5));
    EXPECT_FALSE(checkAt(row, 5)->value());

    const QString id = row->key();
    // A real mouse click on the inner check box.
    QTest::mouseClick(checkAt(row, 5)->checkBox(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<BudgetEntry> e = storedById(1, id);
        return e && e->isPaid();
    }));
    EXPECT_EQ(stored(1, QStringLiteral("credit")).size(), 1u);
    // The tick shows the stored paid state once the list emits again.
    EXPECT_TRUE(waitUntil([&] { return checkAt(page->table()->rows()[0], 5)->value(); }));
}

TEST_F(PlanTabsTest, FixedAddsWithinOneSecondComeNewestFirst)
{
    auto page = open<FixedTab>(2);
    ASSERT_TRUE(waitUntil([&] { return page->table()->rows().size() == 8; }));
    settleTemplate(2);
    auto* add = qobject_cast<QAbstractButton*>(page->table()->action());
    ASSERT_TRUE(add);
    // The clock stands still: every add is stamped with the second of the template's rows.
    QStringList added;  // newest first
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(waitUntil([&] { return add->isEnabled(); }));
        // The keys before each click are recorded, so the one new key can be found afterwards.
        QSet<QString> before;
        for (ExcelRow* r : page->table()->rows()) {
            before.insert(r->key());
        }
        add->click();
        ASSERT_TRUE(waitUntil([&] { return page->table()->rows().size() == 9 + i; }));
        for (ExcelRow* r : page->table()->rows()) {
            if (!before.contains(r->key())) {
                // Prepending keeps the added list newest first.
                added.prepend(r->key());
            }
        }
    }
    // The last add has ended before the order is read.
    ASSERT_TRUE(waitUntil([&] { return add->isEnabled(); }));
    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        shown << page->table()->rows()[i]->key();
    }
    EXPECT_EQ(shown, added);
    // The five added rows come before the template's first row.
    EXPECT_EQ(titleOf(page->table()->rows()[5]), "Renta / Hipoteca");
    // As a fresh read of the month gives them.
    QStringList read;
    for (const BudgetEntry& e : stored(2, QStringLiteral("fixed"))) {
        if (e.title() == "Nuevo gasto fijo") {
            read << e.id();
        }
    }
    // The fresh read lists the same-second rows in the same order as the page.
    EXPECT_EQ(read, added);
}

TEST_F(PlanTabsTest, AFailedCellWriteShowsTheStoredValueAgainAndIsNotSentWithTheNextChange)
{
    db().setBusyTimeout(200);  // taken when the file opens
    auto page = open<CreditTab>(1);
    // Added after the page opens, so the row arrives through an emission.
    const QString id = addEntry(1, QStringLiteral("credit"), QStringLiteral("Visa"), 0);
    ASSERT_TRUE(waitUntil([&] { return page->table()->rows().size() == 1; }));
    ExcelRow* row = page->table()->rows()[0];
    ExcelCheckbox* box = checkAt(row, 5);
    ASSERT_FALSE(box->value());

    // From here on every write fails after the 200 ms busy timeout.
    holdLock();
    QTest::mouseClick(box->checkBox(), Qt::LeftButton);
    EXPECT_TRUE(box->value());  // while its write runs
    // Refused: the mark shows the stored state again.
    ASSERT_TRUE(waitUntil([&] { return !box->value(); }));
    // Release only after the failure has shown, so the refused write is not retried with the lock
    // free.
    releaseLock();
    // The paid state stays unpaid in the database.
    EXPECT_FALSE(storedById(1, id)->isPaid());

    // The next change of the row sends its own column only.
    QLineEdit* title = editorAt(row, 0);
    title->setFocus();
    QTest::keyClick(title, Qt::Key_End);
    // Typing at the end turns "Visa" into "Visa Oro".
    QTest::keyClicks(title, " Oro");
    ASSERT_TRUE(waitUntil([&] { return storedById(1, id)->title() == "Visa Oro"; }));
    // Only the title was sent: the earlier refused tick did not ride along with it.
    EXPECT_FALSE(storedById(1, id)->isPaid());
    EXPECT_FALSE(checkAt(page->table()->rows()[0], 5)->value());
}

TEST_F(PlanTabsTest, AMoneyCellSayingAnotherValueThanTheStoredOneIsMarkedNotSaved)
{
    db().setBusyTimeout(200);
    auto page = open<CreditTab>(1);
    const QString id = addEntry(1, QStringLiteral("credit"), QStringLiteral("Visa"), 0);
    ASSERT_TRUE(waitUntil([&] { return page->table()->rows().size() == 1; }));
    auto* cell = qobject_cast<ExcelTextField*>(editorAt(page->table()->rows()[0], 4));
    ASSERT_TRUE(cell);
    const auto storedPaid = [&] { return storedById(1, id)->paidAmount(); };
    EXPECT_FALSE(cell->isUnsaved());

    cell->setFocus();
    cell->selectAll();
    // "1e30" parses as a finite double and is stored.
    QTest::keyClicks(cell, "1e30");
    ASSERT_TRUE(waitUntil([&] { return storedPaid() == std::optional<double>(1e30) && !cell->isUnsaved(); }));
    // "1e309" is no number a double holds: nothing is written, and the cell says so.
    QTest::keyClicks(cell, "9");
    // The cell keeps the text typed even though it is no finite number.
    EXPECT_EQ(cell->text(), "1e309");
    ASSERT_TRUE(waitUntil([&] { return cell->isUnsaved(); }));  // once no write of the cell runs
    EXPECT_EQ(cell->toolTip(), "No guardado");
    // The stored value is untouched.
    EXPECT_EQ(storedPaid(), std::optional<double>(1e30));
    // Back to what is stored: the mark goes.
    QTest::keyClick(cell, Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] { return !cell->isUnsaved(); }));
    EXPECT_EQ(cell->toolTip(), "");
    // An empty cell stores nothing and is marked too.
    cell->selectAll();
    // The cell is emptied.
    QTest::keyClick(cell, Qt::Key_Delete);
    ASSERT_TRUE(waitUntil([&] { return cell->isUnsaved(); }));
    EXPECT_EQ(storedPaid(), std::optional<double>(1e30));

    // A refused write marks the cell once it has failed; a later stored one clears it.
    holdLock();
    // The empty cell becomes "7", whose write fails under the lock.
    QTest::keyClicks(cell, "7");
    // While the write runs the cell is not yet marked.
    EXPECT_FALSE(cell->isUnsaved());  // while its write runs
    ASSERT_TRUE(waitUntil([&] { return cell->isUnsaved(); }));
    releaseLock();
    EXPECT_EQ(storedPaid(), std::optional<double>(1e30));
    // "75" is written once the lock is gone, and the mark clears.
    QTest::keyClicks(cell, "5");
    ASSERT_TRUE(waitUntil([&] { return storedPaid() == std::optional<double>(75) && !cell->isUnsaved(); }));
}

// A savings entry with the given goal target and saved total; it is never stored and only feeds
// SavingsProgress::of.
BudgetEntry goal(std::optional<double> target, double saved)
{
    BudgetEntry::Fields f;
    f.id = QStringLiteral("g");
    f.userId = QStringLiteral("u");
    f.title = QStringLiteral("Viaje");
    f.entryType = QStringLiteral("savings");
    f.goalTarget = target;
    f.savedTotal = saved;
    return BudgetEntry(f);
}

TEST(SavingsProgress, SavedTotalOverTheGoalLimitedToTheWhole)
{
    struct Case {
        std::optional<double> target;
        double saved;
        double fraction;
        const char* text;
    };
    // The fraction is saved over target, held within 0..1, and 0 when the target is missing, zero
    // or negative. The text shows the rounded percent and the saved total, e.g. 100/300 gives 33%
    // and 200/300 gives 67%; -50 saved still shows $-50.00.
    const Case cases[] = {
        {1000.0, 250, 0.25, "25% · $250.00"},
        {0.0, 250, 0, "0% · $250.00"},
        {std::nullopt, 250, 0, "0% · $250.00"},
        {-100.0, 250, 0, "0% · $250.00"},
        {1000.0, 1500, 1, "100% · $1500.00"},
        {1000.0, -50, 0, "0% · $-50.00"},
        {300.0, 100, 1.0 / 3.0, "33% · $100.00"},
        {300.0, 200, 2.0 / 3.0, "67% · $200.00"},
    };
    for (const Case& c : cases) {
        const SavingsProgress p = SavingsProgress::of(goal(c.target, c.saved));
        EXPECT_DOUBLE_EQ(p.fraction, c.fraction) << c.text;
        EXPECT_EQ(p.text, QString::fromUtf8(c.text));
    }
}

// Fills and confirms (or cancels) the open "Nueva meta de ahorro" dialog of a page.
void answerGoalDialog(QWidget* page, const QString& name, const QString& total, const QString& contribution,
                      bool save = true)
{
    auto* dialog = page->findChild<platform::ui::Dialog*>();
    ASSERT_TRUE(dialog);
    const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
    // Name, goal total and this month's contribution, in that order.
    ASSERT_EQ(fields.size(), 3);
    QTest::keyClicks(fields[0], name);
    QTest::keyClicks(fields[1], total);
    QTest::keyClicks(fields[2], contribution);
    ASSERT_EQ(dialog->actionButtons().size(), 2);
    // Button 0 is "Cancelar" and button 1 is "Guardar", as the goal test checks.
    dialog->actionButtons()[save ? 1 : 0]->click();
}

TEST_F(PlanTabsTest, NewGoalDialogAddsOnlyAConfirmedValidGoal)
{
    auto page = open<SavingsTab>(7);
    EXPECT_EQ(page->table()->title(), "5. Metas de ahorro");
    EXPECT_EQ(headerTexts(page->table()), QStringList({"Meta", "Meta total", "Aportación mes", "Progreso"}));

    // The add button opens the dialog with its title, hints and buttons.
    qobject_cast<QAbstractButton*>(page->table()->action())->click();
    auto* dialog = page->findChild<platform::ui::Dialog*>();
    ASSERT_TRUE(dialog);
    QStringList hints;
    for (QLineEdit* f : dialog->findChildren<QLineEdit*>()) {
        hints << f->placeholderText();
    }
    EXPECT_EQ(hints, QStringList({"Viaje, fondo de emergencia…", "Meta total $", "Aportación este mes $"}));
    EXPECT_EQ(dialog->actionButtons()[0]->text(), "Cancelar");
    EXPECT_EQ(dialog->actionButtons()[1]->text(), "Guardar");
    // Cancel closes the dialog, which the wait below confirms before going on.
    dialog->actionButtons()[0]->click();
    ASSERT_TRUE(waitUntil([&] { return !page->findChild<platform::ui::Dialog*>(); }));

    struct Case {
        const char* name;
        const char* total;
        const char* contribution;
        bool save;
    };
    // Each case fills the dialog and none may leave a stored goal.
    const Case dropped[] = {
        {"Viaje", "1000", "250", false},  // cancelled
        {"   ", "1000", "250", true},     // blank name
        {"Viaje", "1,000", "250", true},  // a comma is no decimal point here
        {"Viaje", "1000", "abc", true},
        {"Viaje", "inf", "250", true},
    };
    for (const Case& c : dropped) {
        SCOPED_TRACE(c.name + std::string(" ") + c.total + " " + c.contribution);
        // add() is started first because its dialog opens inside it; the task is awaited after the
        // button is pressed.
        auto task = page->add();
        answerGoalDialog(page.get(), QString::fromUtf8(c.name), c.total, c.contribution, c.save);
        await(std::move(task));
    }
    EXPECT_TRUE(stored(7, QStringLiteral("savings")).empty());

    auto task = page->add();
    // Spaces around the name are trimmed away when it is stored.
    answerGoalDialog(page.get(), QStringLiteral("  Viaje "), "1000", "250");
    await(std::move(task));
    const std::vector<BudgetEntry> goals = stored(7, QStringLiteral("savings"));
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals[0].title(), "Viaje");
    EXPECT_EQ(goals[0].amount(), 250.0);
    // The first contribution is both the month's amount and the saved total.
    EXPECT_EQ(goals[0].savedTotal(), 250.0);
    EXPECT_EQ(goals[0].goalTarget(), std::optional<double>(1000.0));
    // A new goal has no entry date.
    EXPECT_FALSE(goals[0].entryDate().has_value());
}

TEST_F(PlanTabsTest, ProgressFollowsTheGoalTotalButNotTheMonthsContribution)
{
    BudgetEntryOptions options;
    options.goalTarget = 1000.0;
    options.savedTotal = 250;
    const QString id = addEntry(8, "savings", "Viaje", 250, options);
    auto page = open<SavingsTab>(8);
    ASSERT_TRUE(waitUntil([&] { return page->table()->rows().size() == 1; }));
    ExcelRow* row = page->table()->rows()[0];
    // Column 3 holds the progress widget, not an editor.
    auto* progress = qobject_cast<SavingsProgressCell*>(row->cell(3)->content());
    ASSERT_TRUE(progress);
    EXPECT_EQ(titleOf(row), "Viaje");
    EXPECT_EQ(editorAt(row, 1)->text(), "1000.00");
    EXPECT_EQ(editorAt(row, 2)->text(), "250.00");
    EXPECT_EQ(progress->text(), "25% · $250.00");

    QLineEdit* contribution = editorAt(row, 2);
    contribution->setFocus();
    contribution->selectAll();
    // The contribution becomes 300.
    QTest::keyClicks(contribution, "300");
    ASSERT_TRUE(waitUntil([&] { return storedById(8, id)->amount() == 300.0; }));
    // Progress reads the saved total, so the new contribution leaves it at 25%.
    EXPECT_EQ(progress->text(), "25% · $250.00");

    QLineEdit* target = editorAt(row, 1);
    target->setFocus();
    target->selectAll();
    // The target becomes 500.
    QTest::keyClicks(target, "500");
    // 250 saved over the new target of 500 gives 50%.
    ASSERT_TRUE(waitUntil([&] { return progress->text() == "50% · $250.00"; }));
    EXPECT_EQ(storedById(8, id)->goalTarget(), std::optional<double>(500.0));
    EXPECT_EQ(storedById(8, id)->amount(), 300.0);  // the earlier edit stays
    // The table keeps the same row object across the updates.
    EXPECT_EQ(page->table()->rows()[0], row);      // the same row, moved or not
}

}  // namespace
}  // namespace plenora::test
