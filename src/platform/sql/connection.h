#pragma once

#include "platform/sql/result_set.h"
#include "platform/sql/sql_statement.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace plenora::platform::sql {

class SqliteError;

// One open SQLite connection (RAII). Not thread-safe: the worker that owns it is the only user.
// Prepared statements are kept by their SQL text and reused.
class Connection {
public:
    // Opens (creating when absent) the file at path for reading and writing, or for reading only
    // when the file can only be read (readOnly()). Fails with SqliteError.
    static std::unique_ptr<Connection> open(const QString& path);
    // A private in-memory database.
    static std::unique_ptr<Connection> openInMemory();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one statement without arguments or results.
    void execute(const QString& sql);
    ResultSet select(const SqlStatement& statement);
    // The same select, handing each row to onRow as it is stepped instead of keeping them all
    // (no block the size of the whole result is made): the row is the one row of a result that
    // holds only it, valid during the call, its column positions kept from row to row and its
    // local date-times from read to read (LocalMoments). Before the first row, onStart (when given) learns how many rows the
    // statement gave last time.
    void selectEach(const SqlStatement& statement, const std::function<void(const RawRow&)>& onRow,
                    const std::function<void(int lastRows)>& onStart = {});
    WriteResult write(const SqlStatement& statement);

    // Statements wait up to this long for another connection's lock.
    void setBusyTimeout(int milliseconds);
    // Ends an open transaction, ignoring a failure to (the transaction may be gone already).
    void rollbackQuietly();
    // Drops the pages of the file the connection holds in memory and no statement is using;
    // later statements read them from the file again.
    void releaseCachedPages();

    int userVersion();
    void setUserVersion(int version);
    bool hasColumn(const QString& table, const QString& column);

    // The rows written, kept for the tables asked for: a reader that knows the sequence number
    // of its last read learns which rows of a table changed since (inserted, updated or
    // deleted, committed or rolled back), so that it can read those alone.
    //
    // Starts keeping the changes of the table from now on (again: nothing more).
    void trackChanges(const QString& table);
    // The sequence number of the changes seen so far: a read made now sees every change up to
    // it. Finds out first whether another connection wrote to the file or the schema changed
    // (then nothing kept before is complete any more).
    quint64 changeSequence();
    // The row ids of the table's rows changed after `since` (a changeSequence() of a kept
    // table), each once, in no order; none when they are not all known: the table is not kept,
    // the changes were let go of (a table keeps a few thousand), a statement changed rows it
    // does not tell of (a REPLACE, a VACUUM, a DELETE of every row), another connection wrote,
    // the schema changed, or there are more than `most`.
    std::optional<std::vector<qint64>> changedRowIds(const QString& table, quint64 since, size_t most);

    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }
    // The file could only be opened for reading: every write fails with SQLITE_READONLY.
    bool readOnly() const { return readOnly_; }

    // Whether an error of this primary result code says the file itself is damaged.
    static bool isDamage(int primaryCode);
    // Whether a read that failed with this primary result code leaves the data unreadable (a
    // damaged file, a lock held elsewhere, the disk), as opposed to a fault of the statement.
    static bool isReadTrouble(int primaryCode);
    // Told of every read that fails with read trouble and of every statement that finds the file
    // damaged; called on the connection's thread. Once damage has been found, every later write
    // fails with that error without running, so that nothing more is written to the file.
    void setTroubleListener(std::function<void(const SqliteError&)> listener) { troubleListener_ = std::move(listener); }

private:
    // A kept statement and how many rows it gave last time, so that the next result is made
    // room for at once.
    struct Prepared {
        sqlite3_stmt* stmt = nullptr;
        int lastRows = 0;
        // The statement's columns as its results name them, kept from read to read while the
        // statement stays as prepared (SQLite prepares it again after a change of the schema).
        std::shared_ptr<const ResultSet> columns;
        int reprepares = -1;
    };
    // The columns of the statement's results: the kept ones, or worked out anew.
    std::shared_ptr<const ResultSet> columnsOf(Prepared& prepared);

    Connection(sqlite3* db, QString path, bool readOnly);
    // The kept changes of one table: (sequence number, row id), oldest first; every change up
    // to `floor` may be missing.
    struct ChangeLog {
        QByteArray name;
        std::vector<std::pair<quint64, qint64>> changes;
        quint64 floor = 0;
    };
    static void onRowChanged(void* self, int operation, const char* database, const char* table, long long rowId);
    // Every kept table's changes so far are no longer known in full.
    void forgetChanges();
    // Forgets the changes when the statement just run, per SQLite's counts, changed rows the
    // update hook did not tell of, or when its text may change rows without telling
    // (conflicts resolved by REPLACE, a VACUUM that gives rows new ids).
    void checkToldChanges(const QString& sql, qint64 totalBefore, quint64 toldBefore);
    void checkOutsideChanges();
    Prepared& prepared(const QString& sql);
    void readEach(const SqlStatement& statement, const std::function<void(const RawRow&)>& onRow,
                  const std::function<void(int lastRows)>& onStart);
    WriteResult writeOnce(const SqlStatement& statement);
    // Notes a failure of a statement (a read when reading) before it is raised.
    void noteFailure(const SqliteError& error, bool reading);
    // Fails when the file was found damaged: nothing is written to it any more.
    void refuseWritesWhenDamaged() const;
    void bindAll(sqlite3_stmt* stmt, const SqlStatement& statement);

    sqlite3* db_;
    QString path_;
    QHash<QString, Prepared> cache_;
    LocalMoments moments_;
    KeptTexts texts_;
    bool readOnly_ = false;
    std::shared_ptr<const SqliteError> damage_;
    std::function<void(const SqliteError&)> troubleListener_;
    std::vector<ChangeLog> changeLogs_;
    quint64 changeSequence_ = 0;
    quint64 toldChanges_ = 0;  // every row change the update hook told of, kept table or not
    qint64 dataVersion_ = -1;
    qint64 schemaVersion_ = -1;
};

}  // namespace plenora::platform::sql
