/*
 * Drives the income, variable and hormiga tabs of the budget screen end to end. Each test opens
 * the screen on a tab index and adds entries through the table's add button, the entry dialog or
 * preset chips. It then checks both the rows shown and what the database stores, and deletes
 * through a row's last cell. The clock is moved two seconds before each add so a new entry is
 * stamped later than the ones before it. Tab indexes 1, 3 and 6 hold the pages the page<...>()
 * casts name: IncomeTab, VariableTab and HormigaTab.
 */
#include "app/budget_tabs_flow/budget_screen_fixture.h"

#include "features/budget/tabs/hormiga_tab.h"
#include "features/budget/tabs/income_tab.h"
#include "features/budget/tabs/variable_tab.h"
#include "platform/ui/icon_button.h"
#include "support/settle.h"

#include <QAbstractButton>
#include <QComboBox>

namespace plenora::test {
namespace {

using namespace std::chrono_literals;

constexpr int kMonth = 5;  // the frozen clock's month, selected at the start

// Day and month as the rows' date column shows them.
QString today() { return platform::Clock::now().toString(QStringLiteral("dd/MM")); }

class BudgetTabsTest : public BudgetScreenTest {
protected:
    void openTab(int index)
    {
        // A fresh screen each time; the ASSERT ends this helper only, not the test.
        open();
        selectTab(index);
        ASSERT_TRUE(loaded());
    }
    // The table's action widget is expected to be a button; the cast result is used unchecked.
    void pressAdd() { qobject_cast<QAbstractButton*>(table()->action())->click(); }
    // A row's delete button is its last cell.
    void pressDelete(ExcelRow* row) { qobject_cast<platform::ui::IconButton*>(row->cells().last()->content())->click(); }
};

TEST_F(BudgetTabsTest, NewIncomeIsTrimmedDatedTodayAndDeletable)
{
    openTab(1);
    EXPECT_EQ(table()->title(), QStringLiteral("1. Ingresos (entradas de dinero)"));
    EXPECT_EQ(table()->action()->toolTip(), QStringLiteral("Añadir ingreso"));
    pressAdd();
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    // The first line edit of the dialog is the title field.
    EXPECT_EQ(dialog()->findChildren<QLineEdit*>()[0]->placeholderText(), QStringLiteral("Sueldo, aguinaldo, venta extra…"));
    // Spaces around the title check trimming: it is stored as "Sueldo".
    answer({QStringLiteral(" Sueldo "), QStringLiteral("1500")}, QStringLiteral("Guardar"));
    ASSERT_TRUE(showsRows(1));
    ASSERT_EQ(stored().size(), 1u);
    const BudgetEntry e = stored()[0];
    EXPECT_EQ(e.title(), QStringLiteral("Sueldo"));
    EXPECT_EQ(e.amount(), 1500.0);
    EXPECT_EQ(e.entryType(), BudgetEntryType::income);
    // The entry is filed under the selected month, kMonth.
    EXPECT_EQ(e.atemporalMonth(), kMonth);
    ASSERT_TRUE(e.entryDate());
    EXPECT_EQ(e.entryDate()->date(), platform::Clock::now().date());
    ExcelRow* row = table()->rows()[0];
    EXPECT_EQ(row->cell(0)->text(), today());
    EXPECT_EQ(editor(row, 1)->text(), QStringLiteral("Sueldo"));
    // Amount cells show two decimals; the total below adds a $ sign.
    EXPECT_EQ(editor(row, 2)->text(), QStringLiteral("1500.00"));
    EXPECT_EQ(page<IncomeTab>()->totalCell()->text(), QStringLiteral("$1500.00"));

    // A comma is no decimal point in the dialog (the cells take it); nothing is saved.
    pressAdd();
    answer({QStringLiteral("Extra"), QStringLiteral("12,5")}, QStringLiteral("Guardar"));
    pressAdd();
    // A valid answer that is cancelled is dropped as well.
    answer({QStringLiteral("Extra"), QStringLiteral("10")}, QStringLiteral("Cancelar"));
    // Waits for pending database work, so a stray write from either dialog would show up in the
    // count.
    settle(db());
    EXPECT_EQ(stored().size(), 1u);

    pressDelete(row);
    ASSERT_TRUE(showsRows(0));
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(page<IncomeTab>()->totalCell()->text(), QStringLiteral("$0.00"));
}

TEST_F(BudgetTabsTest, VariableDialogStartsAtComidaFueraAndEmptyCategoryReadsSinCategoria)
{
    BudgetEntryOptions none;
    none.entryDate = platform::Clock::now();
    // Dated but with no category, so the category cell shows its fallback text.
    put(20, BudgetEntryType::variable, kMonth, QStringLiteral("Viejo"), none);  // no category
    openTab(3);
    ASSERT_TRUE(showsRows(1));
    EXPECT_EQ(table()->rows()[0]->cell(1)->text(), QStringLiteral("Sin categoría"));

    // Keeps the new entry later than "Viejo".
    platform::Clock::advance(2s);
    pressAdd();
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    auto* choice = dialog()->findChild<QComboBox*>();
    ASSERT_TRUE(choice);
    QStringList labels;
    for (int i = 0; i < choice->count(); ++i) {
        labels << choice->itemText(i);
    }
    // Five categories, the first being the dialog's starting choice.
    EXPECT_EQ(labels, QStringList({"🍽️ Comida fuera", "🛍️ Compras", "💅 Cuidado personal", "🎉 Entretenimiento",
                                   "🎁 Regalos o donaciones"}));
    answer({QStringLiteral("Tacos"), QStringLiteral("85.5")}, QStringLiteral("Guardar"));
    ASSERT_TRUE(showsRows(2));
    // stored() is ordered by update time ascending, so back() is the latest write.
    const BudgetEntry tacos = stored().back();
    EXPECT_EQ(tacos.category(), std::optional<QString>(QStringLiteral("comida_fuera")));
    EXPECT_EQ(tacos.amount(), 85.5);
    // Looked up by id, since the newest-first order moves rows about.
    ExcelRow* row = table()->row(tacos.id());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->cell(0)->text(), today());
    EXPECT_EQ(row->cell(1)->text(), QStringLiteral("🍽️ Comida fuera"));
    // 20 from "Viejo" plus 85.5 gives $105.50.
    EXPECT_EQ(page<VariableTab>()->totalCell()->text(), QStringLiteral("$105.50"));

