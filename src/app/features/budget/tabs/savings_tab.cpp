#include "features/budget/tabs/savings_tab.h"

namespace plenora {

SavingsTab::SavingsTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("SavingsTab"));
}

void SavingsTab::setMonth(const BudgetMonthSummary&, int) {}

}  // namespace plenora
