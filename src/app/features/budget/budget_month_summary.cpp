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
    std::stable_sort(out.begin(), out.end(),
                     [](const BudgetEntry& a, const BudgetEntry& b) { return a.sortOrder() < b.sortOrder(); });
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

namespace {
double amountOf(const BudgetEntry& e) { return e.amount(); }
}  // namespace

double BudgetMonthSummary::totalIncome() const { return sumSection(BudgetEntryType::income, amountOf); }
double BudgetMonthSummary::totalFixed() const { return sumSection(BudgetEntryType::fixed, amountOf); }
double BudgetMonthSummary::totalVariable() const { return sumSection(BudgetEntryType::variable, amountOf); }

double BudgetMonthSummary::totalCreditPaid() const
{
    return sumSection(BudgetEntryType::credit, [](const BudgetEntry& e) { return e.paidAmount().value_or(0.0); });
}

double BudgetMonthSummary::totalSaved() const { return sumSection(BudgetEntryType::savings, amountOf); }

double BudgetMonthSummary::totalHormiga() const
{
    double sum = 0.0;
    for (const BudgetEntry& e : *entries_) {
        if (BudgetEntryType::isSmallExpense(e)) {
            sum += e.amount();
        }
    }
    return sum;
}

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
