/*
 * Wraps one SQLite connection: opening, a cache of prepared statements, binding, reads that hand
 * each row to a callback, writes, and a per-table log of changed row ids fed by SQLite's update
 * hook. Reads and writes both go through prepared() and bindAll(). Every logged change carries a
 * rising sequence number; whenever the hook's reports may be incomplete (REPLACE, VACUUM,
 * unreported deletes, another connection's commit, a schema change) all logs are emptied and their
 * floors raised, so changedRowIds answers nullopt for older sequences instead of a partial list. A
 * corrupt-file error is remembered and refuses later writes.
 */
#include "platform/sql/connection.h"

#include "platform/sql/sqlite_error.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace plenora::platform::sql {

namespace {

// On reaching this many statements the whole cache is finalized and emptied rather than trimmed.
constexpr int kCacheLimit = 128;
// The changes kept for one table: when there are more, the older half goes.
constexpr size_t kKeptChanges = 4096;

QString quoted(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Resets the statement when it goes out of scope, so a cached one is ready for its next use.
struct ResetGuard {
    sqlite3_stmt* stmt;
    ~ResetGuard()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// SQL quoted in error messages is cut to 200 characters with an ellipsis.
QString shortSql(const QString& sql) { return sql.size() > 200 ? sql.left(200) + QStringLiteral("…") : sql; }

}  // namespace

std::unique_ptr<Connection> Connection::open(const QString& path)
{
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    // NOMUTEX opens the connection without SQLite's per-connection mutex, so it must be used from
    // one thread at a time.
    const int rc = sqlite3_open_v2(file.constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The error is read from the handle before it is closed, since sqlite3_open_v2 can return
        // a handle carrying the message even on failure.
        SqliteError error = SqliteError::fromConnection(db, rc, QStringLiteral("al abrir «%1»").arg(path));
        sqlite3_close_v2(db);
        throw error;
    }
    // Extended codes give errors their detailed code; isDamage and isReadTrouble look only at the
    // primary part.
    sqlite3_extended_result_codes(db, 1);
    // A file that can only be read is opened for reading: SQLite then refuses every write.
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    return std::unique_ptr<Connection>(new Connection(db, path, readOnly));
}

std::unique_ptr<Connection> Connection::openInMemory()
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        SqliteError error = SqliteError::fromConnection(db, rc, QStringLiteral("al abrir una base en memoria"));
        sqlite3_close_v2(db);
        throw error;
    }
    sqlite3_extended_result_codes(db, 1);
    return std::unique_ptr<Connection>(new Connection(db, QStringLiteral(":memory:"), false));
}

Connection::Connection(sqlite3* db, QString path, bool readOnly) : db_(db), path_(std::move(path)), readOnly_(readOnly)
{
    // From here on onRowChanged hears of each insert, update and delete that SQLite reports on
    // this connection.
    sqlite3_update_hook(db_, &Connection::onRowChanged, this);
}

void Connection::onRowChanged(void* self, int, const char* database, const char* table, long long rowId)
{
    auto* c = static_cast<Connection*>(self);
    // Counted before the database-name test, so reports for attached databases also count when
    // checkToldChanges compares with SQLite's total.
    ++c->toldChanges_;
    if (std::strcmp(database, "main") != 0) {
        return;
    }
    for (ChangeLog& log : c->changeLogs_) {
        if (std::strcmp(log.name.constData(), table) != 0) {
            continue;
        }
        // Sequence numbers only rise, so each log stays sorted by sequence, which the binary
        // search in changedRowIds needs.
        log.changes.emplace_back(++c->changeSequence_, qint64(rowId));
        // At 4097 entries the first 2048 go and the floor becomes the 2048th entry's sequence, so
        // a caller asking since an earlier sequence is told its ids are lost.
        if (log.changes.size() > kKeptChanges) {
            const auto half = log.changes.begin() + std::ptrdiff_t(kKeptChanges / 2);
            log.floor = std::prev(half)->first;
            log.changes.erase(log.changes.begin(), half);
        }
        // Only the first log with this name is fed; trackChanges never adds a second.
        return;
    }
}

