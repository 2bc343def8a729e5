#include "data/sync/sync_outbox.h"

#include "data/app_database.h"
#include "platform/system/clock.h"

namespace plenora {

using platform::Clock;
using platform::OrderedJson;

namespace {

// The queued changes of one row made by one owner: entity, entity id and owner, bound in that
// order (the owner as the queue's owner expression reads it).
QString ofTheRow()
{
    return QStringLiteral("entity = ? AND entity_id = ? AND ") + AppDatabase::queueOwnerExpression() +
           QStringLiteral(" IS ?");
}

// A JSON path naming one member, when the name can be written in one.
std::optional<QString> memberPath(const std::string& name)
{
    if (name.empty() || name.find_first_of("\"\\") != std::string::npos) {
        return std::nullopt;
    }
    return QStringLiteral("$.\"") + QString::fromStdString(name) + QLatin1Char('"');
}

}  // namespace

std::vector<platform::sql::SqlStatement> SyncOutbox::queueEntry(const QString& owner, QString entity, QString entityId,
                                                                QString operation, std::optional<OrderedJson> payload)
{
    using platform::sql::SqlStatement;
    using platform::sql::SqlValue;
    OrderedJson body = payload ? std::move(*payload) : OrderedJson::object();
    body[kQueueOwnerKey] = owner.toStdString();
    const std::vector<SqlValue> row{SqlValue(entity), SqlValue(entityId), SqlValue(owner)};
    const auto withRow = [&row](std::vector<SqlValue> args, int times = 1) {
        for (int i = 0; i < times; ++i) {
            args.insert(args.end(), row.begin(), row.end());
        }
        return args;
    };
    const QString latest = QStringLiteral("(SELECT MAX(id) FROM sync_queue WHERE ") + ofTheRow() + QLatin1Char(')');
    const SqlStatement alone{
        QStringLiteral("INSERT INTO sync_queue (entity, entity_id, operation, payload, created_at) "
                       "SELECT ?, ?, ?, ?, ?"),
        {SqlValue(entity), SqlValue(entityId), SqlValue(operation), SqlValue(QString::fromStdString(body.dump())),
         platform::sql::toSqlValue(Clock::now())}};
    // Queued unless the statement before it changed a row (changes() is that statement's).
    const SqlStatement insert{alone.sql + QStringLiteral(" WHERE changes() = 0"), alone.args};
    std::vector<SqlStatement> out;
    if (operation == QLatin1String("delete")) {
        // A queued update of the row is replaced by the delete.
        out.push_back({QStringLiteral("DELETE FROM sync_queue WHERE id = ") + latest +
                           QStringLiteral(" AND attempts = 0 AND operation NOT IN ('delete', 'insert')"),
                       withRow({})});
        // The row's changes, all unsent and begun by its insert, go with the delete.
        out.push_back({QStringLiteral("DELETE FROM sync_queue WHERE ") + ofTheRow() +
                           QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM sync_queue WHERE ") + ofTheRow() +
                           QStringLiteral(" AND (attempts <> 0 OR operation = 'delete')) AND (SELECT operation FROM "
                                          "sync_queue WHERE ") +
                           ofTheRow() + QStringLiteral(" ORDER BY id LIMIT 1) = 'insert'"),
                       withRow({}, 3)});
        out.push_back(insert);
        return out;
    }
    // An upsert sets its members on the row's latest queued upsert when that one is unsent.
    QString set = QStringLiteral("json_set(payload");
    std::vector<SqlValue> args;
    for (const auto& [name, value] : body.items()) {
        const std::optional<QString> path = memberPath(name);
        if (!path) {
            return {alone};  // a member no path can name: queued as it is
        }
        set += QStringLiteral(", ?, json(?)");
        args.push_back(SqlValue(*path));
        args.push_back(SqlValue(QString::fromStdString(value.dump())));
    }
    set += QLatin1Char(')');
    out.push_back({QStringLiteral("UPDATE sync_queue SET payload = ") + set + QStringLiteral(" WHERE id = ") + latest +
                       QStringLiteral(" AND attempts = 0 AND operation <> 'delete' AND json_valid(payload) AND "
                                      "json_type(payload) = 'object'"),
                   withRow(std::move(args))});
    out.push_back(insert);
    return out;
}

}  // namespace plenora
