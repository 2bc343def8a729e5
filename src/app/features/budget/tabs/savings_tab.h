#pragma once

#include "features/budget/budget_tab_page.h"

#include <QCoroTask>

#include <memory>

namespace plenora {

class BudgetRowEditors;
class BudgetRowSet;
class ExcelTable;

// "Metas": the month's savings goals with the goal's total, the month's contribution and the
// progress towards the goal, edited in place. The add button opens "Nueva meta de ahorro".
class SavingsTab : public BudgetTabPage {
    Q_OBJECT

public:
    explicit SavingsTab(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~SavingsTab() override;

    void setMonth(const BudgetMonthSummary& summary, int month) override;

    // One data row: the goal's name, its total, the month's contribution and the progress cell
    // (which reads the saved total, so editing the contribution leaves it as it is).
    static void savingsRow(BudgetRowEditors& row, const BudgetEntry& entry);

    // Opens "Nueva meta de ahorro"; a confirmed name that is not blank with two numbers that
    // read adds the goal (contribution as amount and saved total, the total as goal target)
    // while the dialog stays open, once however often "Guardar" is pressed; a failed write keeps
    // the dialog and what was typed. Anything else saves nothing.
    QCoro::Task<void> add();

    ExcelTable* table() const { return table_; }

private:

    ExcelTable* table_;
    std::unique_ptr<BudgetRowSet> rows_;
    int month_ = 0;
};

}  // namespace plenora
