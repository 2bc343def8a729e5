/*
 * Defines the BudgetEntry row, its companion with a row id and the budget_entries descriptor from
 * one column list, plus copyWith, which copies the row's fields and replaces only those given.
 */
#include "data/tables/budget_entries.h"

namespace plenora {

PLENORA_DEFINE_ROW(BudgetEntry, PLENORA_BUDGET_ENTRIES_COLUMNS)
PLENORA_DEFINE_COMPANION(BudgetEntriesCompanion, PLENORA_BUDGET_ENTRIES_COLUMNS, withRowId)
PLENORA_DEFINE_DESCRIPTOR(BudgetEntriesTable, BudgetEntries, BudgetEntry, BudgetEntriesCompanion, PLENORA_BUDGET_ENTRIES_COLUMNS, "budget_entries")

}  // namespace plenora

namespace plenora {

BudgetEntry BudgetEntry::copyWith(const Changes& changes) const
{
    Fields f = *f_;
    if (changes.title) {
        f.title = *changes.title;
    }
    if (changes.amount) {
        f.amount = *changes.amount;
    }
    if (changes.isPaid) {
        f.isPaid = *changes.isPaid;
    }
    // A present value replaces the field even when it is null, which clears it; an absent one
    // keeps the old amount.
    if (changes.budgetedAmount.present()) {
        f.budgetedAmount = changes.budgetedAmount.value();
    }
    if (changes.paidAmount.present()) {
        f.paidAmount = changes.paidAmount.value();
    }
    if (changes.goalTarget.present()) {
        f.goalTarget = changes.goalTarget.value();
    }
    return BudgetEntry(std::move(f));
}

}  // namespace plenora
