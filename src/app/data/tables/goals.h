#pragma once
// The goals table: the user's goals.

#include "data/tables/sync_columns.h"
#include "data/tables/schema.h"
#include "data/tables/table_macros.h"

namespace plenora {

// One stored row of goals.
class Goal final : public platform::sql::DataClass {
    PLENORA_ROW_MEMBERS(Goal, PLENORA_GOALS_COLUMNS)
};

// A write to goals: each slot absent or present.
struct GoalsCompanion {
    PLENORA_COMPANION_MEMBERS(GoalsCompanion, PLENORA_GOALS_COLUMNS, withRowId)
};

class Goals : public SyncColumns {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_GOALS_COLUMNS, PLENORA_GOALS_OWN)

protected:
    using SyncColumns::SyncColumns;
};

// The descriptor of goals.
class GoalsTable final : public Goals {
    PLENORA_DESCRIPTOR_MEMBERS(GoalsTable, Goal, GoalsCompanion)
};

}  // namespace plenora
