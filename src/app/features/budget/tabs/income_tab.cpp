/*
 * Builds the income page: a table with an add button in its header, rows built by incomeRow
 * through a BudgetRowSet, and a footer total. setMonth records the month, shows the month's income
 * section and sums its amounts into the footer. add() opens the "Nuevo ingreso" dialog and hands a
 * confirmed value to addTitledEntry for the month that was shown when the dialog opened.
 */
#include "features/budget/tabs/income_tab.h"

#include "data/repositories/budget_repository.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_row_set.h"
#include "features/budget/excel_page.h"
#include "features/budget/titled_amount_dialog.h"
#include "platform/system/clock.h"
#include "platform/ui/icon_button.h"

#include <QPointer>
#include <QVBoxLayout>

namespace plenora {

IncomeTab::IncomeTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("IncomeTab"));
    QVBoxLayout* column = makeSheetPageColumn(this);
    table_ = new ExcelTable(QStringLiteral("1. Ingresos (entradas de dinero)"),
                            ExcelRow::header({{QStringLiteral("Fecha"), 2},
                                              {QStringLiteral("Concepto"), 4},
                                              {QStringLiteral("Monto"), 3, ExcelAlign::right},
                                              {QString(), 1}}));
    // The button goes into the table's header through setAction; each click starts a new add().
    platform::ui::IconButton* addButton = ExcelTable::makeAddButton(QStringLiteral("Añadir ingreso"));
    connect(addButton, &QAbstractButton::clicked, this, [this] { add(); });
    table_->setAction(addButton);
    // The footer widths 2, 4, 3, 1 repeat the header's, so the total lines up with "Monto".
    total_ = ExcelCell::text(formatMoney(0), 3, true, ExcelAlign::right, true);
    table_->setFooter(new ExcelRow({ExcelCell::empty(2, true), ExcelCell::text(QStringLiteral("TOTAL INGRESOS"), 4, true),
                                    total_, ExcelCell::empty(1)}));
    rows_ = std::make_unique<BudgetRowSet>(container, table_, &IncomeTab::incomeRow);
    column->addWidget(table_);
    column->addStretch(1);
}

IncomeTab::~IncomeTab() = default;

void IncomeTab::incomeRow(BudgetRowEditors& row, const BudgetEntry&)
{
    // The date is display text only; the title and amount cells are editors.
    row.text(2, [](const BudgetEntry& e) { return formatDate(e.entryDate()); });
    row.title(4);
    row.money(3, MoneyField::amount());
    row.deleteButton(1);
}

void IncomeTab::setMonth(const BudgetMonthSummary& summary, int month)
{
    month_ = month;
    // The range is walked twice, once by show and once for the sum.
    const BudgetEntryRange entries = summary.ofSection(BudgetEntryType::income);
    rows_->show(entries);
    double total = 0.0;
    for (const BudgetEntry& e : entries) {
        total += e.amount();
    }
    total_->setText(formatMoney(total));
}

QCoro::Task<void> IncomeTab::add()
{
    // What the add needs is taken now: the page may be gone when the dialog closes.
    std::shared_ptr<BudgetRepository> repository = container().read(budgetRepositoryProvider);
    // Captured by value: if the page moves to another month while the dialog is open, the income
    // still goes to this month.
    const int month = month_;
    QCoro::Task<std::optional<TitledAmount>> dialog = promptTitledAmount(
        this, QStringLiteral("Nuevo ingreso"), QStringLiteral("Sueldo, aguinaldo, venta extra…"), QStringLiteral("Monto $"),
        [repository, month](const TitledAmount& value) {
            // Runs only when the dialog hands over a value.
            return addTitledEntry(repository, BudgetEntryType::income, month, value);
        });
    co_await std::move(dialog);
}

}  // namespace plenora
