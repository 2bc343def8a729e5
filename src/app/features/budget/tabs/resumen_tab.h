#pragma once

#include "features/budget/budget_tab_page.h"
#include "features/budget/tabs/resumen_view_model.h"

#include <array>

namespace plenora {

class ResumenBalanceRow;
class ResumenBarChart;
class ResumenRingChart;
class ThemedLabel;

// The first page of the budget sheet: the month's account (income, the five kinds of expense,
// what is left), the split of the expenses as a ring and income, expenses and balance as three
// bars. It only reads; every new list of the month updates the page in place.
class ResumenTab : public BudgetTabPage {
    Q_OBJECT

public:
    explicit ResumenTab(platform::ProviderContainer& container, QWidget* parent = nullptr);

    void setMonth(const BudgetMonthSummary& summary, int month) override;

    // One line of the account: not bold, the label at weight 400 and the amount at 600; bold,
    // both at 700. The amount reads as the sign mark and formatMoney of the amount.
    static ResumenBalanceLine balanceLine(const QString& label, const QColor& colour, double amount, bool bold = false,
                                          const QString& signMark = QString());
    // One slice of the ring: the part, the colour at 0.85 opacity, and the part's share of the
    // month's expenses in whole percent ("25%").
    static ResumenPieSlice pieSlice(const QColor& colour, double part, double totalExpenses);

    const ResumenViewModel& model() const { return model_; }

    // The views, for tests and the gallery.
    const std::array<ResumenBalanceRow*, 6>& balanceRows() const { return rows_; }
    ResumenBalanceRow* closingRow() const { return closing_; }
    QWidget* distribution() const { return distribution_; }
    ResumenRingChart* ringChart() const { return ring_; }
    ResumenBarChart* barChart() const { return bars_; }

private:
    void present(const ResumenViewModel& model);

    ResumenViewModel model_;
    std::array<ResumenBalanceRow*, 6> rows_{};
    ResumenBalanceRow* closing_ = nullptr;
    QWidget* distribution_ = nullptr;
    ResumenRingChart* ring_ = nullptr;
    ResumenBarChart* bars_ = nullptr;
};

}  // namespace plenora
