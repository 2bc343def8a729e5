/*
 * Generates the habits row, change set and descriptor bodies from the same list its header used.
 */
#include "data/tables/habits.h"

namespace plenora {

PLENORA_DEFINE_ROW(Habit, PLENORA_HABITS_COLUMNS)
PLENORA_DEFINE_COMPANION(HabitsCompanion, PLENORA_HABITS_COLUMNS, withRowId)
PLENORA_DEFINE_DESCRIPTOR(HabitsTable, Habits, Habit, HabitsCompanion, PLENORA_HABITS_COLUMNS, "habits")

}  // namespace plenora
