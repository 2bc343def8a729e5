/*
 * Drives the budget screen through its fixture, which offers a heading, a strip of seven tabs and
 * a tab view that holds one page for the selected month. Tests seed entries with put, choose a
 * month and a tab, then wait for loading to end before they read the income table's row keys,
 * editors and stripes. Each write is checked against the stored rows. Row order is checked twice:
 * while focus stays in the table and after it leaves. The last test skips the fixture and builds
 * the screen over a database that cannot open, so every read fails.
 */
#include "app/budget_tabs_flow/budget_screen_fixture.h"

#include "core/theme/themed_label.h"
#include "features/budget/tabs/credit_tab.h"
#include "features/budget/tabs/income_tab.h"
#include "features/budget/tabs/resumen_tab.h"
#include "shared/widgets/script_heading.h"
#include "support/app_fixture.h"

#include <QPointer>

namespace plenora::test {
namespace {

using namespace std::chrono_literals;

// selectMonth(2) gives MAR, subtitleFor(11) gives DIC and, further down, month 7 gives AGO, so the
// month numbers passed here count from zero.
TEST_F(BudgetScreenTest, HeadingAndTheSevenTabsInOrder)
{
    selectMonth(2);
    open();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(screen->heading()->title(), QStringLiteral("Presupuesto"));
    EXPECT_EQ(screen->heading()->titleSize(), 32);
    EXPECT_EQ(screen->heading()->subtitle(), QStringLiteral("Mes MAR · hoja financiera"));
    QStringList labels;
    for (int i = 0; i < screen->tabs()->count(); ++i) {
        labels << screen->tabs()->tabText(i);
    }
    EXPECT_EQ(labels, QStringList({"Resumen", "Ingresos", "Gastos fijos", "Variables", "Tarjetas", "Metas",
                                   "Gastos hormiga"}));
    // Opening lands on the first tab, Resumen, and its page is the one that exists.
    EXPECT_EQ(screen->tabs()->currentIndex(), 0);
    EXPECT_TRUE(page<ResumenTab>());
    EXPECT_EQ(BudgetScreen::subtitleFor(11), QStringLiteral("Mes DIC · hoja financiera"));
}

TEST_F(BudgetScreenTest, EditingTheSecondIncomeRowKeepsItsPlaceUntilTheTableIsLeftAndKeepsEveryColumn)
{
    selectMonth(3);
    put(1500, BudgetEntryType::income, 3, QStringLiteral("Sueldo"));
    put(200, BudgetEntryType::income, 3, QStringLiteral("Venta"));
    const QString sueldo = stored()[0].id();
    const QString venta = stored()[1].id();
    open();
    selectTab(1);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(showsRows(2));
    // The entry put last is listed first.
    EXPECT_EQ(keys(), QStringList({venta, sueldo}));

    ExcelRow* row = table()->rows()[1];
    ExcelTextField* title = editor(row, 1);
    title->setFocus();
    ASSERT_TRUE(waitUntil([&] { return title->hasFocus(); }));
    // end(false) moves the cursor to the end without selecting, so the typed text is appended; 11
    // is the length of "Sueldo mayo".
    title->end(false);
    // Advancing the clock gives this write a later time than both inserts, so this row is the one
    // changed last when the order is finally applied.
    platform::Clock::advance(2s);
    QTest::keyClicks(title, QStringLiteral(" mayo"));
    // The title is stored while typing, before focus leaves the field, so the test waits on the
    // stored value and not on a focus change.
    ASSERT_TRUE(waitUntil([&] { return storedById(sueldo)->title() == QStringLiteral("Sueldo mayo"); }));
    // While the user works in the table, the row written stays where it was.
    EXPECT_EQ(keys(), QStringList({venta, sueldo}));
    EXPECT_EQ(table()->rows()[1], row);
    EXPECT_EQ(editor(table()->rows()[1], 1), title);
    EXPECT_EQ(title->text(), QStringLiteral("Sueldo mayo"));
    EXPECT_EQ(title->cursorPosition(), 11);
    EXPECT_EQ(QApplication::focusWidget(), title);
    EXPECT_EQ(editor(table()->rows()[0], 1)->text(), QStringLiteral("Venta"));

    // Then the amount of the same row: the title typed before stays.
    ExcelTextField* amount = editor(row, 2);
    amount->setFocus();
    amount->selectAll();
    // The comma is read as the decimal separator: "1800,5" is stored as 1800.5.
    QTest::keyClicks(amount, QStringLiteral("1800,5"));
    ASSERT_TRUE(waitUntil([&] { return storedById(sueldo)->amount() == 1800.5; }));
    EXPECT_EQ(storedById(sueldo)->title(), QStringLiteral("Sueldo mayo"));
    EXPECT_EQ(storedById(venta)->title(), QStringLiteral("Venta"));
    // The total sums both incomes, 1800.50 + 200 = 2000.50, shown with a dollar sign and two
    // decimals.
    ASSERT_TRUE(waitUntil([&] { return page<IncomeTab>()->totalCell()->text() == QStringLiteral("$2000.50"); }));

    // Once the focus leaves the table the row changed last comes first, with its editor.
    screen->tabs()->setFocus();
    // Focus on the tab strip counts as leaving the table, and only then does the held-back order
    // apply.
    ASSERT_TRUE(waitUntil([&] { return keys() == QStringList({sueldo, venta}); }));
    EXPECT_EQ(table()->rows()[0], row);
    EXPECT_EQ(editor(table()->rows()[0], 1), title);
    EXPECT_EQ(title->text(), QStringLiteral("Sueldo mayo"));
}

TEST_F(BudgetScreenTest, FiveIncomeRowsStripeTheSecondAndFourth)
{
    selectMonth(3);
    for (int i = 0; i < 5; ++i) {
        // Amounts 10 to 14 with titles I0 to I4, all income in month 3.
        put(10 + i, BudgetEntryType::income, 3, QStringLiteral("I%1").arg(i));
    }
    open();
    selectTab(1);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(showsRows(5));
    QList<bool> striped;
    for (ExcelRow* r : table()->rows()) {
        striped << r->isStriped();
    }
    // Counting from zero, rows 1 and 3 are striped.
    EXPECT_EQ(striped, QList<bool>({false, true, false, true, false}));
}

TEST_F(BudgetScreenTest, TheSelectedTabSurvivesAMonthChangeAndOnlyThePageInViewExists)
{
    // One credit in month 4 and two in month 7, so the credit section holds 1 or 2 entries
    // depending on the month shown.
    put(0, BudgetEntryType::credit, 4, QStringLiteral("Visa"));
    put(0, BudgetEntryType::credit, 7, QStringLiteral("Amex"));
    put(0, BudgetEntryType::credit, 7, QStringLiteral("Préstamo"));
    selectMonth(4);
    open();
    ASSERT_TRUE(loaded());
    // A QPointer turns null when its page is deleted, which shows that switching tabs destroys the
    // page that left the view.
    QPointer<BudgetTabPage> resumen = screen->tabView()->page();
    selectTab(4);
    EXPECT_TRUE(resumen.isNull());  // the page that left the view is gone
    ASSERT_TRUE(page<CreditTab>());
    QPointer<BudgetTabPage> credit = screen->tabView()->page();

    selectMonth(7);
    ASSERT_TRUE(waitUntil([&] { return screen->tabView()->month() == 7 && !screen->tabView()->isLoading(); }));
    EXPECT_EQ(screen->tabs()->currentIndex(), 4);
    // On a month change the credit page is the same object, refilled and not rebuilt.
    EXPECT_EQ(screen->tabView()->page(), credit.data());  // updated in place
    EXPECT_EQ(screen->heading()->subtitle(), QStringLiteral("Mes AGO · hoja financiera"));
    EXPECT_EQ(screen->tabView()->summary().ofSection(BudgetEntryType::credit).size(), 2u);

    // On "Resumen" too; a month shown before answers at once, without loading.
    selectTab(0);
    selectMonth(4);
    // Month 4 was shown before, so it is read straight away with no wait and no loading phase.
    EXPECT_FALSE(screen->tabView()->isLoading());
    EXPECT_EQ(screen->tabView()->month(), 4);
    EXPECT_EQ(screen->tabs()->currentIndex(), 0);
    EXPECT_TRUE(page<ResumenTab>());
    EXPECT_EQ(screen->tabView()->summary().ofSection(BudgetEntryType::credit).size(), 1u);

    // A list emission keeps the tab as well.
    put(0, BudgetEntryType::credit, 4, QStringLiteral("Otra"));
    ASSERT_TRUE(waitUntil([&] { return screen->tabView()->summary().ofSection(BudgetEntryType::credit).size() == 2; }));
    EXPECT_EQ(screen->tabs()->currentIndex(), 0);
}

TEST_F(BudgetScreenTest, WhileTheMonthLoadsTablesAreEmptyUnderTheIndicator)
{
    selectMonth(3);
    put(1500, BudgetEntryType::income, 3, QStringLiteral("Sueldo"));
    // While hold is alive the month stays loading; the income page exists but shows no rows and a
    // $0.00 total until release().
    auto hold = std::make_unique<WorkerHold>(db());
    open();
    selectTab(1);
    EXPECT_TRUE(screen->tabView()->isLoading());
    ASSERT_TRUE(page<IncomeTab>());
    EXPECT_TRUE(table()->rows().isEmpty());
    EXPECT_EQ(page<IncomeTab>()->totalCell()->text(), QStringLiteral("$0.00"));
    QWidget* indicator = screen->tabView()->loadingIndicator();
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(indicator->y(), BudgetTabView::kIndicatorInset);
    // The indicator sits kIndicatorInset from the top, centred across the tab view within one
    // pixel.
    EXPECT_NEAR(indicator->geometry().center().x(), screen->tabView()->width() / 2, 1);

    hold->release();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(showsRows(1));
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_EQ(page<IncomeTab>()->totalCell()->text(), QStringLiteral("$1500.00"));
}

TEST(BudgetScreenError, AFailedReadShowsTheErrorInPlaceOfThePages)
{
    ProcessState process;
    // A database that cannot open: every read of the month fails.
    AppDatabase broken(AppDatabase::PathResolver([] { return QString(); }));
    platform::ProviderContainer container;
    // The override hands the screen the broken database, so the month read fails.
    container.overrideProvider(databaseProvider, [&broken](platform::Ref&) { return &broken; });
    QWidget window;
    window.resize(900, 700);
    auto* screen = new BudgetScreen(container, &window);
    screen->resize(window.size());
    window.show();
    ASSERT_TRUE(waitUntil([&] { return screen->isErrorShown(); }));
    EXPECT_TRUE(screen->errorText()->text().startsWith(QStringLiteral("Error: Exception: ")))
        << screen->errorText()->text().toStdString();
    // The prefix "Error: Exception: " is 18 characters, so a longer text means a message follows
    // it.
    EXPECT_GT(screen->errorText()->text().size(), 18);
    EXPECT_EQ(screen->tabView()->page(), nullptr);
    // Heading and tabs stay usable.
    EXPECT_TRUE(screen->tabs()->isVisible());
    // Changing tab while the error is shown keeps the error and builds no page.
    screen->tabs()->setCurrentIndex(3);
    EXPECT_TRUE(screen->isErrorShown());
    EXPECT_EQ(screen->tabView()->page(), nullptr);
}

}  // namespace
}  // namespace plenora::test
