// A tap changes what the page shows, never its styles: under the program's own style sheet a
// habit tick and a budget cell edit reach no widget with a style change (a re-polish).
#include "app/budget_tabs_flow/budget_screen_fixture.h"

#include "core/theme/app_theme.h"
#include "data/repositories/habit_repository.h"
#include "features/budget/tabs/income_tab.h"
#include "features/habits/habits_screen.h"
#include "shared/widgets/habit_check_cell.h"
#include "shared/widgets/habit_week_row.h"
#include "support/settle.h"

namespace plenora::test {
namespace {

// Counts the style changes that reach any widget while it lives.
class StyleChanges : public QObject {
public:
    StyleChanges() { qApp->installEventFilter(this); }
    ~StyleChanges() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange && watched->isWidgetType()) {
            ++count;
        }
        return false;
    }
};

class TapRestyleTest : public BudgetScreenTest {
protected:
    void SetUp() override
    {
        BudgetScreenTest::SetUp();
        AppTheme::apply(qApp, Brightness::light);
    }
    void TearDown() override
    {
        BudgetScreenTest::TearDown();
        qApp->setStyleSheet(QString());
    }
};

TEST_F(TapRestyleTest, ABudgetCellEditRestylesNothing)
{
    platform::Clock::setFixed(QDateTime(QDate(2025, 5, 12), QTime(9, 0)));
    selectMonth(4);
    put(10, BudgetEntryType::income, 4, QStringLiteral("Sueldo"));
    put(20, BudgetEntryType::income, 4, QStringLiteral("Venta"));
    open();
    ASSERT_TRUE(loaded());
    selectTab(1);
    ASSERT_TRUE(showsRows(2));
    QApplication::processEvents();
    ExcelTextField* amount = editor(table()->rowAt(1), 2);
    amount->setFocus();
    amount->end(false);
    QApplication::processEvents();

    // The rows' inserts count as sent: the edit queues a change of its own rather than being
    // folded into one, and the count published at the end of its write shows it.
    await(db().customStatement(QStringLiteral("UPDATE sync_queue SET attempts = 1")));

    StyleChanges changes;
    platform::Clock::advance(std::chrono::seconds(5));
    QTest::keyClicks(amount, QStringLiteral("5"));
    ASSERT_TRUE(waitUntil([&] { return page<IncomeTab>()->totalCell()->text() == formatMoney(20 + 10.005); }));
    // The page shows the edit before it is stored: the write ends (queued for sync) before the
    // test lets the container go.
    ASSERT_TRUE(waitUntil([&] { return sync().state().pendingCount == 3; }));
    QApplication::processEvents();
    EXPECT_EQ(changes.count, 0);
    // The row moves to the top once the focus leaves the table: moving it restyles nothing either.
    screen->tabs()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return table()->rowAt(0) == amount->parentWidget()->parentWidget(); }));
    QApplication::processEvents();
    EXPECT_EQ(changes.count, 0);
    // What the count would see: a style sheet set on an editor.
    amount->setStyleSheet(QStringLiteral("color: red;"));
    QApplication::processEvents();
    EXPECT_GT(changes.count, 0);
    platform::Clock::reset();
}

TEST_F(TapRestyleTest, AHabitTickRestylesNothing)
{
    await(container->read(habitRepositoryProvider)->addHabit(QStringLiteral("daily"), QStringLiteral("Agua")));
    window = std::make_unique<QWidget>();
    window->resize(1000, 800);
    auto* habits = new HabitsScreen(*container, window.get());
    habits->resize(window->size());
    window->show();
    ASSERT_TRUE(waitUntil([&] { return habits->rows().size() == 1; }));
    QApplication::processEvents();
    HabitCheckCell* cell = habits->rows()[0]->cell(2);

    StyleChanges changes;
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    ASSERT_TRUE(waitUntil([&] { return cell->value(); }));
    settle(db());  // the write, the lists it wakes and their repaint
    EXPECT_EQ(changes.count, 0);
}

}  // namespace
}  // namespace plenora::test
