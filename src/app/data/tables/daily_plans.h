#pragma once
// The daily_plans table: one day's plan and wellness record.

#include "data/tables/sync_columns.h"
#include "data/tables/schema.h"
#include "data/tables/table_macros.h"

namespace plenora {

// One stored row of daily_plans.
class DailyPlan final : public platform::sql::DataClass {
    PLENORA_ROW_MEMBERS(DailyPlan, PLENORA_DAILY_PLANS_COLUMNS)
};

// A write to daily_plans: each slot absent or present.
struct DailyPlansCompanion {
    PLENORA_COMPANION_MEMBERS(DailyPlansCompanion, PLENORA_DAILY_PLANS_COLUMNS, withRowId)
};

class DailyPlans : public SyncColumns {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_DAILY_PLANS_COLUMNS, PLENORA_DAILY_PLANS_OWN)

protected:
    using SyncColumns::SyncColumns;
};

// The descriptor of daily_plans.
class DailyPlansTable final : public DailyPlans {
    PLENORA_DESCRIPTOR_MEMBERS(DailyPlansTable, DailyPlan, DailyPlansCompanion)
};

}  // namespace plenora
