#pragma once
// Reading the rows of a result into values, where one row that cannot be read never costs the
// others.

#include "platform/sql/result_set.h"
#include "platform/sql/value_codec.h"
#include "platform/system/debug_log.h"

#include <QSet>
#include <QString>

#include <atomic>
#include <mutex>
#include <vector>

namespace plenora::platform::sql {

namespace detail {
struct UnreadableRows {
    std::mutex mutex;
    QSet<QString> noted;  // the tables said in the log, under mutex
    std::atomic<int> count{0};
};
inline UnreadableRows& unreadableRows()
{
    static UnreadableRows rows;
    return rows;
}
}  // namespace detail

// Notes that a row of table could not be read and is left out of its list: said in the debug
// log the first time for that table, without any of the row's values. Any thread.
inline void noteUnreadableRow(const QString& table)
{
    detail::UnreadableRows& rows = detail::unreadableRows();
    ++rows.count;
    {
        std::lock_guard lock(rows.mutex);
        if (rows.noted.contains(table)) {
            return;
        }
        rows.noted.insert(table);
    }
    debugLog(QStringLiteral("Base de datos: una fila de %1 no se puede leer y queda fuera de las listas")
                 .arg(table.isEmpty() ? QStringLiteral("una consulta") : table));
}

// How many rows have been left out so far, and a fresh start of the notes (for tests).
inline int unreadableRowCount() { return detail::unreadableRows().count.load(); }
inline void resetUnreadableRowNotesForTesting()
{
    detail::UnreadableRows& rows = detail::unreadableRows();
    std::lock_guard lock(rows.mutex);
    rows.noted.clear();
    rows.count = 0;
}

// Appends map(row) to out, or leaves the row out when one of its values cannot be read as its
// column's kind (a NULL where none is taken, a text in a number column, a date-time outside
// the span a date-time holds). Any other failure goes on to the caller.
template <typename Row, typename Map>
void appendReadable(std::vector<Row>& out, const Map& map, const RawRow& row, const QString& table)
{
    try {
        out.push_back(map(row));
    } catch (const ConversionError&) {
        noteUnreadableRow(table);
    } catch (const NullValueError&) {
        noteUnreadableRow(table);
    }
}

}  // namespace plenora::platform::sql
