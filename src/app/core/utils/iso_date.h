#pragma once

#include <QDateTime>
#include <QString>

namespace plenora {

// ISO-8601 text as sent to the cloud and stored in preferences: "2025-06-18T10:30:00.000";
// microseconds are never held, so three fraction digits always. A local time carries no zone;
// a UTC time ends in "Z".
QString isoDateTime(const QDateTime& t);
// The same instant as local time, without zone.
QString isoLocal(const QDateTime& t);

}  // namespace plenora
