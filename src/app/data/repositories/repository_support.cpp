#include "data/repositories/repository_support.h"

#include "platform/system/failure.h"

namespace plenora {

AppDatabase& requireDatabase(const QPointer<AppDatabase>& db)
{
    if (!db) {
        throw Failure(QStringLiteral("La base de datos local está cerrada"));
    }
    return *db;
}

QString jsonText(const nlohmann::ordered_json& value) { return QString::fromStdString(value.dump()); }

}  // namespace plenora
