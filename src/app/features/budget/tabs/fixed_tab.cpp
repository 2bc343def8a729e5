/*
 * Builds the fixed-expense section of the budget sheet: a five-column table with an "add" button,
 * a "TOTALES" footer and a BudgetRowSet that builds rows with FixedTabState::fixedRow. setMonth
 * stores the month, passes the month's fixed entries to the row set, rewrites the two footer
 * totals and then tells the FixedTabState which month is shown. addFixed writes a new entry
 * through the repository, and the row arrives with the next month list.
 */
#include "features/budget/tabs/fixed_tab.h"

#include "data/repositories/budget_repository.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_row_set.h"
#include "features/budget/excel_page.h"
#include "features/budget/excel_table.h"
#include "features/budget/tabs/fixed_tab_state.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/single_flight.h"


namespace plenora {

FixedTab::FixedTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("FixedTab"));

    table_ = new ExcelTable(QStringLiteral("2. Gastos fijos (obligatorios)"),
                            ExcelRow::header({{QStringLiteral("Concepto"), 3},
                                              {QStringLiteral("Fecha límite"), 2},
                                              {QStringLiteral("Presupuestado"), 2, ExcelAlign::right},
                                              {QStringLiteral("Real"), 2, ExcelAlign::right},
                                              {QStringLiteral("✔"), 1}}));
    platform::ui::IconButton* add = ExcelTable::makeAddButton();
    // One row a click: a click while the row is being written is ignored.
    (new platform::ui::SingleFlight(add))->bind(add, [this] { return addFixed(); });
    table_->setAction(add);

    // Kept as pointers so setMonth can rewrite the totals in place; each starts at a formatted
    // zero until the first month is shown.
    budgetedTotal_ = ExcelCell::text(formatMoney(0), 2, true, ExcelAlign::right);
    realTotal_ = ExcelCell::text(formatMoney(0), 2, true, ExcelAlign::right);
    // The footer flexes (3, 2, 2, 2, 1) repeat the header's, so each total sits under its column;
    // the table owns and deletes the footer.
    table_->setFooter(new ExcelRow({ExcelCell::text(QStringLiteral("TOTALES"), 3, true), ExcelCell::empty(2),
                                    budgetedTotal_, realTotal_, ExcelCell::empty(1)}));
    rows_ = std::make_unique<BudgetRowSet>(container, table_, &FixedTabState::fixedRow);
    placeInSheetPage(this, table_);

    // Created last, after the table and row set exist.
    state_ = new FixedTabState(this);
}

FixedTab::~FixedTab() = default;

// Read from the container on each call rather than kept.
std::shared_ptr<BudgetRepository> FixedTab::repository() const { return container().read(budgetRepositoryProvider); }

void FixedTab::setMonth(const BudgetMonthSummary& summary, int month)
{
    month_ = month;
    rows_->show(summary.ofSection(BudgetEntryType::fixed));
    // An entry with no budgeted amount counts as 0, so the budgeted total sums only the amounts
    // set.
    budgetedTotal_->setText(formatMoney(summary.sumSection(
        BudgetEntryType::fixed, [](const BudgetEntry& e) { return e.budgetedAmount().value_or(0.0); })));
    // The real total is taken whole from the summary rather than summed here.
    realTotal_->setText(formatMoney(summary.totalFixed()));
    state_->monthShown(month);
}

QCoro::Task<void> FixedTab::addFixed()
{
    // The row comes back through the month's list.
    return repository()->addEntry(0, BudgetEntryType::fixed, month_, QStringLiteral("Nuevo gasto fijo"));
}

}  // namespace plenora
