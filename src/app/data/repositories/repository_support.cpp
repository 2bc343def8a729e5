#include "data/repositories/repository_support.h"

#include "data/repositories/write_failures.h"
#include "features/sync/sync_engine.h"
#include "platform/system/failure.h"

namespace plenora {

AppDatabase& requireDatabase(const QPointer<AppDatabase>& db)
{
    if (!db) {
        throw Failure(QStringLiteral("La base de datos local está cerrada"));
    }
    return *db;
}

QCoro::Task<void> writeQueued(AppDatabase* db, SyncEngine* sync, std::vector<platform::sql::SqlStatement> statements,
                              QString table)
{
    try {
        co_await db->writeTogether(std::move(statements), {table, QStringLiteral("sync_queue")});
    } catch (...) {
        // Nothing was stored: the caller gets the failure, the user a message.
        WriteFailures::instance().report(std::current_exception());
        throw;
    }
    co_await sync->queued();
}

QString jsonText(const nlohmann::ordered_json& value) { return QString::fromStdString(value.dump()); }

}  // namespace plenora
