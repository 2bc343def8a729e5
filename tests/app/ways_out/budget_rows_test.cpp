// Budget rows keep their places (and columns their widths) while a cell of theirs is edited,
// so that the next click lands on the row aimed at; the new order by last change takes effect
// once the user works elsewhere.
#include "app/ways_out/ways_out_fixture.h"
#include "data/repositories/budget_repository.h"
#include "features/budget/budget_screen.h"
#include "features/budget/budget_tab_view.h"
#include "features/budget/excel_editors.h"
#include "features/budget/excel_table.h"
#include "platform/system/clock.h"
#include "support/settle.h"

#include <QCheckBox>
#include <QTabBar>

#include <chrono>

namespace plenora::test {
namespace {

class BudgetInPlaceTest : public WaysOutTest {
protected:
    void SetUp() override
    {
        WaysOutTest::SetUp();
        window->resize(1280, 900);
        router().go(QStringLiteral("/presupuesto"));
        ASSERT_TRUE(waitUntil([&] { return (screen = current<BudgetScreen>()) != nullptr && screen->isVisible(); }));
        screen->tabs()->setCurrentIndex(2);  // "Gastos fijos": the template's rows
        ASSERT_TRUE(waitUntil([&] { return table() && table()->rows().size() == 8; }));
    }

    ExcelTable* table() const
    {
        BudgetTabPage* page = screen->tabView()->page();
        return page ? page->findChild<ExcelTable*>() : nullptr;
    }
    static ExcelTextField* editor(ExcelRow* row, int cell)
    {
        return qobject_cast<ExcelTextField*>(row->cell(cell)->content());
    }
    ExcelRow* rowTitled(const QString& title) const
    {
        for (ExcelRow* row : table()->rows()) {
            if (ExcelTextField* e = editor(row, 0); e && e->text() == title) {
                return row;
            }
        }
        return nullptr;
    }
    std::vector<BudgetEntry> stored()
    {
        const auto& t = db().budgetEntries();
        return await(db().select(t).get());
    }
    // Lets the writes and the lists they bring settle.
    void settle() { test::settle(db()); }

    BudgetScreen* screen = nullptr;
};

TEST_F(BudgetInPlaceTest, ARowBeingEditedKeepsItsPlaceSoThatItsPaidBoxGetsTheClick)
{
    // A row added by the user stands above the template's "Renta / Hipoteca" (the newest first).
    platform::Clock::advance(std::chrono::seconds(2));
    qobject_cast<QAbstractButton*>(table()->action())->click();
    ASSERT_TRUE(waitUntil([&] { return table()->rows().size() == 9; }));
    ExcelRow* renta = rowTitled(QStringLiteral("Renta / Hipoteca"));
    ASSERT_NE(renta, nullptr);
    const QString id = renta->key();
    auto* paid = renta->cell(4)->content()->findChild<QCheckBox*>();
    ASSERT_NE(paid, nullptr);
    // Where the pointer aims: the paid box of Renta as the user saw it.
    const QPoint aim = paid->mapTo(table()->grid(), paid->rect().center());
    QList<QRect> columns;
    for (int i = 0; i < 5; ++i) {
        columns << renta->cell(i)->geometry();
    }

    platform::Clock::advance(std::chrono::seconds(2));
    ExcelTextField* amount = editor(renta, 2);
    amount->setFocus();
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("950"));
    ASSERT_TRUE(waitUntil([&] {
        for (const BudgetEntry& e : stored()) {
            if (e.id() == id && e.budgetedAmount() == 950.0) {
                return true;
            }
        }
        return false;
    }));
    settle();
    // The columns kept their widths while the amount was typed.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(renta->cell(i)->geometry(), columns[i]) << "column " << i;
    }

    QWidget* under = table()->grid()->childAt(aim);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(table()->grid(), aim));
    ASSERT_TRUE(waitUntil([&] {
        for (const BudgetEntry& e : stored()) {
            if (e.isPaid()) {
                return true;
            }
        }
        return false;
    }));
    settle();
    for (const BudgetEntry& e : stored()) {
        EXPECT_EQ(e.isPaid(), e.id() == id) << e.title().toStdString();
    }

    // Once the user works elsewhere, the new order takes effect: the rows changed last first.
    screen->tabs()->setFocus();
    QTest::mouseMove(screen->tabs());
    settle();
    EXPECT_EQ(table()->keyAt(0), id);
}

}  // namespace
}  // namespace plenora::test
