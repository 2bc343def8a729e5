/*
 * Builds the credit section of the budget sheet: a table with a six-column header, an "add" button
 * and a BudgetRowSet that fills the data rows with creditRow. setMonth records the month and hands
 * the month's credit entries to the row set, and addCredit writes a new entry through the budget
 * repository. The new row is not added here but arrives with the next month list passed to
 * setMonth.
 */
#include "features/budget/tabs/credit_tab.h"

#include "data/repositories/budget_repository.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_row_set.h"
#include "features/budget/excel_page.h"
#include "features/budget/excel_table.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/single_flight.h"


namespace plenora {

CreditTab::CreditTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("CreditTab"));

    // The header flexes (3, 2, 2, 2, 2, 1, summing to 12) must match the widths creditRow gives,
    // in the same order, so that header and data columns share edges; at 920 px a flex of 3 is
    // about 230 px.
    table_ = new ExcelTable(QStringLiteral("4. Control de tarjetas y deudas"),
                            ExcelRow::header({{QStringLiteral("Nombre"), 3},
                                              {QStringLiteral("Corte"), 2},
                                              {QStringLiteral("Límite pago"), 2},
                                              {QStringLiteral("Pago s/interés"), 2, ExcelAlign::right},
                                              {QStringLiteral("Pagado"), 2, ExcelAlign::right},
                                              {QStringLiteral("✔"), 1}}));
    platform::ui::IconButton* add = ExcelTable::makeAddButton();
    // One row a click: a click while the row is being written is ignored.
    (new platform::ui::SingleFlight(add))->bind(add, [this] { return addCredit(); });
    table_->setAction(add);
    // The row set gets the table and creditRow as the builder for each entry's row, so all data
    // rows of this table come through it.
    rows_ = std::make_unique<BudgetRowSet>(container, table_, &CreditTab::creditRow);
    placeInSheetPage(this, table_);
}

CreditTab::~CreditTab() = default;

void CreditTab::creditRow(BudgetRowEditors& row, const BudgetEntry&)
{
    row.title(3);
    // Both dates are formatted from the entry each time the row is built, not edited in place.
    row.text(2, [](const BudgetEntry& e) { return formatDate(e.cutOffDate()); });
    row.text(2, [](const BudgetEntry& e) { return formatDate(e.dueDate()); });
    row.money(2, MoneyField::budgetedAmount());
    row.money(2, MoneyField::paidAmount());
    row.paid(1);
}

void CreditTab::setMonth(const BudgetMonthSummary& summary, int month)
{
    // Kept before the rows are shown so that a later add targets the month on screen.
    month_ = month;
    rows_->show(summary.ofSection(BudgetEntryType::credit));
}

QCoro::Task<void> CreditTab::addCredit()
{
    // The row comes back through the month's list.
    return container().read(budgetRepositoryProvider)
        ->addEntry(0, BudgetEntryType::credit, month_, QStringLiteral("Tarjeta / Deuda"));
}

}  // namespace plenora
