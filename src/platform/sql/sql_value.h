#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <variant>

namespace plenora::platform::sql {

// A raw value as SQLite stores it: NULL, a 64-bit integer, a double or text.
using SqlValue = std::variant<std::monostate, qint64, double, QString>;

inline bool isNull(const SqlValue& v) { return std::holds_alternative<std::monostate>(v); }

// A value as the program hands it to a statement, before it is bound: date-times and booleans
// keep their kind here and become whole Unix seconds and 1/0 when bound.
using BindValue = std::variant<std::monostate, QString, qint64, double, bool, QDateTime>;

inline bool isNull(const BindValue& v) { return std::holds_alternative<std::monostate>(v); }

// Whole seconds since the Unix epoch, the fraction of a second dropped toward zero.
inline qint64 toUnixSeconds(const QDateTime& t) { return t.toMSecsSinceEpoch() / 1000; }

// The stored form of a bind value. An invalid date-time binds as NULL.
SqlValue toSqlValue(const BindValue& v);

// The SQL literal of a value, for DEFAULT clauses: text quoted with inner quotes doubled,
// booleans as 1 and 0, reals always with a decimal point.
QString sqlLiteral(const BindValue& v);

// Shortest decimal text that reads back as the same double; a whole number keeps one decimal.
QString doubleText(double d);

}  // namespace plenora::platform::sql
