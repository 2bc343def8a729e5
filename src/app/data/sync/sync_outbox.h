#pragma once

#include "platform/async/lifetime_guard.h"
#include "platform/sql/sql_statement.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>

#include "platform/system/ordered_json.h"

#include <memory>
#include <optional>
#include <vector>

namespace plenora {

// The payload member that names the account a queued change belongs to; it is never sent.
inline constexpr const char* kQueueOwnerKey = "_owner";

// The outbox to the cloud as the repositories write it: every queued write is one sync_queue
// row, written in the same transaction as the change itself. The sync engine
// (src/app/features/sync/sync_engine.h) is the outbox: it hears of every committed entry and
// sends the queue.
class SyncOutbox {
public:
    virtual ~SyncOutbox() = default;

    // The statements that queue one change made by owner, for a repository to write in the same
    // transaction as the change itself; the owner is kept in the payload (kQueueOwnerKey), so
    // the change is pushed only under that account. Call queued() once they are committed.
    // A change of a row whose latest queued change of the same owner has not gone out yet is
    // folded into it, so that the cloud gets what it would have ended with, in fewer steps:
    // - an upsert sets its payload's members on the queued upsert (its position and operation
    //   stay), the way the cloud merges an upsert into the row it has;
    // - a delete takes the place of a queued update; when every change queued for the row is
    //   unsent and the first is its "insert" (the change that made the row), the row never
    //   reaches the cloud and the delete removes them all instead of being queued.
    // "insert" is for the change that creates a row: a writer that queues "insert" again for a
    // row the cloud may hold already queues no delete of it.
    static std::vector<platform::sql::SqlStatement>
    queueEntry(const QString& owner, QString entity, QString entityId, QString operation,
               std::optional<platform::OrderedJson> payload = std::nullopt);

    // After queue entries were written: publishes the new count and, with a cloud, starts a cycle.
    virtual QCoro::Task<void> queued() = 0;
    // Expires when the outbox is destroyed (its container gone, the program closing): a write
    // that was already on its way checks it before telling the outbox of its queue entry.
    virtual platform::LifetimeGuard::Token lifetime() const = 0;
};

// The outbox of the container the repository is made in (the sync engine, created by the first
// read). Declared here, below the features, so that the repositories can write to it; made by
// the composition root (src/app/wiring.cpp).
SyncOutbox& syncOutbox(platform::Ref& ref);

}  // namespace plenora
