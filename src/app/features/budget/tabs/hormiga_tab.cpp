#include "features/budget/tabs/hormiga_tab.h"

namespace plenora {

HormigaTab::HormigaTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("HormigaTab"));
}

void HormigaTab::setMonth(const BudgetMonthSummary&, int) {}

}  // namespace plenora