void Connection::forgetChanges()
{
    // Raised first so each floor is newer than every sequence handed out before, and any earlier
    // since is then below the floor.
    ++changeSequence_;
    for (ChangeLog& log : changeLogs_) {
        log.changes.clear();
        log.floor = changeSequence_;
    }
}

void Connection::checkToldChanges(const QString& sql, qint64 totalBefore, quint64 toldBefore)
{
    if (changeLogs_.empty()) {
        return;
    }
    // SQLite tells the update hook of no row that a DELETE of every row (its truncation),
    // a conflict resolved by REPLACE or a VACUUM (which may number the rows anew) removes.
    const qint64 counted = sqlite3_total_changes64(db_) - totalBefore;
    // If SQLite counted more changed rows than the hook reported, some went unreported. The word
    // tests are plain case-insensitive substring matches, so any statement containing them clears
    // the logs.
    if (counted > qint64(toldChanges_ - toldBefore) ||
        sql.contains(QLatin1StringView("replace"), Qt::CaseInsensitive) ||
        sql.contains(QLatin1StringView("vacuum"), Qt::CaseInsensitive)) {
        forgetChanges();
    }
}

void Connection::checkOutsideChanges()
{
    // Both numbers are SQLite's: data_version moves when another connection commits to the
    // file, schema_version with every change of the schema.
    const auto number = [this](const char* sql) -> qint64 {
        sqlite3_stmt* stmt = prepared(QString::fromLatin1(sql)).stmt;
        ResetGuard guard{stmt};
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) {
            throw SqliteError::fromConnection(db_, rc, QStringLiteral("al ejecutar «%1»").arg(QLatin1StringView(sql)));
        }
        return qint64(sqlite3_column_int64(stmt, 0));
    };
    const qint64 data = number("PRAGMA data_version;");
    const qint64 schema = number("PRAGMA schema_version;");
    if (data != dataVersion_ || schema != schemaVersion_) {
        // Both at -1 means no numbers were read before, so the first reading is only recorded.
        if (dataVersion_ != -1 || schemaVersion_ != -1) {
            forgetChanges();
        }
        dataVersion_ = data;
        schemaVersion_ = schema;
    }
}

void Connection::trackChanges(const QString& table)
{
    const QByteArray name = table.toUtf8();
    for (const ChangeLog& log : changeLogs_) {
        if (log.name == name) {
            return;
        }
    }
    // Brings the stored versions up to date first; otherwise the next check could see an older
    // commit as new and wipe the log just added.
    checkOutsideChanges();
    // What changed before is not known.
    changeLogs_.push_back(ChangeLog{name, {}, ++changeSequence_});
}

quint64 Connection::changeSequence()
{
    // An outside commit found here forgets the logs and raises the sequence before it is returned.
    checkOutsideChanges();
    return changeSequence_;
}

std::optional<std::vector<qint64>> Connection::changedRowIds(const QString& table, quint64 since, size_t most)
{
    checkOutsideChanges();
    const QByteArray name = table.toUtf8();
    for (const ChangeLog& log : changeLogs_) {
        if (log.name != name) {
            continue;
        }
        // Changes between since and the floor were dropped or never logged, so no list can be
        // given.
        if (since < log.floor) {
            return std::nullopt;
        }
        // First entry with a sequence above since: with entries 5, 6, 9 and since 6, only 9 is
        // read.
        const auto first = std::upper_bound(log.changes.begin(), log.changes.end(), since,
                                            [](quint64 s, const std::pair<quint64, qint64>& c) { return s < c.first; });
        std::vector<qint64> ids;
        for (auto it = first; it != log.changes.end(); ++it) {
            ids.push_back(it->second);
        }
        // Sorted and deduplicated, so a row changed three times is listed once.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        // Too many distinct ids gives nullopt, as does a table never tracked below.
        if (ids.size() > most) {
            return std::nullopt;
        }
        return ids;
    }
    return std::nullopt;
}

bool Connection::isDamage(int primaryCode) { return primaryCode == SQLITE_CORRUPT || primaryCode == SQLITE_NOTADB; }

bool Connection::isReadTrouble(int primaryCode)
{
    switch (primaryCode) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_NOMEM:
        return true;
    default:
        return false;
    }
}

