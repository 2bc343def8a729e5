#pragma once
// Small helpers shared by the repositories.

#include "data/app_database.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include "platform/system/ordered_json.h"

#include <functional>
#include <memory>
#include <vector>

namespace plenora {
class SyncOutbox;
}

namespace plenora {

// The database, or a failure when it has been closed and freed while an operation was on its way.
AppDatabase& requireDatabase(const QPointer<AppDatabase>& db);

// Compact JSON text of a value, as stored in text columns and queue payloads.
QString jsonText(const platform::OrderedJson& value);

// Writes a change together with its sync_queue entries (SyncOutbox::queueEntry) in one
// transaction, so that a failure or a kill leaves both or neither; then the sync engine publishes
// the new queue. table is the changed table, for its live queries.
QCoro::Task<void> writeQueued(AppDatabase* db, SyncOutbox* sync, std::vector<platform::sql::SqlStatement> statements,
                              QString table);

// The same write when what it writes depends on what it reads: plan runs on the worker in the
// write's own job and transaction (Database::writeAfterReading), reads through the connection
// and gives the change's statements with those that queue it. When it gives none, nothing is
// told: no live query runs again and the engine has nothing new to count.
QCoro::Task<void> writeQueuedAfterReading(AppDatabase* db, SyncOutbox* sync, platform::sql::Database::WritePlan plan,
                                          QString table);

// The statements that queue a change of a row whose id only a read on the worker tells: built
// on the caller's thread, where the sync engine lives, for a stand-in id (a fresh UUID), and
// given the row's id on the worker (forRow).
struct QueuedForRow {
    QString standIn;
    std::vector<platform::sql::SqlStatement> statements;

    std::vector<platform::sql::SqlStatement> forRow(const QString& id) const;
};
// The queue entry of operation on a row of entity (SyncOutbox::queueEntry); payload, when
// given, makes the change's payload from the row's id.
QueuedForRow queuedForRow(const SyncOutbox& sync, const QString& owner, const QString& entity, const QString& operation,
                          const std::function<platform::OrderedJson(const QString& id)>& payload = {});

// The statements of a change followed by those that queue it (SyncOutbox::queueEntry).
std::vector<platform::sql::SqlStatement> withQueued(std::vector<platform::sql::SqlStatement> change,
                                                    std::vector<platform::sql::SqlStatement> queued);
// Appends the statements that queue a change to a write's.
void appendQueued(std::vector<platform::sql::SqlStatement>& writes, std::vector<platform::sql::SqlStatement> queued);

// A JSON string from text.
inline platform::OrderedJson jsonString(const QString& text) { return text.toStdString(); }

// An owning handle on a repository held by a shared_ptr, so that an operation that runs on after
// its caller let go keeps the repository; a non-owning one for a repository held otherwise.
template <typename T>
std::shared_ptr<T> keepAlive(T& object)
{
    if (auto owned = object.weak_from_this().lock()) {
        return owned;
    }
    return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}

}  // namespace plenora