    // Another category picked in the dialog is the one stored. The dialog of the last save may
    // not have gone yet: the next one is looked for once it has (under load its fields went into
    // the closing dialog).
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    platform::Clock::advance(2s);
    pressAdd();
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    // Index 4 is "Regalos o donaciones", stored as the key "regalos".
    dialog()->findChild<QComboBox*>()->setCurrentIndex(4);
    answer({QStringLiteral("Regalo"), QStringLiteral("100")}, QStringLiteral("Guardar"));
    ASSERT_TRUE(showsRows(3));
    EXPECT_EQ(stored().back().category(), std::optional<QString>(QStringLiteral("regalos")));

    pressDelete(table()->row(tacos.id()));
    ASSERT_TRUE(showsRows(2));
    // The row is gone from the table and the entry from the database.
    EXPECT_FALSE(storedById(tacos.id()));
}

TEST_F(BudgetTabsTest, ChipsAddPresetsAndTheTableListsBothFormsLegacyFirst)
{
    BudgetEntryOptions legacy;
    legacy.category = QStringLiteral("hormiga");
    // A legacy expense with the hormiga category is listed on this tab.
    put(12, BudgetEntryType::legacyExpense, kMonth, QStringLiteral("Chicle"), legacy);
    BudgetEntryOptions other;
    other.category = QStringLiteral("compras");
    // A legacy expense with another category stays off the tab and out of its total.
    put(99, BudgetEntryType::legacyExpense, kMonth, QStringLiteral("No cuenta"), other);
    put(7, BudgetEntryType::hormiga, kMonth, QStringLiteral("Sin fecha"));  // as the daily page writes it
    // The undated hormiga row shows this moment's day in its date column.
    const QDateTime written = platform::Clock::now();
    openTab(6);
    ASSERT_TRUE(showsRows(2));
    HormigaTab* tab = page<HormigaTab>();
    EXPECT_EQ(table()->rows()[0]->cell(1)->text(), QStringLiteral("Chicle"));
    EXPECT_EQ(table()->rows()[1]->cell(0)->text(), written.toString(QStringLiteral("dd/MM")));
    // 12 from the legacy row plus 7 gives $19.00.
    EXPECT_EQ(tab->totalCell()->text(), QStringLiteral("$19.00"));

    QStringList chips;
    for (QAbstractButton* c : tab->chips()) {
        chips << c->text();
    }
    EXPECT_EQ(chips, QStringList({"☕ Café $45", "🍫 Antojo $35", "🚕 Transporte $50", "🛍️ Compra rápida $80",
                                  "🍕 Snack $60", "💅 Cuidado personal $100", "Otro"}));
    platform::Clock::advance(2s);
    // Chip 1 is "🍫 Antojo $35": one click stores a dated hormiga entry with no dialog.
    tab->chips()[1]->click();
    ASSERT_TRUE(showsRows(3));
    const BudgetEntry antojo = stored().back();
    EXPECT_EQ(antojo.title(), QStringLiteral("🍫 Antojo"));
    EXPECT_EQ(antojo.amount(), 35.0);
    EXPECT_EQ(antojo.entryType(), BudgetEntryType::hormiga);
    EXPECT_TRUE(antojo.entryDate());
    // 19 + 35 = 54.
    EXPECT_EQ(tab->totalCell()->text(), QStringLiteral("$54.00"));
    EXPECT_EQ(table()->rows()[0]->cell(1)->text(), QStringLiteral("Chicle"));  // still first
    EXPECT_EQ(table()->row(antojo.id())->cell(2)->text(), QStringLiteral("$35.00"));

    // "Otro" opens the dialog.
    platform::Clock::advance(2s);
    // The last chip, "Otro", opens the dialog instead of saving a preset.
    tab->chips().last()->click();
    answer({QStringLiteral("  Helado "), QStringLiteral("40")}, QStringLiteral("Guardar"));
    ASSERT_TRUE(showsRows(4));
    EXPECT_EQ(stored().back().title(), QStringLiteral("Helado"));

    // The legacy row can be deleted here.
    const QString chicle = table()->rows()[0]->key();
    pressDelete(table()->rows()[0]);
    ASSERT_TRUE(showsRows(3));
    EXPECT_FALSE(storedById(chicle));
    // 54 plus Helado's 40, minus Chicle's 12, gives $82.00.
    EXPECT_EQ(tab->totalCell()->text(), QStringLiteral("$82.00"));
}

}  // namespace
}  // namespace plenora::test