void Connection::noteFailure(const SqliteError& error, bool reading)
{
    const bool damage = isDamage(error.primaryCode());
    // Only the first damage error is kept; refuseWritesWhenDamaged reports that one ever after.
    if (damage && !damage_) {
        damage_ = std::make_shared<const SqliteError>(error);
    }
    // The listener hears of damage from any call, and of the other listed codes only when reading.
    if ((damage || (reading && isReadTrouble(error.primaryCode()))) && troubleListener_) {
        troubleListener_(error);
    }
}

void Connection::refuseWritesWhenDamaged() const
{
    if (damage_) {
        throw SqliteError(damage_->extendedCode(),
                          QStringLiteral("No se escribe en «%1»: el archivo está dañado (%2)").arg(path_, damage_->message()));
    }
}

Connection::~Connection()
{
    // Cached statements are finalized first; sqlite3_close_v2 would otherwise keep the handle
    // alive until they were.
    for (const Prepared& p : std::as_const(cache_)) {
        sqlite3_finalize(p.stmt);
    }
    sqlite3_close_v2(db_);
}

void Connection::execute(const QString& sql)
{
    refuseWritesWhenDamaged();
    const QByteArray text = sql.toUtf8();
    char* message = nullptr;
    // Totals are taken around the exec and checked even when it fails, since a failing script may
    // have changed rows before stopping.
    const qint64 totalBefore = sqlite3_total_changes64(db_);
    const quint64 toldBefore = toldChanges_;
    const int rc = sqlite3_exec(db_, text.constData(), nullptr, nullptr, &message);
    checkToldChanges(sql, totalBefore, toldBefore);
    // The exec message is freed unused; the thrown error is built from the connection instead.
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
        const SqliteError error = SqliteError::fromConnection(db_, rc, QStringLiteral("al ejecutar «%1»").arg(shortSql(sql)));
        noteFailure(error, false);
        throw error;
    }
}

Connection::Prepared& Connection::prepared(const QString& sql)
{
    // Keyed by the exact SQL text, so texts differing only in spacing are prepared apart.
    if (const auto found = cache_.find(sql); found != cache_.end()) {
        return *found;
    }
    // The statement about to be prepared becomes the only entry once the cache is emptied.
    if (cache_.size() >= kCacheLimit) {
        for (const Prepared& p : std::as_const(cache_)) {
            sqlite3_finalize(p.stmt);
        }
        cache_.clear();
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // PERSISTENT tells SQLite the statement will be kept and reused.
    const int rc = sqlite3_prepare_v3(db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) {
        throw SqliteError::fromConnection(db_, rc, QStringLiteral("al preparar «%1»").arg(shortSql(sql)));
    }
    // Text of only whitespace or comments prepares with SQLITE_OK but no statement.
    if (!stmt) {
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("La sentencia «%1» está vacía").arg(shortSql(sql)));
    }
    if (tail && *tail) {
        // Trailing whitespace or a semicolon is fine; a second statement is not.
        for (const char* p = tail; *p; ++p) {
            if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r' && *p != ';') {
                sqlite3_finalize(stmt);
                throw SqliteError(SQLITE_MISUSE,
                                  QStringLiteral("«%1» contiene más de una sentencia").arg(shortSql(sql)));
            }
        }
    }
    return *cache_.insert(sql, Prepared{stmt, 0, {}, -1});
}

void Connection::bindAll(sqlite3_stmt* stmt, const SqlStatement& statement)
{
    // A count mismatch throws before any argument is bound.
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != int(statement.args.size())) {
        throw SqliteError(SQLITE_RANGE, QStringLiteral("«%1» espera %2 argumentos y recibió %3")
                                            .arg(shortSql(statement.sql))
                                            .arg(expected)
                                            .arg(statement.args.size()));
    }
    for (int i = 0; i < expected; ++i) {
        const SqlValue& v = statement.args[size_t(i)];
        int rc = SQLITE_OK;
        // Any alternative other than integer, double or text binds NULL.
        if (const auto* n = std::get_if<qint64>(&v)) {
            rc = sqlite3_bind_int64(stmt, i + 1, *n);
        } else if (const auto* d = std::get_if<double>(&v)) {
            rc = sqlite3_bind_double(stmt, i + 1, *d);
        } else if (const auto* t = std::get_if<QString>(&v)) {
            const QByteArray bytes = t->toUtf8();
            // SQLITE_TRANSIENT has SQLite copy the bytes, which the QByteArray frees at the end of
            // this block.
            rc = sqlite3_bind_text64(stmt, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        } else {
            rc = sqlite3_bind_null(stmt, i + 1);
        }
        if (rc != SQLITE_OK) {
            throw SqliteError::fromConnection(db_, rc, QStringLiteral("al enlazar los argumentos"));
        }
    }
}

