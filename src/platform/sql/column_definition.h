#pragma once

#include "platform/sql/sql_value.h"

#include <QString>

#include <optional>

namespace plenora::platform::sql {

// The declared kind of a column. Booleans and date-times are INTEGER columns in the file.
enum class SqlType { Text, Integer, Real, Boolean, DateTime };

// How a column takes part in writes: required on insert (NOT NULL, no default), optional with
// a default (NOT NULL DEFAULT ...), nullable, or the auto-incrementing integer key.
enum class ColumnRole { Required, Defaulted, Nullable, AutoKey };

// "TEXT", "INTEGER" or "REAL".
QString declaredType(SqlType type);

// One column of one table instance: its SQL name, the name of the table instance it belongs
// to (the table's name or its alias), nullability, type, default and constraint text. Fixed
// once made.
class ColumnDefinition {
public:
    ColumnDefinition(QString fieldName, QString name, QString owner, SqlType type, ColumnRole role,
                     std::optional<BindValue> defaultValue);

    // The member name of the row field and change-set slot (lowerCamelCase).
    const QString& fieldName() const { return fieldName_; }
    const QString& name() const { return name_; }
    const QString& owner() const { return owner_; }
    SqlType type() const { return type_; }
    ColumnRole role() const { return role_; }
    bool isNullable() const { return role_ == ColumnRole::Nullable; }
    bool isAutoIncrement() const { return role_ == ColumnRole::AutoKey; }
    const std::optional<BindValue>& defaultValue() const { return default_; }
    // The boolean check or "PRIMARY KEY AUTOINCREMENT"; empty when the column has none.
    const QString& constraint() const { return constraint_; }
    // Required on insert: NOT NULL, no default and not the auto-increment key.
    bool isRequiredOnInsert() const { return role_ == ColumnRole::Required; }

    // "name" TYPE [NOT] NULL [DEFAULT literal] [constraint]
    QString clause() const;
    // "owner"."name", as expressions refer to the column.
    QString qualifiedName() const;

private:
    QString fieldName_;
    QString name_;
    QString owner_;
    SqlType type_;
    ColumnRole role_;
    std::optional<BindValue> default_;
    QString constraint_;
};

// An identifier in double quotes, inner quotes doubled.
QString quoteIdentifier(const QString& identifier);

}  // namespace plenora::platform::sql
