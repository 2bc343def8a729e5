#pragma once

#include "platform/sql/column_definition.h"
#include "platform/sql/column_map.h"
#include "platform/sql/expression.h"
#include "platform/sql/integrity.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace plenora::platform::sql {

class Database;

// What the persistence layer knows of one table (or of one alias of it): its names, its
// columns in order, its primary key, how to write its DDL and how to check a change set.
// A table's columns never change after it is made, so it can be read from any thread.
class Table {
public:
    virtual ~Table() = default;

    // The table's name in the file, aliased or not.
    const QString& entityName() const { return sqlName_; }
    // The alias when there is one, else the SQL name. Statements name and qualify by it.
    const QString& aliasedName() const { return alias_ ? *alias_ : sqlName_; }
    const std::optional<QString>& alias() const { return alias_; }
    const Database* database() const { return database_; }

    // The columns in column order.
    const std::vector<ColumnDefinition>& columnList() const { return columns_; }
    const ColumnDefinition* columnNamed(const QString& name) const;
    // A new set (in insertion order) holding the key column.
    std::vector<const ColumnDefinition*> primaryKey() const;
    // Ordering by the SQLite row id, that is by the order in which the rows were inserted: the
    // tie-break of rows whose other terms are equal (two rows written within one second).
    OrderingTerm rowIdAsc() const;
    OrderingTerm rowIdDesc() const;

    // Checks the present columns of a change set: a null where the column takes none, and,
    // when inserting, a required column that is not present.
    IntegrityReport check(const ColumnMap& columns, bool isInserting) const;

    // CREATE TABLE IF NOT EXISTS "name" (clauses[, PRIMARY KEY ("key")]);
    QString createStatement() const;
    // ALTER TABLE "name" ADD COLUMN clause;
    QString addColumnStatement(const ColumnDefinition& column) const;

    // Same class, same aliased name and the same database object.
    bool operator==(const Table& other) const;
    std::size_t hashCode() const;

protected:
    Table(const Database* database, QString sqlName, std::optional<QString> alias, std::size_t keyIndex,
          std::size_t columnCount);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    void addColumn(const char* field, const char* name, SqlType type, ColumnRole role,
                   std::optional<BindValue> defaultValue);
    const ColumnDefinition& columnAt(std::size_t index) const { return columns_[index]; }

private:
    const Database* database_;
    QString sqlName_;
    std::optional<QString> alias_;
    std::size_t keyIndex_;
    std::vector<ColumnDefinition> columns_;
};

}  // namespace plenora::platform::sql
