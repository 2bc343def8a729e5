/*
 * Implements the table description. Subclasses add the columns in order through the protected
 * constructor and addColumn, and every other method only reads that fixed list. check compares
 * each column with a change set, and createStatement and addColumnStatement build DDL from each
 * column's clause. Equality and hashing are keyed on the dynamic type, the aliased name and the
 * database pointer.
 */
#include "platform/sql/table.h"

#include "platform/sql/value_codec.h"

#include <QHash>

#include <typeinfo>

namespace plenora::platform::sql {

Table::Table(const Database* database, QString sqlName, std::optional<QString> alias, std::size_t keyIndex,
             std::size_t columnCount)
    : database_(database), sqlName_(std::move(sqlName)), alias_(std::move(alias)), keyIndex_(keyIndex)
{
    // columnCount only reserves space; addColumn must still be called once for each column.
    columns_.reserve(columnCount);
}

void Table::addColumn(const char* field, const char* name, SqlType type, ColumnRole role,
                      std::optional<BindValue> defaultValue)
{
    // Each column takes the aliased name at this point, so the alias has to be set first, which
    // the constructor does before any addColumn.
    columns_.emplace_back(QString::fromLatin1(field), QString::fromLatin1(name), aliasedName(), type, role,
                          std::move(defaultValue));
}

const ColumnDefinition* Table::columnNamed(const QString& name) const
{
    // This is a linear search by SQL column name, and it returns null when no column matches.
    for (const ColumnDefinition& c : columns_) {
        if (c.name() == name) {
            return &c;
        }
    }
    return nullptr;
}

// keyIndex_ is used without a bounds check, so it must be below the number of columns added.
std::vector<const ColumnDefinition*> Table::primaryKey() const { return {&columns_[keyIndex_]}; }

IntegrityReport Table::check(const ColumnMap& columns, bool isInserting) const
{
    IntegrityReport report;
    for (const ColumnDefinition& c : columns_) {
        // A present null fails only non-nullable columns, and an absent column fails only on
        // insert when it is required, so an update may leave out any column.
        if (const BindValue* v = columns.find(c.name())) {
            if (isNull(*v) && !c.isNullable()) {
                report.entries.push_back({c.fieldName(), IntegrityEntry::Reason::NullRefused});
            }
        } else if (isInserting && c.isRequiredOnInsert()) {
            report.entries.push_back({c.fieldName(), IntegrityEntry::Reason::Missing});
        }
    }
    return report;
}

QString Table::createStatement() const
{
    QString s = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoteIdentifier(sqlName_) + QStringLiteral(" (");
    bool hasAutoKey = false;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i) {
            s += QStringLiteral(", ");
        }
        s += columns_[i].clause();
        hasAutoKey = hasAutoKey || columns_[i].isAutoIncrement();
    }
    // The table-level key is written only when no column is autoincrement; with columns id
    // (autoincrement) and title, only their two clauses appear.
    if (!hasAutoKey) {
        s += QStringLiteral(", PRIMARY KEY (") + quoteIdentifier(columns_[keyIndex_].name()) + QLatin1Char(')');
    }
    s += QStringLiteral(");");
    return s;
}

QString Table::addColumnStatement(const ColumnDefinition& column) const
{
    return QStringLiteral("ALTER TABLE ") + quoteIdentifier(sqlName_) + QStringLiteral(" ADD COLUMN ") +
           column.clause() + QLatin1Char(';');
}

OrderingTerm Table::rowIdAsc() const
{
    // The row id is qualified by the aliased name so that it refers to this alias when the table
    // appears under one.
    return OrderingTerm{quoteIdentifier(aliasedName()) + QStringLiteral(".rowid"), false};
}

OrderingTerm Table::rowIdDesc() const
{
    return OrderingTerm{quoteIdentifier(aliasedName()) + QStringLiteral(".rowid"), true};
}

bool Table::operator==(const Table& other) const
{
    // typeid compares dynamic types, so two different subclasses over the same name and database
    // are unequal.
    return typeid(*this) == typeid(other) && aliasedName() == other.aliasedName() && database_ == other.database_;
}

std::size_t Table::hashCode() const
{
    // The aliased name, the SQL name and the database address are mixed in that order, and the
    // result depends on the order because hashCombine does.
    std::size_t h = qHash(aliasedName());
    h = hashCombine(h, qHash(sqlName_));
    return hashCombine(h, std::hash<const void*>{}(database_));
}

}  // namespace plenora::platform::sql
