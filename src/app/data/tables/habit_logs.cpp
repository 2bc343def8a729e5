/*
 * Expands the habit_logs column list into the out-of-line bodies of its row class, change set and
 * descriptor.
 */
#include "data/tables/habit_logs.h"

namespace plenora {

PLENORA_DEFINE_ROW(HabitLog, PLENORA_HABIT_LOGS_COLUMNS)
PLENORA_DEFINE_COMPANION(HabitLogsCompanion, PLENORA_HABIT_LOGS_COLUMNS, withRowId)
PLENORA_DEFINE_DESCRIPTOR(HabitLogsTable, HabitLogs, HabitLog, HabitLogsCompanion, PLENORA_HABIT_LOGS_COLUMNS, "habit_logs")

}  // namespace plenora
