/*
 * Defines the Goal row, its companion with a row id and the goals descriptor.
 */
#include "data/tables/goals.h"

namespace plenora {

PLENORA_DEFINE_ROW(Goal, PLENORA_GOALS_COLUMNS)
PLENORA_DEFINE_COMPANION(GoalsCompanion, PLENORA_GOALS_COLUMNS, withRowId)
PLENORA_DEFINE_DESCRIPTOR(GoalsTable, Goals, Goal, GoalsCompanion, PLENORA_GOALS_COLUMNS, "goals")

}  // namespace plenora
