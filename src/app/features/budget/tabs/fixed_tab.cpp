#include "features/budget/tabs/fixed_tab.h"

namespace plenora {

FixedTab::FixedTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("FixedTab"));
}

void FixedTab::setMonth(const BudgetMonthSummary&, int) {}

}  // namespace plenora
