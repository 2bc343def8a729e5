/*
 * Turns a column's stored parts into SQL text: the declared type, quoted names, the full clause
 * for a table definition and the table-qualified reference used in expressions. The constructor
 * works out the constraint once, so clause() only joins stored pieces and each call gives the same
 * text.
 */
#include "platform/sql/column_definition.h"

namespace plenora::platform::sql {

QString declaredType(SqlType type)
{
    switch (type) {
    case SqlType::Text:
        return QStringLiteral("TEXT");
    case SqlType::Real:
        return QStringLiteral("REAL");
    case SqlType::Integer:
    case SqlType::Boolean:
    case SqlType::DateTime:
        break;
    }
    // Integer, Boolean and DateTime fall through to here, as does any value outside the enum, so
    // every kind but Text and Real is declared INTEGER.
    return QStringLiteral("INTEGER");
}

QString quoteIdentifier(const QString& identifier)
{
    QString q = identifier;
    // Doubling inner quotes keeps the name one identifier: a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

ColumnDefinition::ColumnDefinition(QString fieldName, QString name, QString owner, SqlType type, ColumnRole role,
                                   std::optional<BindValue> defaultValue)
    : fieldName_(std::move(fieldName)),
      name_(std::move(name)),
      owner_(std::move(owner)),
      type_(type),
      role_(role),
      default_(std::move(defaultValue))
{
    // The branches exclude each other, so a Boolean column whose role is AutoKey gets only the
    // CHECK.
    if (type_ == SqlType::Boolean) {
        constraint_ = QStringLiteral("CHECK (%1 IN (0, 1))").arg(quoteIdentifier(name_));
    } else if (role_ == ColumnRole::AutoKey) {
        constraint_ = QStringLiteral("PRIMARY KEY AUTOINCREMENT");
    }
}

QString ColumnDefinition::clause() const
{
    QString c = quoteIdentifier(name_) + QLatin1Char(' ') + declaredType(type_);
    c += isNullable() ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    if (default_) {
        c += QStringLiteral(" DEFAULT ") + sqlLiteral(*default_);
    }
    if (!constraint_.isEmpty()) {
        c += QLatin1Char(' ') + constraint_;
    }
    return c;
}

QString ColumnDefinition::qualifiedName() const { return quoteIdentifier(owner_) + QLatin1Char('.') + quoteIdentifier(name_); }

}  // namespace plenora::platform::sql
