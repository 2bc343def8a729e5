#pragma once

#include "platform/sql/column.h"
#include "platform/sql/column_value.h"
#include "platform/sql/result_set.h"
#include "platform/system/failure.h"

#include <QDateTime>
#include <QString>

#include "platform/system/ordered_json.h"

#include <cstddef>
#include <optional>

// How field values are read from raw rows, bound, shown as text and JSON, compared and hashed.
// The row classes and change sets are made of these.
namespace plenora::platform::sql {

// A NULL (or a missing key) where the column takes none.
class NullValueError : public Failure {
public:
    using Failure::Failure;
};

// A stored value that cannot be read as its column's kind.
class ConversionError : public Failure {
public:
    using Failure::Failure;
};

// --- reading -------------------------------------------------------------------------------

// Names a column in messages; the text is only made when a read fails.
struct ColumnRef {
    const char* table;
    const char* column;
    QString text() const { return QString::fromLatin1(table) + QLatin1Char('.') + QString::fromLatin1(column); }
};

// The span of whole seconds a date-time may hold: 100,000,000 days either side of the epoch.
inline constexpr qint64 kMaxDateTimeSeconds = 8'640'000'000'000LL;

qint64 readInteger(const SqlValue& v, ColumnRef where);
double readReal(const SqlValue& v, ColumnRef where);
QString readText(const SqlValue& v, ColumnRef where);
bool readBoolean(const SqlValue& v, ColumnRef where);
// Whole seconds since the epoch, as a local date-time.
QDateTime readDateTime(const SqlValue& v, ColumnRef where);

template <SqlType K>
KindValue<K> readKind(const SqlValue& v, ColumnRef where)
{
    if constexpr (K == SqlType::Text) {
        return readText(v, where);
    } else if constexpr (K == SqlType::Integer) {
        return readInteger(v, where);
    } else if constexpr (K == SqlType::Real) {
        return readReal(v, where);
    } else if constexpr (K == SqlType::Boolean) {
        return readBoolean(v, where);
    } else {
        return readDateTime(v, where);
    }
}

[[noreturn]] void throwNullValue(ColumnRef where);

// Reads one field of a row under key; `where` names the column in messages ("habits.title").
template <SqlType K, ColumnRole R>
FieldType<K, R> readValue(const SqlValue* v, ColumnRef where)
{
    if constexpr (R == ColumnRole::Nullable) {
        if (!v || isNull(*v)) {
            return std::nullopt;
        }
        return readKind<K>(*v, where);
    } else {
        if (!v || isNull(*v)) {
            throwNullValue(where);
        }
        return readKind<K>(*v, where);
    }
}

// Reads one field from a column of the row found once for its result (-1: missing). A stored
// date-time that many rows share is converted once (ResultSet::localDateTime).
template <SqlType K, ColumnRole R>
FieldType<K, R> readAt(const RawRow& row, int column, ColumnRef where)
{
    const SqlValue* v = row.at(column);
    if constexpr (K == SqlType::DateTime) {
        if (const auto* n = v ? std::get_if<qint64>(v) : nullptr;
            n && *n <= kMaxDateTimeSeconds && *n >= -kMaxDateTimeSeconds) {
            return row.set()->localDateTime(*n);
        }
    }
    return readValue<K, R>(v, where);
}

template <SqlType K, ColumnRole R>
FieldType<K, R> readField(const RawRow& row, const QString& key, ColumnRef where)
{
    return readValue<K, R>(row.find(key), where);
}

// --- binding -------------------------------------------------------------------------------

inline BindValue toBind(const QString& v) { return v; }
inline BindValue toBind(qint64 v) { return v; }
inline BindValue toBind(double v) { return v; }
inline BindValue toBind(bool v) { return v; }
inline BindValue toBind(const QDateTime& v) { return v; }
template <typename T>
BindValue toBind(const std::optional<T>& v)
{
    return v ? toBind(*v) : BindValue();
}

// --- text form -----------------------------------------------------------------------------

inline QString valueText(const QString& v) { return v; }
inline QString valueText(qint64 v) { return QString::number(v); }
inline QString valueText(double v) { return doubleText(v); }
inline QString valueText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// YYYY-MM-DD HH:MM:SS.mmm in local time; a UTC value in UTC with a trailing Z.
QString valueText(const QDateTime& v);
template <typename T>
QString valueText(const std::optional<T>& v)
{
    return v ? valueText(*v) : QStringLiteral("null");
}

// --- JSON form -----------------------------------------------------------------------------

using Json = platform::OrderedJson;

inline Json valueJson(const QString& v) { return v.toStdString(); }
inline Json valueJson(qint64 v) { return v; }
inline Json valueJson(double v) { return v; }
inline Json valueJson(bool v) { return v; }
// Milliseconds since the epoch.
inline Json valueJson(const QDateTime& v) { return v.toMSecsSinceEpoch(); }
template <typename T>
Json valueJson(const std::optional<T>& v)
{
    return v ? valueJson(*v) : Json(nullptr);
}

// The text form of a change-set slot: Value(<value>) or Value.absent().
template <typename T>
QString slotText(const ColumnValue<T>& slot)
{
    if (!slot.present()) {
        return QStringLiteral("Value.absent()");
    }
    return QStringLiteral("Value(") + valueText(slot.value()) + QLatin1Char(')');
}

// --- equality and hash ---------------------------------------------------------------------

inline bool valueEquals(const QString& a, const QString& b) { return a == b; }
inline bool valueEquals(qint64 a, qint64 b) { return a == b; }
// Numeric equality: NaN equals nothing, 0.0 equals -0.0.
inline bool valueEquals(double a, double b) { return a == b; }
inline bool valueEquals(bool a, bool b) { return a == b; }
// The same instant and the same kind (local or UTC).
inline bool valueEquals(const QDateTime& a, const QDateTime& b) { return a == b && a.timeSpec() == b.timeSpec(); }
template <typename T>
bool valueEquals(const std::optional<T>& a, const std::optional<T>& b)
{
    if (!a || !b) {
        return !a && !b;
    }
    return valueEquals(*a, *b);
}

std::size_t valueHash(const QString& v);
std::size_t valueHash(qint64 v);
std::size_t valueHash(double v);
std::size_t valueHash(bool v);
std::size_t valueHash(const QDateTime& v);
inline constexpr std::size_t kNullHash = 0x2545f4914f6cdd1dULL;
template <typename T>
std::size_t valueHash(const std::optional<T>& v)
{
    return v ? valueHash(*v) : kNullHash;
}

// Order-dependent combination.
inline std::size_t hashCombine(std::size_t seed, std::size_t h)
{
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace plenora::platform::sql
