#pragma once

#include "platform/sql/sql_value.h"

#include <QString>

#include <vector>

namespace plenora::platform::sql {

// SQL text with one `?` per argument, and the arguments in placeholder order. Values reach
// SQLite only as bound arguments, never inside the text.
struct SqlStatement {
    QString sql;
    std::vector<SqlValue> args;
};

// What a write reports: rows changed by it and the row id of the last insert.
struct WriteResult {
    qint64 changes = 0;
    qint64 lastInsertRowId = 0;
};

}  // namespace plenora::platform::sql
