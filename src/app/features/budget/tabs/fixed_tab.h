#pragma once

#include "features/budget/budget_tab_page.h"

#include <QCoroTask>

#include <memory>

namespace plenora {

class BudgetRepository;
class BudgetRowSet;
class ExcelCell;
class ExcelTable;
class FixedTabState;

// "Gastos fijos": the month's obligatory payments with a budgeted and a real amount and a paid
// mark, edited in place, with their totals. A month without fixed entries receives the
// eight-row template when the page comes into view (FixedTabState). The add button adds
// "Nuevo gasto fijo" at once.
class FixedTab : public BudgetTabPage {
    Q_OBJECT

public:
    explicit FixedTab(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~FixedTab() override;

    void setMonth(const BudgetMonthSummary& summary, int month) override;

    // The budget repository of the moment.
    std::shared_ptr<BudgetRepository> repository() const;

    FixedTabState* state() const { return state_; }
    ExcelTable* table() const { return table_; }
    ExcelCell* budgetedTotalCell() const { return budgetedTotal_; }
    ExcelCell* realTotalCell() const { return realTotal_; }

    // The add button: one "fixed" entry of amount 0 titled "Nuevo gasto fijo"; a click while it
    // is being written is ignored.
    QCoro::Task<void> addFixed();

private:

    FixedTabState* state_;
    ExcelTable* table_;
    std::unique_ptr<BudgetRowSet> rows_;
    ExcelCell* budgetedTotal_;
    ExcelCell* realTotal_;
    int month_ = 0;
};

}  // namespace plenora
