#pragma once

#include "features/budget/budget_tab_page.h"

#include <QCoroTask>

#include <memory>

namespace plenora {

class BudgetRepository;
class BudgetRowEditors;
class BudgetRowSet;
class ExcelTable;

// "Tarjetas": the month's cards and debts with the payment that avoids interest, what was paid
// and a paid mark, edited in place. The add button adds "Tarjeta / Deuda" at once.
class CreditTab : public BudgetTabPage {
    Q_OBJECT

public:
    explicit CreditTab(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~CreditTab() override;

    void setMonth(const BudgetMonthSummary& summary, int month) override;

    // One data row: name, cut-off and due dates (shown only), the payment without interest, the
    // paid amount and the paid mark.
    static void creditRow(BudgetRowEditors& row, const BudgetEntry& entry);

    ExcelTable* table() const { return table_; }

    // The add button: one "credit" entry of amount 0 titled "Tarjeta / Deuda"; a click while it
    // is being written is ignored.
    QCoro::Task<void> addCredit();

private:

    ExcelTable* table_;
    std::unique_ptr<BudgetRowSet> rows_;
    int month_ = 0;
};

}  // namespace plenora
