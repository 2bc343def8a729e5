#pragma once

#include "platform/sql/column.h"
#include "platform/sql/table.h"

namespace plenora {

// The first four columns of the twelve synced tables: id, user_id, updated_at, sync_status.
class SyncColumns : public platform::sql::Table {
public:
    platform::sql::TextColumn id() const { return platform::sql::TextColumn(&columnAt(0)); }
    platform::sql::TextColumn userId() const { return platform::sql::TextColumn(&columnAt(1)); }
    platform::sql::DateTimeColumn updatedAt() const { return platform::sql::DateTimeColumn(&columnAt(2)); }
    platform::sql::TextColumn syncStatus() const { return platform::sql::TextColumn(&columnAt(3)); }

protected:
    using Table::Table;
};

}  // namespace plenora
