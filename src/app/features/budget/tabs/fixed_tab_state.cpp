#include "features/budget/tabs/fixed_tab_state.h"

#include "data/repositories/budget_repository.h"
#include "features/budget/budget_month_summary.h"
#include "features/budget/budget_row_editors.h"
#include "features/budget/tabs/fixed_tab.h"
#include "platform/async/log_failure.h"
#include "platform/system/failure.h"

#include <QTimer>

namespace plenora {

FixedTabState::FixedTabState(FixedTab* tab) : QObject(tab), tab_(tab)
{
    // Right after the current build: by then the page has been given its month.
    QTimer::singleShot(0, this, &FixedTabState::checkDue);
}

void FixedTabState::monthShown(int month)
{
    if (month_) {
        return;
    }
    month_ = month;
    if (due_) {
        startCheck();
    }
}

void FixedTabState::checkDue()
{
    due_ = true;
    if (month_) {
        startCheck();
    }
}

void FixedTabState::startCheck()
{
    if (started_) {
        return;
    }
    started_ = true;
    // Not awaited; the new rows come back through the month's list.
    // Shows nothing when it fails: the table stays as it was.
    platform::logFailure(tab_->repository()->seedFixedTemplate(*month_), QStringLiteral("fixed expenses: template check failed"));
}

void FixedTabState::fixedRow(BudgetRowEditors& row, const BudgetEntry&)
{
    row.title(3);
    row.text(2, [](const BudgetEntry& e) { return formatDate(e.dueDate()); });
    row.money(2, MoneyField::budgetedAmount());
    row.money(2, MoneyField::amount());
    row.paid(1);
}

}  // namespace plenora
