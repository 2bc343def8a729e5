/*
 * Builds SQLite failures that carry the engine's extended result code and a message naming what
 * was being done.
 */
#include "platform/sql/sqlite_error.h"

#include <sqlite3.h>

namespace plenora::platform::sql {

SqliteError::SqliteError(int code, QString message) : Failure(std::move(message)), code_(code) {}

SqliteError SqliteError::fromConnection(sqlite3* db, int code, const QString& doing)
{
    // Without a connection there is no last error to ask for, so the given code and SQLite's
    // generic text for it are used instead.
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    const char* detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return SqliteError(extended,
                       QStringLiteral("Error de SQLite (código %1) %2: %3")
                           .arg(QString::number(extended), doing, QString::fromUtf8(detail)));
}

}  // namespace plenora::platform::sql
