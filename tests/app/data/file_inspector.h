#pragma once
// Reads a database file through a connection of its own, as another program would.

#include "platform/sql/connection.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace plenora::test {

class FileInspector {
public:
    explicit FileInspector(const QString& path) : c_(platform::sql::Connection::open(path)) {}

    platform::sql::ResultSet query(const QString& sql) { return c_->select({sql, {}}); }

    QStringList column(const QString& sql)
    {
        // Text is kept as is, integers and doubles go through QString::number, and any other
        // value, null included, becomes the text NULL; rows 7, 'a', NULL give 7, a, NULL.
        const auto r = query(sql);
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i) {
            const auto& v = r.at(i, 0);
            if (const auto* t = std::get_if<QString>(&v)) {
                out << *t;
            } else if (const auto* n = std::get_if<qint64>(&v)) {
                out << QString::number(*n);
            } else if (const auto* d = std::get_if<double>(&v)) {
                out << QString::number(*d);
            } else {
                out << QStringLiteral("NULL");
            }
        }
        return out;
    }
    // Takes the first row's entry, or an empty string when the query returns no rows.
    QString value(const QString& sql) { return column(sql).value(0); }

    int userVersion() { return c_->userVersion(); }
    QStringList tableNames()
    {
        return column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                     "ORDER BY rowid"));
    }
    QStringList indexNames()
    {
        return column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE "
                                     "'sqlite_%' ORDER BY rowid"));
    }
    QString tableSql(const QString& table)
    {
        // The table name is pasted into the SQL text, not bound as a parameter.
        return value(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(table));
    }
    // name|type|notnull|default|pk of every column, in order.
    QStringList columnsOf(const QString& table)
    {
        return column(QStringLiteral("SELECT name || '|' || type || '|' || \"notnull\" || '|' || "
                                     "coalesce(dflt_value, '-') || '|' || pk FROM pragma_table_info('%1')")
                          .arg(table));
    }

private:
    std::unique_ptr<platform::sql::Connection> c_;
};

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened yields empty bytes, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace plenora::test
