/*
 * Turns the program's bind values into the forms SQLite stores and into SQL literal text.
 * toSqlValue and sqlLiteral each visit the BindValue variant with one branch per alternative,
 * turning booleans into 1/0 and date-times into whole Unix seconds. doubleText is shared with
 * sqlLiteral so that reals always come out as text that reads back as a real.
 */
#include "platform/sql/sql_value.h"

#include <charconv>
#include <cmath>

namespace plenora::platform::sql {

SqlValue toSqlValue(const BindValue& v)
{
    return std::visit(
        [](const auto& x) -> SqlValue {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return std::monostate{};
            } else if constexpr (std::is_same_v<T, bool>) {
                return qint64(x ? 1 : 0);
            } else if constexpr (std::is_same_v<T, QDateTime>) {
                // The validity check comes before conversion, so toUnixSeconds only ever sees a
                // valid date-time.
                if (!x.isValid()) {
                    return std::monostate{};
                }
                return toUnixSeconds(x);
            } else {
                // What remains is qint64, double and QString, which SqlValue holds as they are.
                return x;
            }
        },
        v);
}

QString doubleText(double d)
{
    if (std::isnan(d)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(d)) {
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    char buf[64];
    // With no format given, std::to_chars writes the shortest text that round-trips, and 64 bytes
    // is more than any double needs.
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    QString text = QString::fromLatin1(buf, int(res.ptr - buf));
    bool plain = true;
    for (QChar c : text) {
        if (!(c.isDigit() || c == QLatin1Char('-'))) {
            plain = false;
            break;
        }
    }
    // For example, 3.0 prints as "3", which holds only digits, and becomes "3.0"; 1e+20 keeps its
    // "e" and "+" and is left unchanged.
    if (plain) {
        text += QStringLiteral(".0");
    }
    return text;
}

QString sqlLiteral(const BindValue& v)
{
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return QStringLiteral("NULL");
            } else if constexpr (std::is_same_v<T, bool>) {
                return x ? QStringLiteral("1") : QStringLiteral("0");
            } else if constexpr (std::is_same_v<T, qint64>) {
                return QString::number(x);
            } else if constexpr (std::is_same_v<T, double>) {
                return doubleText(x);
            } else if constexpr (std::is_same_v<T, QDateTime>) {
                return QString::number(toUnixSeconds(x));
            } else {
                QString quoted = x;
                // Doubling each single quote is SQL's escape inside a string literal, so it's
                // becomes 'it''s'.
                quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
                return QLatin1Char('\'') + quoted + QLatin1Char('\'');
            }
        },
        v);
}

}  // namespace plenora::platform::sql
