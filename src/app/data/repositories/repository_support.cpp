#include "data/repositories/repository_support.h"

#include "data/repositories/write_failures.h"
#include "data/sync/sync_outbox.h"
#include "platform/system/failure.h"
#include "platform/system/uuid.h"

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
    co_await writeQueuedAfterReading(
        db, sync, [statements = std::move(statements)](platform::sql::Connection&) { return statements; },
        std::move(table));
}

QCoro::Task<void> writeQueuedAfterReading(AppDatabase* db, SyncOutbox* sync, platform::sql::Database::WritePlan plan,
                                          QString table)
{
    const platform::LifetimeGuard::Token engine = sync->lifetime();
    bool wrote = false;
    try {
        wrote = co_await db->writeAfterReading(std::move(plan), {table, QStringLiteral("sync_queue")});
    } catch (...) {
        // Nothing was stored: the caller gets the failure, the user a message.
        WriteFailures::instance().report(std::current_exception());
        throw;
    }
    if (!wrote) {
        co_return;
    }
    if (!engine) {
        // The engine went with its container while the write was on the worker. The entry is
        // stored; the next engine counts the queue when it starts.
        co_return;
    }
    co_await sync->queued();
}

std::vector<platform::sql::SqlStatement> QueuedForRow::forRow(const QString& id) const
{
    // The id stands alone as an argument (the queued row's) or inside the payload's JSON text,
    // where it is written as JSON writes it.
    const std::string quoted = platform::OrderedJson(id.toStdString()).dump();
    const QString inJson = QString::fromStdString(quoted.substr(1, quoted.size() - 2));
    std::vector<platform::sql::SqlStatement> out = statements;
    for (platform::sql::SqlStatement& s : out) {
        for (platform::sql::SqlValue& arg : s.args) {
            if (auto* text = std::get_if<QString>(&arg)) {
                if (*text == standIn) {
                    *text = id;
                } else if (text->contains(standIn)) {
                    text->replace(standIn, inJson);
                }
            }
        }
    }
    return out;
}

QueuedForRow queuedForRow(const SyncOutbox& sync, const QString& owner, const QString& entity, const QString& operation,
                          const std::function<platform::OrderedJson(const QString& id)>& payload)
{
    QueuedForRow out;
    out.standIn = platform::uuidV4();
    out.statements =
        sync.queueEntry(owner, entity, out.standIn, operation,
                        payload ? std::optional<platform::OrderedJson>(payload(out.standIn)) : std::nullopt);
    return out;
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
