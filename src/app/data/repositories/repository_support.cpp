#include "data/repositories/repository_support.h"

#include "data/repositories/write_failures.h"
#include "data/sync/sync_outbox.h"
#include "platform/system/failure.h"

namespace plenora {

AppDatabase& requireDatabase(const QPointer<AppDatabase>& db)
{
    if (!db) {
        throw Failure(QStringLiteral("La base de datos local está cerrada"));
    }
    return *db;
}

QCoro::Task<void> writeQueued(AppDatabase* db, SyncOutbox* sync, std::vector<platform::sql::SqlStatement> statements,
                              QString table)
{
    const platform::LifetimeGuard::Token engine = sync->lifetime();
    try {
        co_await db->writeTogether(std::move(statements), {table, QStringLiteral("sync_queue")});
    } catch (...) {
        // Nothing was stored: the caller gets the failure, the user a message.
        WriteFailures::instance().report(std::current_exception());
        throw;
    }
    if (!engine) {
        // The engine went with its container while the write was on the worker. The entry is
        // stored; the next engine counts the queue when it starts.
        co_return;
    }
    co_await sync->queued();
}

std::vector<platform::sql::SqlStatement> withQueued(std::vector<platform::sql::SqlStatement> change,
                                                    std::vector<platform::sql::SqlStatement> queued)
{
    appendQueued(change, std::move(queued));
    return change;
}

void appendQueued(std::vector<platform::sql::SqlStatement>& writes, std::vector<platform::sql::SqlStatement> queued)
{
    writes.insert(writes.end(), std::make_move_iterator(queued.begin()), std::make_move_iterator(queued.end()));
}

QString jsonText(const platform::OrderedJson& value) { return QString::fromStdString(value.dump()); }

}  // namespace plenora
