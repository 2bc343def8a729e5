#include "features/budget/tabs/resumen_tab.h"

namespace plenora {

ResumenTab::ResumenTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("ResumenTab"));
}

void ResumenTab::setMonth(const BudgetMonthSummary&, int) {}

}  // namespace plenora
