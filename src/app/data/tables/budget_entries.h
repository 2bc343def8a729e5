#pragma once
// The budget_entries table: lines of the monthly budget.

#include "data/tables/sync_columns.h"
#include "data/tables/schema.h"
#include "data/tables/table_macros.h"

namespace plenora {

// One stored row of budget_entries.
class BudgetEntry final : public platform::sql::DataClass {
    PLENORA_ROW_MEMBERS(BudgetEntry, PLENORA_BUDGET_ENTRIES_COLUMNS)

    // The changes copyWith makes: title, amount and isPaid replace the field when given; the
    // three optional amounts take a present value (null included, which clears the field).
    struct Changes {
        std::optional<QString> title;
        std::optional<double> amount;
        std::optional<bool> isPaid;
        platform::sql::ColumnValue<std::optional<double>> budgetedAmount;
        platform::sql::ColumnValue<std::optional<double>> paidAmount;
        platform::sql::ColumnValue<std::optional<double>> goalTarget;
    };
    // A new entry equal to this one but for the given changes.
    BudgetEntry copyWith(const Changes& changes = {}) const;
};

// A write to budget_entries: each slot absent or present.
struct BudgetEntriesCompanion {
    PLENORA_COMPANION_MEMBERS(BudgetEntriesCompanion, PLENORA_BUDGET_ENTRIES_COLUMNS, withRowId)
};

class BudgetEntries : public SyncColumns {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_BUDGET_ENTRIES_COLUMNS, PLENORA_BUDGET_ENTRIES_OWN)

protected:
    using SyncColumns::SyncColumns;
};

// The descriptor of budget_entries.
class BudgetEntriesTable final : public BudgetEntries {
    PLENORA_DESCRIPTOR_MEMBERS(BudgetEntriesTable, BudgetEntry, BudgetEntriesCompanion)
};

}  // namespace plenora
