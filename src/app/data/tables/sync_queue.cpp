/*
 * Generates the sync_queue bodies; noRowId leaves out the rowid slot, since the AutoKey id already
 * occupies that role.
 */
#include "data/tables/sync_queue.h"

namespace plenora {

PLENORA_DEFINE_ROW(SyncQueueData, PLENORA_SYNC_QUEUE_COLUMNS)
PLENORA_DEFINE_COMPANION(SyncQueueCompanion, PLENORA_SYNC_QUEUE_COLUMNS, noRowId)
PLENORA_DEFINE_DESCRIPTOR(SyncQueueTable, SyncQueue, SyncQueueData, SyncQueueCompanion, PLENORA_SYNC_QUEUE_COLUMNS, "sync_queue")

}  // namespace plenora
