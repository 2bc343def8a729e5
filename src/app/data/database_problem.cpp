#include "data/database_problem.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace plenora {

namespace {

const QString kRestoreCopy = QStringLiteral(
    "Si tienes una copia de seguridad de tus datos, cierra Plenora, pon la copia en el lugar de este archivo, con el "
    "mismo nombre, y vuelve a abrir Plenora.");

}  // namespace

DatabaseProblem describeDatabaseTrouble(const platform::sql::Database::Trouble& trouble)
{
    DatabaseProblem p;
    p.path = trouble.path;
    p.detail = trouble.detail;
    switch (trouble.primaryCode()) {
    case SQLITE_NOTADB:
        p.cause = QStringLiteral("El archivo no es una base de datos de Plenora, o está tan dañado que no se reconoce.");
        p.advice = kRestoreCopy;
        p.retryHelps = false;
        break;
    case SQLITE_CORRUPT:
        p.cause = QStringLiteral("El archivo está dañado: una parte de su contenido no se puede leer.");
        p.advice = kRestoreCopy;
        p.retryHelps = false;
        break;
    case SQLITE_CANTOPEN:
        if (!trouble.path.isEmpty() && QFileInfo(trouble.path).isDir()) {
            p.cause = QStringLiteral("En el lugar del archivo hay una carpeta con el mismo nombre.");
            p.advice = QStringLiteral("Cambia el nombre de esa carpeta o muévela a otro sitio, y pulsa «Reintentar».");
        } else {
            p.cause = QStringLiteral("No se puede abrir el archivo: falta permiso sobre él o sobre su carpeta, o el "
                                     "disco no está disponible.");
            p.advice = QStringLiteral("Comprueba que el disco esté conectado y que puedas abrir la carpeta, y pulsa "
                                      "«Reintentar».");
        }
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        p.cause = QStringLiteral("Otro programa está usando el archivo y no deja leerlo.");
        p.advice = QStringLiteral("Cierra el otro programa (una copia de seguridad, un sincronizador de archivos o un "
                                  "editor de bases de datos) y pulsa «Reintentar».");
        break;
    case SQLITE_FULL:
        p.cause = QStringLiteral("No queda espacio libre en el disco para abrir tus datos.");
        p.advice = QStringLiteral("Libera espacio en el disco y pulsa «Reintentar».");
        break;
    case SQLITE_IOERR:
        p.cause = QStringLiteral("El disco no dejó leer el archivo.");
        p.advice = QStringLiteral("Cierra cualquier otro programa que use el archivo, comprueba el disco y pulsa "
                                  "«Reintentar». ") +
                   kRestoreCopy;
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        p.cause = QStringLiteral("No tienes permiso para abrir el archivo.");
        p.advice = QStringLiteral("Comprueba los permisos del archivo y de su carpeta y pulsa «Reintentar».");
        break;
    case SQLITE_READONLY:
        p.cause = QStringLiteral("El archivo es de solo lectura y es de otra versión de Plenora: no se puede poner al "
                                 "día sin escribir en él.");
        p.advice = QStringLiteral("Permite escribir en el archivo (quita «Solo lectura» en sus propiedades) y pulsa "
                                  "«Reintentar».");
        break;
    case SQLITE_NOMEM:
        p.cause = QStringLiteral("No queda memoria libre para abrir tus datos.");
        p.advice = QStringLiteral("Cierra otros programas y pulsa «Reintentar».");
        break;
    case 0:
        // Not SQLite's: the folder of the file could not be found out or made.
        p.cause = trouble.detail.isEmpty() ? QStringLiteral("No se encontró la carpeta de tus datos.")
                                           : trouble.detail + QLatin1Char('.');
        p.advice = QStringLiteral("Comprueba que exista la carpeta Documentos y que puedas escribir en ella, y pulsa "
                                  "«Reintentar».");
        break;
    default:
        p.cause = QStringLiteral("No se pudo leer el archivo.");
        p.advice = QStringLiteral("Cierra cualquier otro programa que use el archivo y pulsa «Reintentar». ") +
                   kRestoreCopy;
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
