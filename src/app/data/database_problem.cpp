#include "data/database_problem.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <iterator>

namespace plenora {

namespace {

using Cause = DatabaseTroubleCause;

// Every result code the opening of the file can meet, and the cause it stands for. An extended
// code is looked for first, then its primary code. The codes marked "settled below" mean more
// than one thing; the trouble's other facts decide (causeOfDatabaseTrouble).
//
//   code                                   cause
//   SQLITE_FULL                            full disk
//   SQLITE_IOERR_SHMSIZE                   full disk (the shared-memory file could not be sized)
//   SQLITE_IOERR_WRITE, _FSYNC, _TRUNCATE,
//     _DIR_FSYNC, _MMAP, _SEEK             the disk (a write failed, not for want of space)
//   SQLITE_IOERR_READ, _SHORT_READ,
//     _CORRUPTFS, other SQLITE_IOERR       the disk (a read failed)
//   SQLITE_IOERR_NOMEM                     no memory
//   SQLITE_IOERR_ACCESS, _FSTAT            settled below (the folder or the file)
//   SQLITE_IOERR_SHMOPEN, _DELETE,
//     _DELETE_NOENT, _DIR_CLOSE            folder not writable (its working files)
//   SQLITE_IOERR_LOCK, _RDLOCK, _UNLOCK,
//     _SHMLOCK, _CHECKRESERVEDLOCK,
//     _BLOCKED                             busy
//   SQLITE_IOERR_DATA                      damaged (a page fails its checksum)
//   SQLITE_READONLY_DIRECTORY,
//     _CANTINIT, _CANTLOCK                 folder not writable
//   SQLITE_READONLY_RECOVERY, _ROLLBACK,
//     plain SQLITE_READONLY                settled below (file not writable, or newer version)
//   SQLITE_READONLY_DBMOVED                the disk (the file moved while open)
//   SQLITE_CANTOPEN_ISDIR                  folder in place
//   SQLITE_CANTOPEN and its other codes    settled below (folder in place, folder or file not
//                                          writable, or the disk)
//   SQLITE_PERM, SQLITE_AUTH               file not writable (no permission on it)
//   SQLITE_BUSY (all), SQLITE_LOCKED (all),
//     SQLITE_PROTOCOL                      busy
//   SQLITE_CORRUPT (all), SQLITE_NOTADB,
//     SQLITE_FORMAT                        damaged
//   SQLITE_NOMEM                           no memory
//   SQLITE_NOLFS, SQLITE_TOOBIG            the disk (the file is larger than it takes)
//   SQLITE_ERROR, _INTERNAL, _ABORT,
//     _INTERRUPT, _SCHEMA, _CONSTRAINT,
//     _MISMATCH, _MISUSE, _RANGE, others   unexpected, or newer version (settled below)
//   0 (not SQLite's)                       no folder
struct CodeCause {
    int code;
    Cause cause;
};

constexpr CodeCause kExtended[] = {
    {SQLITE_IOERR_SHMSIZE, Cause::fullDisk},
    {SQLITE_IOERR_WRITE, Cause::diskTrouble},
    {SQLITE_IOERR_FSYNC, Cause::diskTrouble},
    {SQLITE_IOERR_TRUNCATE, Cause::diskTrouble},
    {SQLITE_IOERR_DIR_FSYNC, Cause::diskTrouble},
    {SQLITE_IOERR_MMAP, Cause::diskTrouble},
    {SQLITE_IOERR_SEEK, Cause::diskTrouble},
    {SQLITE_IOERR_READ, Cause::diskTrouble},
    {SQLITE_IOERR_SHORT_READ, Cause::diskTrouble},
    {SQLITE_IOERR_CORRUPTFS, Cause::diskTrouble},
    {SQLITE_IOERR_NOMEM, Cause::noMemory},
    {SQLITE_IOERR_ACCESS, Cause::fileNotWritable},
    {SQLITE_IOERR_FSTAT, Cause::fileNotWritable},
    {SQLITE_IOERR_SHMOPEN, Cause::folderNotWritable},
    {SQLITE_IOERR_DELETE, Cause::folderNotWritable},
    {SQLITE_IOERR_DELETE_NOENT, Cause::folderNotWritable},
    {SQLITE_IOERR_DIR_CLOSE, Cause::folderNotWritable},
    {SQLITE_IOERR_LOCK, Cause::busy},
    {SQLITE_IOERR_RDLOCK, Cause::busy},
    {SQLITE_IOERR_UNLOCK, Cause::busy},
    {SQLITE_IOERR_SHMLOCK, Cause::busy},
    {SQLITE_IOERR_CHECKRESERVEDLOCK, Cause::busy},
    {SQLITE_IOERR_BLOCKED, Cause::busy},
    {SQLITE_IOERR_DATA, Cause::damaged},
    {SQLITE_READONLY_DIRECTORY, Cause::folderNotWritable},
    {SQLITE_READONLY_CANTINIT, Cause::folderNotWritable},
    {SQLITE_READONLY_CANTLOCK, Cause::folderNotWritable},
    {SQLITE_READONLY_RECOVERY, Cause::fileNotWritable},
    {SQLITE_READONLY_ROLLBACK, Cause::fileNotWritable},
    {SQLITE_READONLY_DBMOVED, Cause::diskTrouble},
    {SQLITE_CANTOPEN_ISDIR, Cause::folderInPlace},
};

constexpr CodeCause kPrimary[] = {
    {SQLITE_FULL, Cause::fullDisk},
    {SQLITE_IOERR, Cause::diskTrouble},
    {SQLITE_READONLY, Cause::fileNotWritable},
    {SQLITE_CANTOPEN, Cause::diskTrouble},
    {SQLITE_PERM, Cause::fileNotWritable},
    {SQLITE_AUTH, Cause::fileNotWritable},
    {SQLITE_BUSY, Cause::busy},
    {SQLITE_LOCKED, Cause::busy},
    {SQLITE_PROTOCOL, Cause::busy},
    {SQLITE_CORRUPT, Cause::damaged},
    {SQLITE_NOTADB, Cause::damaged},
    {SQLITE_FORMAT, Cause::damaged},
    {SQLITE_NOMEM, Cause::noMemory},
    {SQLITE_NOLFS, Cause::diskTrouble},
    {SQLITE_TOOBIG, Cause::diskTrouble},
    {0, Cause::noFolder},
};

Cause lookUp(int code)
{
    for (const CodeCause& c : kExtended) {
        if (c.code == code) {
            return c.cause;
        }
    }
    for (const CodeCause& c : kPrimary) {
        if (c.code == (code & 0xff)) {
            return c.cause;
        }
    }
    return Cause::unexpected;
}

// Whether a new file can be made in the folder, as the user running the program.
bool folderTakesFiles(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

const QString kRestoreCopy = QStringLiteral(
    "Si tienes una copia de seguridad de tus datos, cierra Plenora, pon la copia en el lugar de este archivo, con el "
    "mismo nombre, y vuelve a abrir Plenora.");

}  // namespace

DatabaseTroubleCause causeOfDatabaseTrouble(const platform::sql::Database::Trouble& trouble)
{
    Cause cause = lookUp(trouble.code);
    const QFileInfo file(trouble.path);
    const QString folder = file.absolutePath();
    if (trouble.primaryCode() == SQLITE_CANTOPEN && cause != Cause::folderInPlace && !trouble.path.isEmpty()) {
        if (file.isDir()) {
            cause = Cause::folderInPlace;
        } else if (!file.exists() && !folderTakesFiles(folder)) {
            cause = Cause::folderNotWritable;
        } else if (file.exists() && !file.isWritable()) {
            cause = Cause::fileNotWritable;
        } else if (!folderTakesFiles(folder)) {
            cause = Cause::folderNotWritable;  // the file opens, its working files cannot be made
        }
    }
    if ((trouble.code == SQLITE_IOERR_ACCESS || trouble.code == SQLITE_IOERR_FSTAT) && !trouble.path.isEmpty() &&
        !folderTakesFiles(folder)) {
        cause = Cause::folderNotWritable;
    }
    // A file of a later version that this program could not bring to its own: whatever failed
    // on the way, that is what the user can act on.
    const bool newer = trouble.fileVersion >= 0 && trouble.programVersion >= 0 &&
                       trouble.fileVersion > trouble.programVersion;
    if (newer && (cause == Cause::fileNotWritable || cause == Cause::unexpected)) {
        cause = Cause::newerVersion;
    }
    return cause;
}

DatabaseProblem describeDatabaseTrouble(const platform::sql::Database::Trouble& trouble)
{
    DatabaseProblem p;
    p.path = trouble.path;
    p.detail = trouble.detail;
    p.fileUntouched = !trouble.fileChanged;
    p.kind = causeOfDatabaseTrouble(trouble);
    const QString folder = trouble.path.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(trouble.path).absolutePath());
    switch (p.kind) {
    case Cause::fullDisk:
        p.cause = QStringLiteral("No queda espacio libre en el disco para abrir tus datos.");
        p.advice = QStringLiteral("Libera espacio en el disco (vacía la papelera o borra archivos que no necesites) y "
                                  "pulsa «Reintentar». No cambies ni borres el archivo de tus datos.");
        break;
    case Cause::folderNotWritable:
        p.cause = QStringLiteral("No se puede escribir en la carpeta «%1», donde está el archivo: para abrirlo, "
                                 "Plenora necesita crear a su lado sus archivos de trabajo.")
                      .arg(folder);
        p.advice = QStringLiteral("Permite escribir en esa carpeta (en sus propiedades o permisos) y pulsa «Reintentar». "
                                  "No muevas ni cambies el archivo de tus datos.");
        break;
    case Cause::fileNotWritable:
        if (trouble.primaryCode() == SQLITE_PERM || trouble.primaryCode() == SQLITE_AUTH ||
            trouble.primaryCode() == SQLITE_CANTOPEN || trouble.primaryCode() == SQLITE_IOERR) {
            p.cause = QStringLiteral("No tienes permiso para abrir el archivo o para escribir en él.");
            p.advice = QStringLiteral("Comprueba los permisos del archivo (que puedas leerlo y escribir en él) y pulsa "
                                      "«Reintentar».");
        } else {
            p.cause = QStringLiteral("El archivo es de solo lectura y hay que ponerlo al día para esta versión de "
                                     "Plenora, lo que exige escribir en él.");
            p.advice = QStringLiteral("Permite escribir en el archivo (quita «Solo lectura» en sus propiedades) y pulsa "
                                      "«Reintentar».");
        }
        break;
    case Cause::busy:
        p.cause = QStringLiteral("Otro programa está usando el archivo y no deja leerlo.");
        p.advice = QStringLiteral("Cierra el otro programa (una copia de seguridad, un sincronizador de archivos o un "
                                  "editor de bases de datos) y pulsa «Reintentar».");
        break;
    case Cause::damaged:
        p.cause = trouble.primaryCode() == SQLITE_NOTADB
                      ? QStringLiteral("El archivo no es una base de datos de Plenora, o está tan dañado que no se "
                                       "reconoce.")
                      : QStringLiteral("El archivo está dañado: una parte de su contenido no se puede leer.");
        p.advice = kRestoreCopy;
        p.retryHelps = false;
        break;
    case Cause::newerVersion:
        p.cause = QStringLiteral("El archivo es de una versión más nueva de Plenora (versión %1 de los datos; esta "
                                 "versión de Plenora lee hasta la %2).")
                      .arg(trouble.fileVersion)
                      .arg(trouble.programVersion);
        p.advice = QStringLiteral("Abre tus datos con la versión más nueva de Plenora: instálala en este equipo. No "
                                  "cambies ni borres el archivo.");
        p.retryHelps = false;
        break;
    case Cause::folderInPlace:
        p.cause = QStringLiteral("En el lugar del archivo hay una carpeta con el mismo nombre.");
        p.advice = QStringLiteral("Cambia el nombre de esa carpeta o muévela a otro sitio, y pulsa «Reintentar».");
        break;
    case Cause::noFolder:
        // Not SQLite's: the folder of the file could not be found out or made.
        p.cause = trouble.detail.isEmpty() ? QStringLiteral("No se encontró la carpeta de tus datos.")
                                           : trouble.detail + QLatin1Char('.');
        p.advice = QStringLiteral("Comprueba que exista la carpeta Documentos y que puedas escribir en ella, y pulsa "
                                  "«Reintentar».");
        break;
    case Cause::diskTrouble:
        p.cause = trouble.primaryCode() == SQLITE_CANTOPEN
                      ? QStringLiteral("No se puede abrir el archivo: falta permiso sobre él o sobre su carpeta, o el "
                                       "disco no está disponible.")
                      : QStringLiteral("El disco no dejó leer o escribir el archivo.");
        p.advice = QStringLiteral("Comprueba que el disco esté conectado y funcione, cierra cualquier otro programa que "
                                  "use el archivo y pulsa «Reintentar». No cambies ni borres el archivo de tus datos.");
        break;
    case Cause::noMemory:
        p.cause = QStringLiteral("No queda memoria libre para abrir tus datos.");
        p.advice = QStringLiteral("Cierra otros programas y pulsa «Reintentar».");
        break;
    case Cause::unexpected:
        p.cause = QStringLiteral("Plenora no pudo terminar de abrir el archivo.");
        p.advice = QStringLiteral("Pulsa «Reintentar». Si vuelve a ocurrir, guarda una copia del archivo tal como está "
                                  "antes de nada más, y no lo borres ni lo cambies: tus datos están en él.");
        break;
    }
    return p;
}

QString readOnlyDatabaseNotice(const QString& path)
{
    return QStringLiteral("Tus datos se abrieron solo para leer: el archivo «%1» es de solo lectura. Puedes verlo todo, "
                          "pero ningún cambio se guardará mientras no se pueda escribir en él.")
        .arg(path);
}

}  // namespace plenora
