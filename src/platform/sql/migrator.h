#pragma once

#include "platform/sql/connection.h"
#include "platform/sql/table.h"

#include <functional>
#include <vector>

namespace plenora::platform::sql {

// Runs schema statements on the worker's connection while the database is being opened.
// Every step can run again on a file that already has it: tables are created IF NOT EXISTS
// and a column that is already there is not added twice.
class Migrator {
public:
    Migrator(Connection& connection, std::vector<const Table*> tables)
        : connection_(connection), tables_(std::move(tables))
    {
    }

    // Every table, in order.
    void createAll();
    void createTable(const Table& table);
    // ALTER TABLE ... ADD COLUMN, skipped when the table already has the column.
    void addColumn(const Table& table, const ColumnDefinition& column);
    void issue(const QString& sql);

    Connection& connection() { return connection_; }

private:
    Connection& connection_;
    std::vector<const Table*> tables_;
};

// How a file is brought to the current schema version: the step for a new file and the step
// from an older (or newer) stored version.
struct MigrationStrategy {
    std::function<void(Migrator&)> onCreate;
    std::function<void(Migrator&, int from, int to)> onUpgrade;
};

}  // namespace plenora::platform::sql
