#include "features/budget/tabs/credit_tab.h"

namespace plenora {

CreditTab::CreditTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("CreditTab"));
}

void CreditTab::setMonth(const BudgetMonthSummary&, int) {}

}  // namespace plenora
