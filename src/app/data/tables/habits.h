#pragma once
// The habits table: the user's habits.

#include "data/tables/sync_columns.h"
#include "data/tables/schema.h"
#include "data/tables/table_macros.h"

namespace plenora {

// One stored row of habits.
class Habit final : public platform::sql::DataClass {
    PLENORA_ROW_MEMBERS(Habit, PLENORA_HABITS_COLUMNS)
};

// A write to habits: each slot absent or present.
struct HabitsCompanion {
    PLENORA_COMPANION_MEMBERS(HabitsCompanion, PLENORA_HABITS_COLUMNS, withRowId)
};

class Habits : public SyncColumns {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_HABITS_COLUMNS, PLENORA_HABITS_OWN)

protected:
    using SyncColumns::SyncColumns;
};

// The descriptor of habits.
class HabitsTable final : public Habits {
    PLENORA_DESCRIPTOR_MEMBERS(HabitsTable, Habit, HabitsCompanion)
};

}  // namespace plenora