namespace {
QStringList columnNames(sqlite3_stmt* stmt, int columns)
{
    QStringList names;
    names.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        names.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
    }
    return names;
}
}  // namespace

std::shared_ptr<const ResultSet> Connection::columnsOf(Prepared& prepared)
{
    sqlite3_stmt* stmt = prepared.stmt;
    // Prepared again since (the schema changed, perhaps as it last stepped): worked out anew.
    const int reprepares = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (!prepared.columns || prepared.reprepares != reprepares) {
        prepared.columns = std::make_shared<const ResultSet>(columnNames(stmt, sqlite3_column_count(stmt)));
        prepared.reprepares = reprepares;
    }
    return prepared.columns;
}

ResultSet Connection::select(const SqlStatement& statement)
{
    // The rows as selectEach reads them, each kept: a text repeated down a column (the user, the
    // sync state, a section) stays one decoded string shared by the rows that hold it.
    std::shared_ptr<const ResultSet> layout;
    try {
        layout = columnsOf(prepared(statement.sql));
    } catch (const SqliteError& e) {
        noteFailure(e, true);
        throw;
    }
    ResultSet result = ResultSet::sameColumnsAs(*layout);
    const int columns = result.columnCount();
    selectEach(
        statement,
        [&result, columns](const RawRow& row) {
            const ResultSet& one = *row.set();
            for (int c = 0; c < columns; ++c) {
                // Each cell is copied into the result before the reader overwrites it on the next
                // step.
                result.append(one.at(0, c));
            }
            result.endRow();
        },
        [&result](int lastRows) { result.reserve(lastRows); });
    return result;
}

void Connection::selectEach(const SqlStatement& statement, const std::function<void(const RawRow&)>& onRow,
                            const std::function<void(int lastRows)>& onStart)
{
    try {
        readEach(statement, onRow, onStart);
    } catch (const SqliteError& e) {
        noteFailure(e, true);
        throw;
    }
}

