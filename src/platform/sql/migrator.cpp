/*
 * Passes schema statements to the held connection: createAll creates the tables in the order the
 * constructor received them, and addColumn asks the connection first, so a rerun sends nothing.
 */
#include "platform/sql/migrator.h"

namespace plenora::platform::sql {

void Migrator::createAll()
{
    for (const Table* t : tables_) {
        createTable(*t);
    }
}

void Migrator::createTable(const Table& table) { connection_.execute(table.createStatement()); }

void Migrator::addColumn(const Table& table, const ColumnDefinition& column)
{
    if (connection_.hasColumn(table.entityName(), column.name())) {
        return;
    }
    connection_.execute(table.addColumnStatement(column));
}

void Migrator::issue(const QString& sql) { connection_.execute(sql); }

}  // namespace plenora::platform::sql
