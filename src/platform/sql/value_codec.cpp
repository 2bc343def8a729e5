/*
 * Reads raw SQLite values into the program's field kinds and gives text and hash forms for those
 * kinds. Each read accepts its own kind and some neighbouring ones, and otherwise throws
 * ConversionError through conversionFailed, whose message shows at most 40 characters of a text
 * value. readBoolean and readDateTime are built on readInteger. A NULL reaching a non-nullable
 * field throws NullValueError from throwNullValue instead.
 */
#include "platform/sql/value_codec.h"

#include <QHash>

#include <cmath>
#include <functional>

namespace plenora::platform::sql {

namespace {
constexpr qint64 kMaxSeconds = kMaxDateTimeSeconds;

[[noreturn]] void conversionFailed(const SqlValue& v, const char* kind, ColumnRef where)
{
    QString shown;
    if (const auto* t = std::get_if<QString>(&v)) {
        shown = QLatin1Char('"') + t->left(40) + QLatin1Char('"');
    } else if (const auto* d = std::get_if<double>(&v)) {
        shown = doubleText(*d);
    } else if (const auto* n = std::get_if<qint64>(&v)) {
        // A NULL matches none of these branches, so shown stays empty.
        shown = QString::number(*n);
    }
    throw ConversionError(QStringLiteral("No se puede leer %1 como %2 en la columna %3")
                              .arg(shown, QString::fromUtf8(kind), where.text()));
}
}  // namespace

void throwNullValue(ColumnRef where)
{
    throw NullValueError(QStringLiteral("La columna %1 no admite NULL y la fila no tiene valor").arg(where.text()));
}

qint64 readInteger(const SqlValue& v, ColumnRef where)
{
    if (const auto* n = std::get_if<qint64>(&v)) {
        return *n;
    }
    if (const auto* d = std::get_if<double>(&v)) {
        // The 9.2e18 bound keeps the truncated value inside qint64's range, while NaN, infinities
        // and larger magnitudes fall through to the failure; for example, -3.7 reads as -3.
        if (std::isfinite(*d) && std::fabs(*d) < 9.2e18) {
            return qint64(std::trunc(*d));
        }
    } else if (const auto* t = std::get_if<QString>(&v)) {
        bool ok = false;
        // Text is trimmed and must be a whole base-10 number: " 42 " reads as 42, while "4.2" or
        // "abc" fails.
        const qint64 n = t->trimmed().toLongLong(&ok, 10);
        if (ok) {
            return n;
        }
    }
    conversionFailed(v, "entero", where);
}

double readReal(const SqlValue& v, ColumnRef where)
{
    if (const auto* d = std::get_if<double>(&v)) {
        return *d;
    }
    if (const auto* n = std::get_if<qint64>(&v)) {
        return double(*n);
    }
    // Text is never converted to a real, even when it looks numeric.
    conversionFailed(v, "número", where);
}

QString readText(const SqlValue& v, ColumnRef where)
{
    if (const auto* t = std::get_if<QString>(&v)) {
        return *t;
    }
    if (const auto* n = std::get_if<qint64>(&v)) {
        return QString::number(*n);
    }
    if (const auto* d = std::get_if<double>(&v)) {
        return doubleText(*d);
    }
    conversionFailed(v, "texto", where);
}

bool readBoolean(const SqlValue& v, ColumnRef where)
{
    // A double is tested directly so that 0.5 reads as true instead of being truncated to 0 by
    // readInteger.
    if (const auto* d = std::get_if<double>(&v)) {
        return *d != 0.0;
    }
    return readInteger(v, where) != 0;
}

QDateTime readDateTime(const SqlValue& v, ColumnRef where)
{
    const qint64 seconds = readInteger(v, where);
    // The range check comes before the multiplication by 1000, so the milliseconds cannot overflow
    // qint64.
    if (seconds > kMaxSeconds || seconds < -kMaxSeconds) {
        conversionFailed(v, "fecha y hora", where);
    }
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::LocalTime);
}

QString valueText(const QDateTime& v)
{
    if (!v.isValid()) {
        return QStringLiteral("null");
    }
    static const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
    if (v.timeSpec() == Qt::UTC) {
        return v.toString(format) + QLatin1Char('Z');
    }
    return v.toLocalTime().toString(format);
}

std::size_t valueHash(const QString& v) { return qHash(v); }
std::size_t valueHash(qint64 v) { return std::hash<qint64>{}(v); }
// -0.0 is folded into 0.0 because valueEquals treats them as equal, so they must hash alike.
std::size_t valueHash(double v) { return std::hash<double>{}(v == 0.0 ? 0.0 : v); }
std::size_t valueHash(bool v) { return v ? 1231 : 1237; }
std::size_t valueHash(const QDateTime& v)
{
    // Both the instant and the time spec go into the hash, matching valueEquals, which requires
    // both to be equal.
    return hashCombine(std::hash<qint64>{}(v.toMSecsSinceEpoch()), std::size_t(v.timeSpec()));
}

}  // namespace plenora::platform::sql
