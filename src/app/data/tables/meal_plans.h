#pragma once
// The meal_plans table: the weekly meal plan.

#include "data/tables/sync_columns.h"
#include "data/tables/schema.h"
#include "data/tables/table_macros.h"

namespace plenora {

// One stored row of meal_plans.
class MealPlan final : public platform::sql::DataClass {
    PLENORA_ROW_MEMBERS(MealPlan, PLENORA_MEAL_PLANS_COLUMNS)
};

// A write to meal_plans: each slot absent or present.
struct MealPlansCompanion {
    PLENORA_COMPANION_MEMBERS(MealPlansCompanion, PLENORA_MEAL_PLANS_COLUMNS, withRowId)
};

class MealPlans : public SyncColumns {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_MEAL_PLANS_COLUMNS, PLENORA_MEAL_PLANS_OWN)

protected:
    using SyncColumns::SyncColumns;
};

// The descriptor of meal_plans.
class MealPlansTable final : public MealPlans {
    PLENORA_DESCRIPTOR_MEMBERS(MealPlansTable, MealPlan, MealPlansCompanion)
};

}  // namespace plenora
