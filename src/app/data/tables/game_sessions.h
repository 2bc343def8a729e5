#pragma once
// The game_sessions table: part of the schema (created, upgraded and indexed like the others), but
// nothing reads or writes its rows, so it has no change set and no integrity check.

#include "data/tables/schema.h"
#include "data/tables/sync_columns.h"
#include "data/tables/table_macros.h"

namespace plenora {

// Names the row type of game_sessions; nothing builds one.
class GameSession {};

class GameSessions : public SyncColumns {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_GAME_SESSIONS_COLUMNS, PLENORA_GAME_SESSIONS_OWN)

protected:
    using SyncColumns::SyncColumns;
};

// The descriptor of game_sessions; it never takes an alias.
class GameSessionsTable final : public GameSessions {
public:
    explicit GameSessionsTable(const platform::sql::Database* database);
};

}  // namespace plenora
