#pragma once

#include "features/budget/budget_tab_page.h"

namespace plenora {

// Still empty: shows nothing until its tables land.
class HormigaTab : public BudgetTabPage {
    Q_OBJECT

public:
    explicit HormigaTab(platform::ProviderContainer& container, QWidget* parent = nullptr);

    void setMonth(const BudgetMonthSummary& summary, int month) override;
};

}  // namespace plenora
