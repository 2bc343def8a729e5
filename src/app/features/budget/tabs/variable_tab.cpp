#include "features/budget/tabs/variable_tab.h"

namespace plenora {

VariableTab::VariableTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("VariableTab"));
}

void VariableTab::setMonth(const BudgetMonthSummary&, int) {}

}  // namespace plenora