void Connection::readEach(const SqlStatement& statement, const std::function<void(const RawRow&)>& onRow,
                          const std::function<void(int lastRows)>& onStart)
{
    Prepared& prepared = this->prepared(statement.sql);
    sqlite3_stmt* stmt = prepared.stmt;
    // Declared before binding so the statement is reset and unbound on every exit, thrown or not.
    ResetGuard guard{stmt};
    bindAll(stmt, statement);
    // The columns as the statement is prepared now, kept from the read before.
    const std::shared_ptr<const ResultSet> layout = columnsOf(prepared);
    const int columns = layout->columnCount();
    // One row, its cells set again at every step; a text equal to the one before in its column
    // keeps its decoded form (shared with the rows read before).
    ResultSet row = ResultSet::sameColumnsAs(*layout);
    moments_.beginRead();
    texts_.beginRead(prepared.lastRows);
    row.useMoments(&moments_);
    // The buffer is one row of NULL cells written over at each step; onRow receives the same
    // RawRow every time, so a callback that keeps values must copy them before returning.
    for (int c = 0; c < columns; ++c) {
        row.append(std::monostate{});
    }
    row.endRow();
    // Per column, the raw bytes of the last text read, so a repeat skips decoding.
    std::vector<std::string> previous(static_cast<size_t>(columns));
    std::vector<bool> hasText(static_cast<size_t>(columns), false);
    const RawRow raw = row.row(0);
    if (onStart) {
        onStart(prepared.lastRows);
    }
    int rows = 0;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            break;
        }
        if (rc != SQLITE_ROW) {
            throw SqliteError::fromConnection(db_, rc, QStringLiteral("al ejecutar «%1»").arg(shortSql(statement.sql)));
        }
        for (int c = 0; c < columns; ++c) {
            SqlValue& cell = row.cell(0, c);
            const size_t i = size_t(c);
            // The cell's value, asked of the statement once and read through directly: nothing
            // else uses the connection while its statement steps, so the value needs no lock,
            // and each cell costs one call into the statement instead of two or three.
            sqlite3_value* value = sqlite3_column_value(stmt, c);
            switch (sqlite3_value_type(value)) {
            case SQLITE_INTEGER:
                cell = qint64(sqlite3_value_int64(value));
                // Any non-text value clears the flag, so the next text is decoded even if it
                // equals an older one.
                hasText[i] = false;
                break;
            case SQLITE_FLOAT:
                cell = sqlite3_value_double(value);
                hasText[i] = false;
                break;
            case SQLITE_NULL:
                cell = std::monostate{};
                hasText[i] = false;
                break;
            // Text and blob values both reach here and are read through sqlite3_value_text.
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
                const int bytes = sqlite3_value_bytes(value);
                std::string& before = previous[i];
                // On equal bytes the cell is left alone: it still holds the decoded string from
                // the step before.
                if (!hasText[i] || before.size() != size_t(bytes) || std::memcmp(before.data(), text, size_t(bytes)) != 0) {
                    cell = texts_.at(text, bytes);
                    before.assign(text, size_t(bytes));
                    hasText[i] = true;
                }
                break;
            }
            }
        }
        onRow(raw);
        ++rows;
    }
    // Stored only after reaching SQLITE_DONE; a read that throws keeps the old count.
    prepared.lastRows = rows;
    // The columns the reader found, for the next read.
    layout->keepPositionsOf(row);
}

WriteResult Connection::write(const SqlStatement& statement)
{
    refuseWritesWhenDamaged();
    try {
        return writeOnce(statement);
    } catch (const SqliteError& e) {
        noteFailure(e, false);
        throw;
    }
}

WriteResult Connection::writeOnce(const SqlStatement& statement)
{
    sqlite3_stmt* stmt = prepared(statement.sql).stmt;
    ResetGuard guard{stmt};
    bindAll(stmt, statement);
    const qint64 totalBefore = sqlite3_total_changes64(db_);
    const quint64 toldBefore = toldChanges_;
    int rc;
    // Rows a write returns, as with RETURNING, are stepped past and dropped.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    // Checked before the result code, so a failed write still clears the logs when reports may be
    // missing.
    checkToldChanges(statement.sql, totalBefore, toldBefore);
    if (rc != SQLITE_DONE) {
        throw SqliteError::fromConnection(db_, rc, QStringLiteral("al ejecutar «%1»").arg(shortSql(statement.sql)));
    }
    // last_insert_rowid is the connection's latest insert, which stays unchanged if this statement
    // inserted nothing.
    return WriteResult{sqlite3_changes64(db_), sqlite3_last_insert_rowid(db_)};
}

void Connection::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

void Connection::releaseCachedPages() { sqlite3_db_release_memory(db_); }

void Connection::rollbackQuietly()
{
    // Acts only inside an open transaction; the result is ignored and no failure is noted.
    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
}

int Connection::userVersion()
{
    const ResultSet r = select({QStringLiteral("PRAGMA user_version;"), {}});
    // No row or a non-integer value gives 0.
    if (r.isEmpty()) {
        return 0;
    }
    const auto* v = std::get_if<qint64>(&r.at(0, 0));
    return v ? int(*v) : 0;
}

void Connection::setUserVersion(int version)
{
    // PRAGMA takes no bound arguments; the version is a number of our own.
    execute(QStringLiteral("PRAGMA user_version = %1;").arg(version));
}

bool Connection::hasColumn(const QString& table, const QString& column)
{
    // One row per column of the table, none if it does not exist; names are compared ignoring
    // case.
    const ResultSet r = select({QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)), {}});
    const int name = r.indexOf(QStringLiteral("name"));
    for (int i = 0; i < r.rowCount(); ++i) {
        if (const auto* n = std::get_if<QString>(&r.at(i, name)); n && n->compare(column, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace plenora::platform::sql
