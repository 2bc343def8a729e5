/*
 * Defines a notes table, its row, its change set and a database holding only that table, which are
 * what the persistence tests build statements and read rows with. The change set marks each column
 * present or absent; toColumns binds only the present ones, and toString renders every slot for
 * refusal messages. The table registers four columns with their roles and reads a raw row into a
 * Note with one typed read per column. NotesDatabase owns the table, reports version 1 and creates
 * every table both on creation and on upgrade.
 */
#pragma once
// A small table of our own for the persistence layer's tests: notes(id TEXT key, title TEXT
// NOT NULL, body TEXT NULL, pinned BOOLEAN DEFAULT 0), with a hand-written row, change set
// and descriptor of the shape the builders expect.

#include "platform/sql/column.h"
#include "platform/sql/column_map.h"
#include "platform/sql/column_value.h"
#include "platform/sql/database.h"
#include "platform/sql/table.h"
#include "platform/sql/value_codec.h"

#include <QTemporaryDir>

#include <atomic>

#include <memory>
#include <optional>

namespace plenora::test {

namespace sql = platform::sql;

struct Note {
    QString id;
    QString title;
    std::optional<QString> body;
    bool pinned = false;
    // Defaulted equality compares every field, so the tests can compare whole rows, body's null
    // state included.
    bool operator==(const Note&) const = default;
};

struct NotesCompanion {
    sql::ColumnValue<QString> id;
    sql::ColumnValue<QString> title;
    sql::ColumnValue<std::optional<QString>> body;
    sql::ColumnValue<bool> pinned;

    // Absent slots are left out of the map entirely, so a write sees only what was set; a present
    // null body binds NULL.
    sql::ColumnMap toColumns() const
    {
        sql::ColumnMap m;
        if (id.present()) {
            m.add(QStringLiteral("id"), sql::toBind(id.value()));
        }
        if (title.present()) {
            m.add(QStringLiteral("title"), sql::toBind(title.value()));
        }
        if (body.present()) {
            m.add(QStringLiteral("body"), sql::toBind(body.value()));
        }
        if (pinned.present()) {
            m.add(QStringLiteral("pinned"), sql::toBind(pinned.value()));
        }
        return m;
    }
    QString toString() const
    {
        return QStringLiteral("NotesCompanion(id: %1, title: %2, body: %3, pinned: %4)")
            .arg(sql::slotText(id), sql::slotText(title), sql::slotText(body), sql::slotText(pinned));
    }
};

class NotesTable final : public sql::Table {
public:
    using RowType = Note;
    using CompanionType = NotesCompanion;

    // The column index passed to each accessor below follows the order of the addColumn calls.
    explicit NotesTable(const sql::Database* db, std::optional<QString> alias = std::nullopt)
        : Table(db, QStringLiteral("notes"), std::move(alias), 0, 4)
    {
        addColumn("id", "id", sql::SqlType::Text, sql::ColumnRole::Required, std::nullopt);
        addColumn("title", "title", sql::SqlType::Text, sql::ColumnRole::Required, std::nullopt);
        addColumn("body", "body", sql::SqlType::Text, sql::ColumnRole::Nullable, std::nullopt);
        // pinned is the only defaulted column, so an insert that leaves it absent writes false.
        addColumn("pinned", "pinned", sql::SqlType::Boolean, sql::ColumnRole::Defaulted, sql::BindValue(false));
    }
    sql::TextColumn id() const { return sql::TextColumn(&columnAt(0)); }
    sql::TextColumn title() const { return sql::TextColumn(&columnAt(1)); }
    sql::TextColumn body() const { return sql::TextColumn(&columnAt(2)); }
    sql::BoolColumn pinned() const { return sql::BoolColumn(&columnAt(3)); }

    Note map(const sql::RawRow& row) const
    {
        // Counted atomically because rows are read on the database's worker thread.
        ++mapped;
        Note n;
        // The role passed to each read matches the column's declared role, so a NULL title or a
        // pinned holding text is refused.
        n.id = sql::readField<sql::SqlType::Text, sql::ColumnRole::Required>(row, QStringLiteral("id"), {"notes", "id"});
        n.title = sql::readField<sql::SqlType::Text, sql::ColumnRole::Required>(row, QStringLiteral("title"),
                                                                                {"notes", "title"});
        n.body = sql::readField<sql::SqlType::Text, sql::ColumnRole::Nullable>(row, QStringLiteral("body"),
                                                                              {"notes", "body"});
        n.pinned = sql::readField<sql::SqlType::Boolean, sql::ColumnRole::Defaulted>(row, QStringLiteral("pinned"),
                                                                                    {"notes", "pinned"});
        return n;
    }
    std::unique_ptr<NotesTable> createAlias(const QString& alias) const
    {
        return std::make_unique<NotesTable>(database(), alias);
    }
    // How many rows have been read into notes, on any thread.
    mutable std::atomic<int> mapped{0};
};

// A database of the notes table alone, at version 1.
class NotesDatabase : public sql::Database {
public:
    // notes_ is built with this only after the base class is complete, and the table keeps the
    // pointer.
    explicit NotesDatabase(PathResolver path) : Database(std::move(path)), notes_(this) {}
    // Calls shutdown here, while notes_ is still alive, because members are destroyed before the
    // base destructor runs.
    ~NotesDatabase() override { shutdown(); }

    int schemaVersion() const override { return 1; }
    sql::MigrationStrategy migration() const override
    {
        ++migrations;
        sql::MigrationStrategy s;
        s.onCreate = [](sql::Migrator& m) { m.createAll(); };
        // An upgrade simply creates all tables again instead of migrating them step by step.
        s.onUpgrade = [](sql::Migrator& m, int, int) { m.createAll(); };
        return s;
    }
    std::vector<const sql::Table*> allTables() const override { return {&notes_}; }

    const NotesTable& notes() const { return notes_; }
    // Counts calls to migration(); it is mutable so that the const override can increase it.
    mutable std::atomic<int> migrations{0};

private:
    NotesTable notes_;
};

}  // namespace plenora::test
