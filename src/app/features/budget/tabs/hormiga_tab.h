#pragma once

#include "features/budget/budget_tab_page.h"

#include <QCoroTask>
#include <QList>

#include <memory>

class QAbstractButton;

namespace plenora {

class BudgetRowEditors;
class BudgetRowSet;
class ExcelCell;
class ExcelTable;

// "Gastos hormiga": one-click chips for the six usual small expenses and "Otro" (the dialog
// "Gasto hormiga"), over the table of the month's small expenses of both forms (date, concept,
// amount, delete) with their total. Its rows have no editors.
class HormigaTab : public BudgetTabPage {
    Q_OBJECT

public:
    explicit HormigaTab(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~HormigaTab() override;

    void setMonth(const BudgetMonthSummary& summary, int month) override;

    static void hormigaRow(BudgetRowEditors& row, const BudgetEntry& entry);
    // Adds a preset's small expense, dated now, to the month shown (not awaited by the chip).
    QCoro::Task<void> addPreset(int index);
    // Runs "Gasto hormiga" and adds a valid confirmed small expense, dated now.
    QCoro::Task<void> addCustom();

    // The six preset chips and "Otro", in order.
    const QList<QAbstractButton*>& chips() const { return chips_; }
    ExcelTable* table() const { return table_; }
    ExcelCell* totalCell() const { return total_; }
    int month() const { return month_; }

private:
    QList<QAbstractButton*> chips_;
    ExcelTable* table_;
    ExcelCell* total_;
    std::unique_ptr<BudgetRowSet> rows_;
    int month_ = 0;
};

}  // namespace plenora
