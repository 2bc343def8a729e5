#pragma once

#include "features/budget/budget_tab_page.h"

namespace plenora {

// Still empty: shows nothing until its tables land.
class IncomeTab : public BudgetTabPage {
    Q_OBJECT

public:
    explicit IncomeTab(platform::ProviderContainer& container, QWidget* parent = nullptr);

    void setMonth(const BudgetMonthSummary& summary, int month) override;
};

}  // namespace plenora
