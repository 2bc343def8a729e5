#include "features/budget/tabs/credit_tab.h"

#include "data/repositories/budget_repository.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_row_set.h"
#include "features/budget/excel_page.h"
#include "features/budget/excel_table.h"
#include "platform/async/log_failure.h"
#include "platform/ui/icon_button.h"


namespace plenora {

CreditTab::CreditTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("CreditTab"));

    table_ = new ExcelTable(QStringLiteral("4. Control de tarjetas y deudas"),
                            ExcelRow::header({{QStringLiteral("Nombre"), 3},
                                              {QStringLiteral("Corte"), 2},
                                              {QStringLiteral("Límite pago"), 2},
                                              {QStringLiteral("Pago s/interés"), 2, ExcelAlign::right},
                                              {QStringLiteral("Pagado"), 2, ExcelAlign::right},
                                              {QStringLiteral("✔"), 1}}));
    platform::ui::IconButton* add = ExcelTable::makeAddButton();
    connect(add, &QAbstractButton::clicked, this, &CreditTab::addCredit);
    table_->setAction(add);
    rows_ = std::make_unique<BudgetRowSet>(container, table_, &CreditTab::creditRow);
    placeInSheetPage(this, table_);
}

CreditTab::~CreditTab() = default;

void CreditTab::creditRow(BudgetRowEditors& row, const BudgetEntry&)
{
    row.title(3);
    row.text(2, [](const BudgetEntry& e) { return formatDate(e.cutOffDate()); });
    row.text(2, [](const BudgetEntry& e) { return formatDate(e.dueDate()); });
    row.money(2, MoneyField::budgetedAmount());
    row.money(2, MoneyField::paidAmount());
    row.paid(1);
}

void CreditTab::setMonth(const BudgetMonthSummary& summary, int month)
{
    month_ = month;
    rows_->show(summary.ofSection(BudgetEntryType::credit));
}

void CreditTab::addCredit()
{
    // Not awaited: the row comes back through the month's list.
    platform::logFailure(container().read(budgetRepositoryProvider)
                             ->addEntry(0, BudgetEntryType::credit, month_, QStringLiteral("Tarjeta / Deuda")),
                         QStringLiteral("cards and debts: adding a row failed"));
}

}  // namespace plenora
