#include "features/budget/budget_month_summary.h"

#include "features/budget/budget_entry_kinds.h"

#include <algorithm>

namespace plenora {

BudgetMonthSummary::BudgetMonthSummary(Entries entries)
    : entries_(entries ? std::move(entries) : std::make_shared<const std::vector<BudgetEntry>>())
{
}

BudgetMonthSummary::BudgetMonthSummary(std::vector<BudgetEntry> entries)
    : entries_(std::make_shared<const std::vector<BudgetEntry>>(std::move(entries)))
{
}

std::vector<BudgetEntry> BudgetMonthSummary::ofSection(const QString& entryType) const
{
    std::vector<BudgetEntry> out;
    for (const BudgetEntry& e : *entries_) {
        if (e.entryType() == entryType) {
            out.push_back(e);
        }
    }
    const auto bySortOrder = [](const BudgetEntry& a, const BudgetEntry& b) { return a.sortOrder() < b.sortOrder(); };
    // The month's list comes ordered by type and sort order: most often there is nothing to move.
    if (!std::is_sorted(out.begin(), out.end(), bySortOrder)) {
        std::stable_sort(out.begin(), out.end(), bySortOrder);
    }
    return out;
}

double BudgetMonthSummary::sumSection(const QString& entryType,
                                      const std::function<double(const BudgetEntry&)>& value) const
{
    double sum = 0.0;
    for (const BudgetEntry& e : *entries_) {
        if (e.entryType() == entryType) {
            sum += value(e);
        }
    }
    return sum;
}

std::vector<BudgetEntry> BudgetMonthSummary::smallExpenses() const
{
    std::vector<BudgetEntry> out;
    std::copy_if(entries_->begin(), entries_->end(), std::back_inserter(out), BudgetEntryType::isSmallExpense);
    return out;
}

const BudgetMonthSummary::Totals& BudgetMonthSummary::totals() const
{
    if (!totals_) {
        // Each sum in list order from 0.0, as sumSection makes it.
        Totals t;
        for (const BudgetEntry& e : *entries_) {
            const QString& type = e.entryType();
            if (type == BudgetEntryType::income) {
                t.income += e.amount();
            } else if (type == BudgetEntryType::fixed) {
                t.fixed += e.amount();
            } else if (type == BudgetEntryType::variable) {
                t.variable += e.amount();
            } else if (type == BudgetEntryType::credit) {
                t.creditPaid += e.paidAmount().value_or(0.0);
            } else if (type == BudgetEntryType::savings) {
                t.saved += e.amount();
            }
            if (BudgetEntryType::isSmallExpense(e)) {
                t.hormiga += e.amount();
            }
        }
        totals_ = t;
    }
    return *totals_;
}

double BudgetMonthSummary::totalIncome() const { return totals().income; }
double BudgetMonthSummary::totalFixed() const { return totals().fixed; }
double BudgetMonthSummary::totalVariable() const { return totals().variable; }
double BudgetMonthSummary::totalCreditPaid() const { return totals().creditPaid; }
double BudgetMonthSummary::totalSaved() const { return totals().saved; }
double BudgetMonthSummary::totalHormiga() const { return totals().hormiga; }

double BudgetMonthSummary::totalExpenses() const
{
    return totalFixed() + totalVariable() + totalCreditPaid() + totalSaved() + totalHormiga();
}

double BudgetMonthSummary::balance() const { return totalIncome() - totalExpenses(); }

QString formatMoney(double amount) { return QStringLiteral("$") + QString::number(amount, 'f', 2); }

QString formatDate(const std::optional<QDateTime>& date)
{
    if (!date || !date->isValid()) {
        return QStringLiteral("—");
    }
    return date->toLocalTime().toString(QStringLiteral("dd/MM"));
}

}  // namespace plenora
