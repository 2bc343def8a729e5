/*
 * Formats a QDateTime as ISO-8601 with milliseconds, adding "Z" only when its spec is UTC.
 */
#include "core/utils/iso_date.h"

namespace plenora {

QString isoDateTime(const QDateTime& t)
{
    const QString body = t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return t.timeSpec() == Qt::UTC ? body + QLatin1Char('Z') : body;
}

QString isoLocal(const QDateTime& t) { return isoDateTime(t.toLocalTime()); }

}  // namespace plenora
