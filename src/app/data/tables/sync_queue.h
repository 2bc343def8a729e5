#pragma once
// The sync_queue table: the local change queue (written by the sync engine only).

#include "platform/sql/table.h"
#include "data/tables/schema.h"
#include "data/tables/table_macros.h"

namespace plenora {

// One stored row of sync_queue.
class SyncQueueData final : public platform::sql::DataClass {
    PLENORA_ROW_MEMBERS(SyncQueueData, PLENORA_SYNC_QUEUE_COLUMNS)
};

// A write to sync_queue: each slot absent or present.
struct SyncQueueCompanion {
    PLENORA_COMPANION_MEMBERS(SyncQueueCompanion, PLENORA_SYNC_QUEUE_COLUMNS, noRowId)
};

class SyncQueue : public platform::sql::Table {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_SYNC_QUEUE_COLUMNS, PLENORA_SYNC_QUEUE_COLUMNS)

protected:
    using Table::Table;
};

// The descriptor of sync_queue.
class SyncQueueTable final : public SyncQueue {
    PLENORA_DESCRIPTOR_MEMBERS(SyncQueueTable, SyncQueueData, SyncQueueCompanion)
};

}  // namespace plenora
