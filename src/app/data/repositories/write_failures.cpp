/*
 * Turns a failed write into one Spanish message for the user. report ignores null and repeated
 * exception objects, logs the failure's text and emits failed with the message messageFor picks
 * from the SQLite primary code. The singleton is made once and shared by every reporter.
 */
#include "data/repositories/write_failures.h"

#include "platform/sql/sqlite_error.h"
#include "platform/system/debug_log.h"
#include "platform/system/failure.h"

#include <sqlite3.h>

#include <algorithm>

namespace plenora {

WriteFailures& WriteFailures::instance()
{
    static WriteFailures* failures = new WriteFailures;  // lives as long as the process
    return *failures;
}

QString WriteFailures::messageFor(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const platform::sql::SqliteError& e) {
        // BUSY and LOCKED both mean another connection holds the database, so the user is asked to
        // try again.
        if (e.primaryCode() == SQLITE_BUSY || e.primaryCode() == SQLITE_LOCKED) {
            return QStringLiteral("No se guardó el cambio: otro programa está usando la base de datos. Inténtalo de nuevo.");
        }
        if (e.primaryCode() == SQLITE_FULL) {
            return QStringLiteral("No se guardó el cambio: no queda espacio en el disco.");
        }
        if (e.primaryCode() == SQLITE_READONLY) {
            return QStringLiteral("No se guardó el cambio: el archivo de tus datos es de solo lectura.");
        }
        if (e.primaryCode() == SQLITE_CORRUPT || e.primaryCode() == SQLITE_NOTADB) {
            return QStringLiteral("No se guardó el cambio: el archivo de tus datos está dañado.");
        }
    } catch (...) {
    }
    // Reached by any non-SQLite exception and by any SQLite code not matched above.
    return QStringLiteral("No se guardó el cambio en la base de datos.");
}

void WriteFailures::report(std::exception_ptr error)
{
    if (!error) {
        return;
    }
    // A failure travels up as the same exception object, so a second report of it finds it here.
    if (std::find(recent_.begin(), recent_.end(), error) != recent_.end()) {
        return;
    }
    recent_.push_back(error);
    // At most eight are kept: a ninth report drops the oldest, so only recent repeats are
    // recognised.
    if (recent_.size() > 8) {
        recent_.pop_front();
    }
    platform::debugLog(QStringLiteral("No se guardó un cambio: ") + failureText(error));
    emit failed(messageFor(error));
}

}  // namespace plenora
