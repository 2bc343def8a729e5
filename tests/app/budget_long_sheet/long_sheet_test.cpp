// A sheet page with far more rows than fit on the screen: the rows are made as the page comes
// to them, and what they show, the totals, the stripes, editing and the Tab order are those of
// a table whose rows were all made at once.
#include "app/budget_tabs_flow/budget_screen_fixture.h"

#include "features/budget/tabs/income_tab.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace plenora::test {
namespace {

constexpr int kMonth = 4;
constexpr int kEntries = 260;

class LongSheetTest : public BudgetScreenTest {
protected:
    void SetUp() override
    {
        BudgetScreenTest::SetUp();
        platform::Clock::setFixed(QDateTime(QDate(2025, 5, 12), QTime(9, 0)));
        selectMonth(kMonth);
        // Added oldest first: the list shows the newest first, so entry k is row kEntries-1-k.
        for (int k = 0; k < kEntries; ++k) {
            put(double(k) + 0.5, BudgetEntryType::income, kMonth, QStringLiteral("Ingreso %1").arg(k));
        }
        // Also kinds of other tabs, which the income page leaves out.
        put(99, BudgetEntryType::fixed, kMonth, QStringLiteral("Renta"));
    }
    void TearDown() override
    {
        BudgetScreenTest::TearDown();
        platform::Clock::reset();
    }

    IncomeTab* openIncome()
    {
        open(QSize(1100, 700));
        EXPECT_TRUE(loaded());
        selectTab(1);
        EXPECT_TRUE(waitUntil([&] { return page<IncomeTab>() && table()->rowCount() == kEntries; }));
        QApplication::processEvents();
        return page<IncomeTab>();
    }
    QScrollBar* pageScroll() const
    {
        return screen->tabView()->page()->findChild<QScrollArea*>(QStringLiteral("sheetPageScroll"))->verticalScrollBar();
    }
    // The index of the row holding a widget (-1 for none).
    int rowIndexOf(QWidget* w) const
    {
        for (int i = 0; i < table()->rowCount(); ++i) {
            if (ExcelRow* r = table()->rowAt(i); r && w && r->isAncestorOf(w)) {
                return i;
            }
        }
        return -1;
    }
    static QString titleOfEntry(int row) { return QStringLiteral("Ingreso %1").arg(kEntries - 1 - row); }
};

TEST_F(LongSheetTest, RowsComeAsThePageScrollsAndShowTheirOwnEntries)
{
    IncomeTab* tab = openIncome();
    ExcelTable* t = table();
    EXPECT_GE(t->rows().size(), ExcelTable::kFirstRows);
    EXPECT_LT(t->rows().size(), kEntries) << "the rows far below the view wait";
    // The totals count every entry, made or not: 0.5 + 1.5 + … + 259.5.
    EXPECT_EQ(tab->totalCell()->text(), formatMoney(kEntries * kEntries / 2.0));
    ASSERT_EQ(t->rowAt(kEntries - 3), nullptr);

    pageScroll()->setValue(pageScroll()->maximum());
    QApplication::processEvents();
    ExcelRow* last = t->rowAt(kEntries - 1);
    ASSERT_NE(last, nullptr) << "the bottom of the page has its rows";
    EXPECT_EQ(editor(last, 1)->text(), titleOfEntry(kEntries - 1));
    EXPECT_EQ(editor(last, 2)->text(), QStringLiteral("0.50"));
    ASSERT_NE(t->rowAt(kEntries - 3), nullptr);
    EXPECT_EQ(editor(t->rowAt(kEntries - 3), 1)->text(), titleOfEntry(kEntries - 3));
    EXPECT_EQ(t->rowAt(kEntries - 3)->cell(0)->text(), formatDate(storedById(t->keyAt(kEntries - 3))->entryDate()));
    // Every made row stands in its own place and keeps the stripes of its index.
    const int rowHeight = t->rowAt(0)->height();
    for (int i = 0; i < t->rowCount(); ++i) {
        if (ExcelRow* r = t->rowAt(i)) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r->key(), t->keyAt(i));
            EXPECT_EQ(r->y(), t->header()->height() + i * rowHeight);
            EXPECT_EQ(r->isStriped(), i % 2 == 1);
            EXPECT_TRUE(r->isVisible());
        }
    }
    EXPECT_EQ(t->footer()->y(), t->header()->height() + kEntries * rowHeight);

    // Editing a row made late: it stays in its place with its text, cursor and focus while the
    // user works in the table, and moves to the top with its text once the focus leaves it.
    ExcelTextField* title = editor(last, 1);
    title->setFocus();
    title->end(false);
    platform::Clock::advance(std::chrono::seconds(5));
    QTest::keyClicks(title, QStringLiteral("!"));
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<BudgetEntry> e = storedById(last->key());
        return e && e->title() == titleOfEntry(kEntries - 1) + QStringLiteral("!");
    }));
    QApplication::processEvents();
    EXPECT_EQ(t->rowAt(kEntries - 1), last);
    EXPECT_TRUE(title->hasFocus());
    tab->setFocus();
    ASSERT_TRUE(waitUntil([&] { return t->rowAt(0) == last; }));
    EXPECT_EQ(title->text(), titleOfEntry(kEntries - 1) + QStringLiteral("!"));
    EXPECT_EQ(t->rowAt(1)->key(), t->keyAt(1));
    EXPECT_EQ(editor(t->rowAt(1), 1)->text(), titleOfEntry(0));
}

TEST_F(LongSheetTest, TabWalksTheRowsInOrderPastTheRowsMadeFirst)
{
    openIncome();
    ExcelTextField* first = editor(table()->rowAt(0), 1);
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    std::vector<int> visited{0};
    const int target = ExcelTable::kFirstRows + 15;
    for (int presses = 0; presses < 6 * target && visited.back() < target; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const int index = rowIndexOf(QApplication::focusWidget());
        ASSERT_GE(index, 0) << "Tab left the table after row " << visited.back();
        visited.push_back(index);
    }
    ASSERT_EQ(visited.back(), target);
    // Row by row, never skipping one.
    for (size_t i = 1; i < visited.size(); ++i) {
        EXPECT_TRUE(visited[i] == visited[i - 1] || visited[i] == visited[i - 1] + 1)
            << visited[i - 1] << " then " << visited[i];
    }
    // The row with the focus is in view.
    QWidget* focused = QApplication::focusWidget();
    QWidget* view = screen->tabView()->page()->findChild<QScrollArea*>(QStringLiteral("sheetPageScroll"))->viewport();
    const QRect inView(focused->mapTo(view, QPoint(0, 0)), focused->size());
    EXPECT_TRUE(view->rect().contains(inView)) << inView.y();
}

}  // namespace
}  // namespace plenora::test
