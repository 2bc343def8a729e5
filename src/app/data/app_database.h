#pragma once

#include "data/generated_app_database.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace plenora {

// The program's one local database: "plenora.sqlite" in the user's Documents folder, opened
// on the worker at the first statement, created or brought to schema version 5 there.
class AppDatabase : public GeneratedAppDatabase {
public:
    // The file in the user's Documents folder.
    AppDatabase();
    // The file at path (the folder is created when missing).
    explicit AppDatabase(const QString& path);
    // The path is asked for when the database opens; the resolver may throw.
    explicit AppDatabase(PathResolver path);
    ~AppDatabase() override;

    int schemaVersion() const override { return 5; }
    platform::sql::MigrationStrategy migration() const override;

    // Runs the 36 index statements, one after the other.
    QCoro::Task<void> createIndexes();
    // The index statements, in the order they run.
    static QStringList indexStatements();

    // The indexes the pages' own reads go through (a user's logs by time, a user's budget
    // month, ...), beyond the 36 single-column ones: ensured at every opening, so files of
    // every version get them, and dropped by no step.
    QStringList openingStatements() const override { return queryIndexStatements(); }
    static QStringList queryIndexStatements();
    // The account a queued change was made under, read from its payload (NULL for a change of
    // no recorded account or a payload that is not JSON); the queue's counts group by it.
    // payload names the column (NEW.payload in a trigger).
    static QString queueOwnerExpression(const QString& payload = QStringLiteral("payload"));
    // Makes, once, the table of the queue's counts by owner and the triggers that keep it (one
    // transaction, run at every opening among the statements above).
    static QString queueCountStatements();
};

// The database file's path: the Documents folder joined with "plenora.sqlite". Fails when the
// Documents folder is unknown.
QString defaultDatabasePath();

}  // namespace plenora
