#pragma once
// The puzzle_progress_table table: part of the schema (created, upgraded and indexed like the others), but
// nothing reads or writes its rows, so it has no change set and no integrity check.

#include "data/tables/schema.h"
#include "data/tables/sync_columns.h"
#include "data/tables/table_macros.h"

namespace plenora {

// Names the row type of puzzle_progress_table; nothing builds one.
class PuzzleProgressTableData {};

class PuzzleProgressTable : public SyncColumns {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_PUZZLE_PROGRESS_TABLE_COLUMNS, PLENORA_PUZZLE_PROGRESS_TABLE_OWN)

protected:
    using SyncColumns::SyncColumns;
};

// The descriptor of puzzle_progress_table; it never takes an alias.
class PuzzleProgressTableTable final : public PuzzleProgressTable {
public:
    explicit PuzzleProgressTableTable(const platform::sql::Database* database);
};

}  // namespace plenora
