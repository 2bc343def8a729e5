/*
 * Defines the DailyPlan row, its companion with a row id and the daily_plans descriptor from its
 * columns.
 */
#include "data/tables/daily_plans.h"

namespace plenora {

PLENORA_DEFINE_ROW(DailyPlan, PLENORA_DAILY_PLANS_COLUMNS)
PLENORA_DEFINE_COMPANION(DailyPlansCompanion, PLENORA_DAILY_PLANS_COLUMNS, withRowId)
PLENORA_DEFINE_DESCRIPTOR(DailyPlansTable, DailyPlans, DailyPlan, DailyPlansCompanion, PLENORA_DAILY_PLANS_COLUMNS, "daily_plans")

}  // namespace plenora
