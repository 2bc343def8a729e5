#pragma once

#include "features/budget/budget_tab_page.h"

#include <QCoroTask>

#include <memory>

namespace plenora {

class BudgetRowEditors;
class BudgetRowSet;
class ExcelCell;
class ExcelTable;

// "Ingresos": the month's income entries as a table (date, concept, amount, delete) with their
// total, and the dialog "Nuevo ingreso" behind the add button.
class IncomeTab : public BudgetTabPage {
    Q_OBJECT

public:
    explicit IncomeTab(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~IncomeTab() override;

    void setMonth(const BudgetMonthSummary& summary, int month) override;

    // One data row: the entry date, the title and amount editors, the delete button.
    static void incomeRow(BudgetRowEditors& row, const BudgetEntry& entry);
    // Runs "Nuevo ingreso" and adds a valid confirmed income, dated now, to the month shown.
    QCoro::Task<void> add();

    ExcelTable* table() const { return table_; }
    ExcelCell* totalCell() const { return total_; }
    int month() const { return month_; }

private:
    ExcelTable* table_;
    ExcelCell* total_;
    std::unique_ptr<BudgetRowSet> rows_;
    int month_ = 0;
};

}  // namespace plenora
