#include "features/budget/budget_row_set.h"

#include "app/repositories/repository_fixture.h"
#include "data/repositories/budget_repository.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_month_summary.h"
#include "features/budget/excel_editors.h"
#include "platform/ui/icon_button.h"
#include "support/settle.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <chrono>

namespace plenora::test {
namespace {

using namespace std::chrono_literals;

constexpr int kMonth = 3;

// An income-like table over the month's live list, as a tab builds it.
class BudgetRowSetTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        table = new ExcelTable(QStringLiteral("Ingresos"),
                               ExcelRow::header({{QStringLiteral("Fecha"), 2},
                                                 {QStringLiteral("Concepto"), 4},
                                                 {QStringLiteral("Monto"), 3, ExcelAlign::right},
                                                 {QStringLiteral("✔"), 1},
                                                 {QString(), 1}}),
                               window.get());
        table->setGeometry(0, 0, 960, 680);
        rows = std::make_unique<BudgetRowSet>(*container, table, [](BudgetRowEditors& row, const BudgetEntry&) {
            row.text(2, [](const BudgetEntry& e) { return formatMoney(e.amount()); });
            row.title(4);
            row.money(3, MoneyField::amount());
            row.paid(1);
            row.deleteButton(1);
        });
        live = repo().watchMonth(kMonth);
        live->listen(window.get(), [this](const std::vector<BudgetEntry>& all) {
            rows->show(BudgetMonthSummary(all).ofSection(BudgetEntryType::income));
        });
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        rows.reset();
        live.reset();
        window.reset();
        RepositoryTest::TearDown();
    }

    BudgetRepository& repo() { return *container->read(budgetRepositoryProvider); }

    // Adds an income a little later than the one before (the list puts the newest first).
    void addIncome(const QString& title, double amount)
    {
        platform::Clock::advance(2s);
        await(repo().addEntry(amount, BudgetEntryType::income, kMonth, title));
    }

    std::vector<BudgetEntry> stored()
    {
        const auto& t = db().budgetEntries();
        return await(db().select(t).orderBy({t.title().asc()}).get());
    }
    std::optional<BudgetEntry> storedById(const QString& id)
    {
        for (const BudgetEntry& e : stored()) {
            if (e.id() == id) {
                return e;
            }
        }
        return std::nullopt;
    }

    // Waits until the table shows these titles (as stored), top to bottom.
    bool showsKeys(const QStringList& ids)
    {
        return waitUntil([&] {
            QStringList keys;
            for (ExcelRow* r : table->rows()) {
                keys << r->key();
            }
            return keys == ids;
        });
    }
    // Waits until every write has ended and the list emitted after them.
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] {
            for (ExcelRow* r : table->rows()) {
                if (rows->ledger()->pending(r->key()) > 0) {
                    return false;
                }
            }
            return true;
        }));
        test::settle(db());
    }

    static ExcelTextField* editor(ExcelRow* row, int cell) { return qobject_cast<ExcelTextField*>(row->cell(cell)->content()); }
    static void retype(ExcelTextField* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        field->insert(text);  // one user edit with the whole text
    }

    std::unique_ptr<QWidget> window;
    ExcelTable* table = nullptr;
    std::unique_ptr<BudgetRowSet> rows;
    std::shared_ptr<platform::sql::LiveQuery<BudgetEntry>> live;
};

TEST_F(BudgetRowSetTest, AnEditedRowKeepsItsPlaceWhileEditedThenMovesToTheTopWithItsEditor)
{
    addIncome(QStringLiteral("Sueldo"), 1500);
    addIncome(QStringLiteral("Venta"), 200);
    ASSERT_EQ(stored().size(), 2u);
    const QString sueldo = stored()[0].id();
    const QString venta = stored()[1].id();
    ASSERT_TRUE(showsKeys({venta, sueldo}));

    ExcelRow* second = table->rows()[1];
    ExcelTextField* title = editor(second, 1);
    title->setFocus();
    ASSERT_TRUE(waitUntil([&] { return title->hasFocus(); }));
    title->setCursorPosition(3);  // "Sue|ldo"
    platform::Clock::advance(2s);
    QTest::keyClicks(title, QStringLiteral("X"));
    settle();
    EXPECT_EQ(storedById(sueldo)->title(), QStringLiteral("SueXldo"));

    // While the focus is in the table the rows stay where the user sees them.
    EXPECT_EQ(table->rows()[1], second);
    EXPECT_EQ(title->text(), QStringLiteral("SueXldo"));
    EXPECT_EQ(title->cursorPosition(), 4);
    EXPECT_EQ(QApplication::focusWidget(), title);

    // Once the user works elsewhere, the row changed last comes first, the same row widget with
    // its editor and text.
    auto* elsewhere = new QLineEdit(window.get());
    elsewhere->show();
    elsewhere->setFocus();
    ASSERT_TRUE(showsKeys({sueldo, venta}));
    EXPECT_EQ(table->rows()[0], second);
    EXPECT_EQ(editor(table->rows()[0], 1), title);
    EXPECT_EQ(title->text(), QStringLiteral("SueXldo"));
    EXPECT_EQ(editor(table->rows()[1], 1)->text(), QStringLiteral("Venta"));
    EXPECT_FALSE(table->rows()[0]->isStriped());
    EXPECT_TRUE(table->rows()[1]->isStriped());
    EXPECT_EQ(storedById(venta)->title(), QStringLiteral("Venta"));
}

