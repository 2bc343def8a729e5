/*
 * Expands the meal_plans column list into the out-of-line bodies of its row class, change set and
 * descriptor.
 */
#include "data/tables/meal_plans.h"

namespace plenora {

PLENORA_DEFINE_ROW(MealPlan, PLENORA_MEAL_PLANS_COLUMNS)
PLENORA_DEFINE_COMPANION(MealPlansCompanion, PLENORA_MEAL_PLANS_COLUMNS, withRowId)
PLENORA_DEFINE_DESCRIPTOR(MealPlansTable, MealPlans, MealPlan, MealPlansCompanion, PLENORA_MEAL_PLANS_COLUMNS, "meal_plans")

}  // namespace plenora
