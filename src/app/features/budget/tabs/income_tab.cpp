#include "features/budget/tabs/income_tab.h"

namespace plenora {

IncomeTab::IncomeTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("IncomeTab"));
}

void IncomeTab::setMonth(const BudgetMonthSummary&, int) {}

}  // namespace plenora
