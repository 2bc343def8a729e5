#pragma once

#include "platform/sql/database.h"

#include <QString>

namespace plenora {

// What the user is told when the data file cannot be opened or read: where it is, what is wrong
// with it in plain words, what they can do, and the technical reason for whoever helps them.
struct DatabaseProblem {
    QString path;
    QString cause;
    QString advice;
    QString detail;
    // Trying again can help (a lock, the disk, space); for a damaged file it only finds the
    // same damage until a copy is put in its place.
    bool retryHelps = true;
};

DatabaseProblem describeDatabaseTrouble(const platform::sql::Database::Trouble& trouble);

// The notice of a file opened for reading only.
QString readOnlyDatabaseNotice(const QString& path);

}  // namespace plenora
