#pragma once

#include "features/budget/budget_month_summary.h"
#include "platform/state/provider.h"

#include <QWidget>

namespace plenora {

// One page of the budget sheet. The tab view makes only the page in view and hands it every new
// list of the month; a page updates itself in place so that its editors (their text, cursor and
// focus) stay with their entries.
class BudgetTabPage : public QWidget {
    Q_OBJECT

public:
    explicit BudgetTabPage(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : QWidget(parent), container_(container)
    {
    }

    // The month (0..11) whose list is shown and that list's summary; while the month is still
    // loading the summary is the empty month's.
    virtual void setMonth(const BudgetMonthSummary& summary, int month) = 0;

protected:
    platform::ProviderContainer& container() const { return container_; }

private:
    platform::ProviderContainer& container_;
};

}  // namespace plenora
