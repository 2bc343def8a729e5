/*
 * Works out a savings goal's progress fraction and its label from one budget entry.
 */
#include "features/budget/tabs/savings_progress.h"

#include "features/budget/budget_month_summary.h"

#include <algorithm>
#include <cmath>

namespace plenora {

SavingsProgress SavingsProgress::of(const BudgetEntry& entry)
{
    const double goal = entry.goalTarget().value_or(0.0);
    // 250 saved of a 1000 goal gives 0.25, and 1500 saved is clamped to 1.0.
    double p = goal > 0 ? std::clamp(entry.savedTotal() / goal, 0.0, 1.0) : 0.0;
    // std::clamp passes NaN through unchanged, so it has to be caught here.
    if (!std::isfinite(p)) {
        p = 0;  // a saved total that is not a number
    }
    SavingsProgress out;
    out.fraction = p;
    // The percent comes from the clamped fraction, but the money is the raw saved total, so 1500
    // of 1000 reads "100% · " followed by 1500.
    out.text = QString::number(std::llround(p * 100)) + QStringLiteral("% · ") + formatMoney(entry.savedTotal());
    return out;
}

}  // namespace plenora
