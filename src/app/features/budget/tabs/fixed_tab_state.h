#pragma once

#include "data/app_database.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

namespace plenora {

class BudgetRepository;
class BudgetRowEditors;
class FixedTab;

// The state of the fixed-expense page: its tie to the page and the template check. The check is
// scheduled when the state is made (the page came into view) and runs once, right after the
// page's first build, for the month the page first shows; a later change of month while the page
// stays in view does not run it again. The repository adds the template only to a month without
// fixed entries and runs the checks of one month one after another, so a page discarded and made
// again at once does not add the template twice.
class FixedTabState : public QObject {
    Q_OBJECT
public:
    explicit FixedTabState(FixedTab* tab);

    // The page was given the list of a month.
    void monthShown(int month);
    bool checkStarted() const { return started_; }

    // One data row of the fixed table: title, due date (shown only), budgeted and real amounts,
    // the paid mark.
    static void fixedRow(BudgetRowEditors& row, const BudgetEntry& entry);

private:
    void checkDue();
    void startCheck();

    FixedTab* tab_;
    std::optional<int> month_;
    bool due_ = false;
    bool started_ = false;
};

}  // namespace plenora
