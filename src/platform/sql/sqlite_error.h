#pragma once

#include "platform/system/failure.h"

struct sqlite3;

namespace plenora::platform::sql {

// An error reported by SQLite: the engine's message with its (extended) result code.
class SqliteError : public Failure {
public:
    SqliteError(int code, QString message);

    // Builds the error from the connection's last error, with what was being done.
    static SqliteError fromConnection(sqlite3* db, int code, const QString& doing);

    // The primary result code (SQLITE_CONSTRAINT, SQLITE_NOTADB, ...).
    int primaryCode() const noexcept { return code_ & 0xff; }
    int extendedCode() const noexcept { return code_; }

private:
    int code_;
};

}  // namespace plenora::platform::sql
