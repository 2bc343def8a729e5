#pragma once

#include "features/budget/budget_tab_page.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace plenora {

class BudgetRepository;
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
    // The dialog: a category choice starting at "comida_fuera", "Concepto" and "Monto $".
    // "Guardar" with a concept that is not blank and an amount that reads runs store while the
    // dialog stays open (once however often it is pressed; a failure keeps the dialog and what
    // was typed) and gives that value; anything else stores nothing and gives none.
    using Store = std::function<QCoro::Task<void>(VariableExpenseInput input)>;
    static QCoro::Task<std::optional<VariableExpenseInput>> askVariableExpense(QWidget* context, Store store);
    // Runs the dialog and adds a valid confirmed expense, dated now, to the month shown.
    QCoro::Task<void> add();

    ExcelTable* table() const { return table_; }
    ExcelCell* totalCell() const { return total_; }
    int month() const { return month_; }

private:
    static QCoro::Task<void> store(std::shared_ptr<BudgetRepository> repository, int month, VariableExpenseInput input);

    ExcelTable* table_;
    ExcelCell* total_;
    std::unique_ptr<BudgetRowSet> rows_;
    int month_ = 0;
};

}  // namespace plenora
