#pragma once

#include "features/budget/budget_tab_page.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace plenora {

class BudgetRowEditors;
class BudgetRowSet;
class ExcelCell;
class ExcelTable;

// What a confirmed "Gasto variable" form gave: the chosen category key, the trimmed concept
// (never empty) and the amount.
struct VariableExpenseInput {
    QString category;
    QString title;
    double amount = 0;
};

// "Variables": the month's variable expenses (date, category, concept, amount, delete) with
// their total, and the dialog "Gasto variable" behind the add button.
class VariableTab : public BudgetTabPage {
    Q_OBJECT

public:
    explicit VariableTab(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~VariableTab() override;

    void setMonth(const BudgetMonthSummary& summary, int month) override;

    static void varRow(BudgetRowEditors& row, const BudgetEntry& entry);
    // The dialog: a category choice starting at "comida_fuera", "Concepto" and "Monto $"; a
    // value only for "Guardar" with a concept that is not blank and an amount that reads.
    static QCoro::Task<std::optional<VariableExpenseInput>> askVariableExpense(QWidget* context);
    // Runs the dialog and adds a valid confirmed expense, dated now, to the month shown.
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