TEST_F(BudgetRowSetTest, EditingTitleThenAmountKeepsBothAlsoBeforeTheListEmits)
{
    addIncome(QStringLiteral("Sueldo"), 1500);
    const QString id = stored()[0].id();
    ASSERT_TRUE(showsKeys({id}));
    ExcelRow* row = table->rows()[0];

    // Straight after one another: the amount write starts from the title just sent.
    retype(editor(row, 1), QStringLiteral("Nómina"));
    retype(editor(row, 2), QStringLiteral("1600"));
    settle();
    EXPECT_EQ(storedById(id)->title(), QStringLiteral("Nómina"));
    EXPECT_EQ(storedById(id)->amount(), 1600.0);
    // The display cell follows the list; the editors keep what was typed.
    EXPECT_EQ(row->cell(0)->text(), QStringLiteral("$1600.00"));

    // And with the list's emission in between.
    retype(editor(row, 2), QStringLiteral("1700"));
    settle();
    retype(editor(row, 1), QStringLiteral("Sueldo neto"));
    settle();
    EXPECT_EQ(storedById(id)->title(), QStringLiteral("Sueldo neto"));
    EXPECT_EQ(storedById(id)->amount(), 1700.0);
    EXPECT_EQ(editor(row, 2)->text(), QStringLiteral("1700"));
}

TEST_F(BudgetRowSetTest, MoneyCellsWriteOnlyWhatReadsAsANumber)
{
    addIncome(QStringLiteral("Sueldo"), 1500);
    const QString id = stored()[0].id();
    ASSERT_TRUE(showsKeys({id}));
    ExcelTextField* amount = editor(table->rows()[0], 2);
    EXPECT_EQ(amount->text(), QStringLiteral("1500.00"));

    struct Case {
        const char* typed;
        double stored;  // the amount afterwards
        bool writes;
    };
    const Case cases[] = {
        {"45,5", 45.5, true},    {"", 45.5, false},     {"-", 45.5, false},  {"abc", 45.5, false},
        {"1,234.50", 45.5, false}, {"inf", 45.5, false}, {"nan", 45.5, false}, {" 12.5 ", 12.5, true},
        {"-3", -3.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A write stamps the row with the time it was made.
        const QDateTime before = storedById(id)->updatedAt();
        platform::Clock::advance(1s);
        retype(amount, QString::fromUtf8(c.typed));
        settle();
        EXPECT_EQ(storedById(id)->updatedAt() != before, c.writes);
        EXPECT_EQ(storedById(id)->amount(), c.stored);
        EXPECT_EQ(amount->text(), QString::fromUtf8(c.typed));  // the cell keeps the text
        // What is not written is marked as not saved: the text is not what is stored.
        EXPECT_EQ(amount->isUnsaved(), !c.writes);
    }

    // An empty title is written as such.
    retype(editor(table->rows()[0], 1), QString());
    settle();
    EXPECT_EQ(storedById(id)->title(), QString());
}

TEST_F(BudgetRowSetTest, PaidMarkAndDeleteButtonWriteAtOnce)
{
    addIncome(QStringLiteral("Sueldo"), 1500);
    addIncome(QStringLiteral("Venta"), 200);
    const QString sueldo = stored()[0].id();
    const QString venta = stored()[1].id();
    ASSERT_TRUE(showsKeys({venta, sueldo}));

    auto* box = qobject_cast<ExcelCheckbox*>(table->row(sueldo)->cell(3)->content());
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->value());
    box->checkBox()->click();
    settle();
    EXPECT_TRUE(storedById(sueldo)->isPaid());
    EXPECT_TRUE(box->value());

    QPointer<ExcelRow> gone = table->row(venta);
    auto* trash = qobject_cast<platform::ui::IconButton*>(gone->cell(4)->content());
    ASSERT_TRUE(trash);
    EXPECT_EQ(trash->iconName(), QStringLiteral("delete"));
    trash->click();
    ASSERT_TRUE(showsKeys({sueldo}));
    EXPECT_TRUE(gone.isNull());
    EXPECT_FALSE(storedById(venta).has_value());
    // The deleted row was never sent: its queued insert goes with the delete. The paid mark's
    // update is folded into the other row's queued insert.
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued().back().entityId, sueldo);
    EXPECT_EQ(queued().back().operation, QStringLiteral("insert"));
}

}  // namespace
}  // namespace plenora::test
