#pragma once
// The habit_logs table: one row per habit and day done.

#include "data/tables/sync_columns.h"
#include "data/tables/schema.h"
#include "data/tables/table_macros.h"

namespace plenora {

// One stored row of habit_logs.
class HabitLog final : public platform::sql::DataClass {
    PLENORA_ROW_MEMBERS(HabitLog, PLENORA_HABIT_LOGS_COLUMNS)
};

// A write to habit_logs: each slot absent or present.
struct HabitLogsCompanion {
    PLENORA_COMPANION_MEMBERS(HabitLogsCompanion, PLENORA_HABIT_LOGS_COLUMNS, withRowId)
};

class HabitLogs : public SyncColumns {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_HABIT_LOGS_COLUMNS, PLENORA_HABIT_LOGS_OWN)

protected:
    using SyncColumns::SyncColumns;
};

// The descriptor of habit_logs.
class HabitLogsTable final : public HabitLogs {
    PLENORA_DESCRIPTOR_MEMBERS(HabitLogsTable, HabitLog, HabitLogsCompanion)
};

}  // namespace plenora
