#pragma once

#include "platform/sql/database.h"

#include <QString>

namespace plenora {

// Why the data file cannot be used, as the user can act on it.
enum class DatabaseTroubleCause {
    fullDisk,           // no free space for the file or its working files
    folderNotWritable,  // the file's folder takes no new file (its working files go beside it)
    fileNotWritable,    // the file must be written (brought up to date) and cannot be
    busy,               // another program holds the file's lock
    damaged,            // the file itself is damaged, or not a database at all
    newerVersion,       // written by a newer Plenora: this one cannot bring it to its own version
    folderInPlace,      // a folder stands where the file should be
    noFolder,           // the folder of the file could not be found out or made
    diskTrouble,        // the disk failed a read or a write (not for want of space)
    noMemory,           // the system gave no memory
    unexpected,         // a step of the opening failed on an intact file
};

// The cause a SQLite result code (extended or primary) stands for at the opening of the file, as
// the table in database_problem.cpp has it; the trouble's other facts (the folder, the stored
// version) settle the codes that can mean more than one thing.
DatabaseTroubleCause causeOfDatabaseTrouble(const platform::sql::Database::Trouble& trouble);

// What the user is told when the data file cannot be opened or read: where it is, what is wrong
// with it in plain words, what they can do, and the technical reason for whoever helps them.
struct DatabaseProblem {
    DatabaseTroubleCause kind = DatabaseTroubleCause::unexpected;
    QString path;
    QString cause;
    QString advice;
    QString detail;
    // Trying again can help (a lock, the disk, space); for a damaged file it only finds the
    // same damage until a copy is put in its place.
    bool retryHelps = true;
    // The file is verifiably as it was before the program went to open it.
    bool fileUntouched = false;
};

DatabaseProblem describeDatabaseTrouble(const platform::sql::Database::Trouble& trouble);

// The notice of a file opened for reading only.
QString readOnlyDatabaseNotice(const QString& path);

}  // namespace plenora
