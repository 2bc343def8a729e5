#pragma once

#include "platform/sql/expression.h"
#include "platform/sql/integrity.h"
#include "platform/sql/live_query.h"
#include "platform/sql/migrator.h"
#include "platform/sql/table.h"
#include "platform/sql/worker.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QPointer>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace plenora::platform::sql {

namespace detail {
template <typename T>
QCoro::Task<T> failed(std::exception_ptr error)
{
    std::rethrow_exception(error);
    co_return T{};
}
template <typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}
}  // namespace detail

template <typename T>
class SelectQuery;

// The base of a database: one file, opened lazily on the worker at the first statement and
// brought to schemaVersion() by migration(); statement builders over table descriptors; live
// queries. A failed opening is remembered: every later statement fails with the same error.
// A file that can only be read is opened for reading when it is at the current version (every
// write then fails with SQLITE_READONLY); one that would need an upgrade is refused.
// Trouble with the file (the opening failed, a read found it damaged, locked or unreadable) is
// kept and announced once (troubleFound); a file found damaged is written no more.
//
// A descriptor type T used with the builders provides T::RowType, T::CompanionType,
// T::map(const RawRow&), T::createAlias(QString), and its companions toColumns() and toString().
class Database : public QObject {
    Q_OBJECT
public:
    // Gives the file's path; called on the worker when the database opens. It may throw.
    using PathResolver = std::function<QString()>;

    // Why the file cannot be used: its path (empty when it could not be found out), SQLite's
    // extended result code (0 for a failure of another kind) and the failure's text.
    struct Trouble {
        QString path;
        int code = 0;
        QString detail;
        // The schema version stored in the file, when the opening read it (-1 otherwise), and the
        // one this program keeps its files at.
        int fileVersion = -1;
        int programVersion = -1;
        // The file (or its write-ahead log) changed since this database first went to open it:
        // its header, size or modification time differ, or it was made. False only when it
        // verifiably did not.
        bool fileChanged = true;
        int primaryCode() const { return code & 0xff; }
    };

    explicit Database(PathResolver path, QObject* parent = nullptr);
    ~Database() override;

    virtual int schemaVersion() const = 0;
    // Called on the worker while opening.
    virtual MigrationStrategy migration() const = 0;
    // Statements run at every opening, after the file is at the current version (each must be
    // harmless to run again, like CREATE INDEX IF NOT EXISTS). None by default.
    virtual QStringList openingStatements() const { return {}; }
    // Every table, in create order.
    virtual std::vector<const Table*> allTables() const = 0;

    // Closes the connection after the statements already issued and stops the worker.
    QCoro::Task<void> close();

    // Opens the file now, when it is not open yet, and waits for the opening: false (with
    // trouble() set) when it failed. Never fails itself.
    QCoro::Task<bool> ensureOpen();
    // The first trouble met with the file, none while there was none. Owner's thread.
    const std::optional<Trouble>& trouble() const { return trouble_; }
    // The file was opened for reading only. Known once it is open.
    bool isReadOnly() const { return readOnly_.load(); }
    // The file's absolute path, once the opening has found it out (empty before).
    QString filePath() const;

    // Writes the present columns as a new row; gives its row id.
    template <typename T>
    QCoro::Task<qint64> insert(const T& table, const typename T::CompanionType& changes);
    // The same insert; on a primary-key conflict the stored row takes the present columns and
    // keeps the others.
    template <typename T>
    QCoro::Task<qint64> upsert(const T& table, const typename T::CompanionType& changes);
    // Sets the present columns on every row that matches where (every row when empty); gives
    // the number of rows changed. No present column: 0, and nothing runs.
    template <typename T>
    QCoro::Task<qint64> update(const T& table, const typename T::CompanionType& changes, Expr where);
    // Deletes the rows that match where; gives their number.
    template <typename T>
    QCoro::Task<qint64> remove(const T& table, Expr where);
    template <typename T>
    SelectQuery<T> select(const T& table) const;

    QCoro::Task<ResultSet> customSelect(QString sql, std::vector<BindValue> args = {});
    // A statement of any kind; the tables it changes are named in updates, for live queries.
    QCoro::Task<qint64> customStatement(QString sql, std::vector<BindValue> args = {}, QSet<QString> updates = {});

    // The statements the builders above run, made without running them (an integrity failure
    // throws IntegrityError here), for writeTogether.
    template <typename T>
    static SqlStatement insertStatement(const T& table, const typename T::CompanionType& changes);
    template <typename T>
    static SqlStatement upsertStatement(const T& table, const typename T::CompanionType& changes);
    // None when no column is present.
    template <typename T>
    static std::optional<SqlStatement> updateStatement(const T& table, const typename T::CompanionType& changes,
                                                       Expr where);
    template <typename T>
    static SqlStatement removeStatement(const T& table, Expr where);
    // Runs the statements in one transaction: after a failure, or a kill part-way, none of them
    // has taken effect. The live queries of the named tables run again once it is committed.
    QCoro::Task<void> writeTogether(std::vector<SqlStatement> statements, QSet<QString> tables);
    // A write that depends on what it reads, as one job and one transaction: plan(Connection&)
    // runs on the worker after BEGIN IMMEDIATE, reads what it needs through the connection
    // (SelectQuery::readOn, countOn) and gives the statements to write, which run in the same
    // transaction before the COMMIT. No other statement, of this connection or another, comes
    // between the read and the write; after a failure, or a kill part-way, nothing has taken
    // effect. Gives whether the plan gave anything to write; only then do the live queries of
    // the named tables run again.
    using WritePlan = std::function<std::vector<SqlStatement>(Connection&)>;
    QCoro::Task<bool> writeAfterReading(WritePlan plan, QSet<QString> tables);

    // How long a statement waits for another connection's lock before it fails (SQLITE_BUSY).
    static constexpr int kDefaultBusyTimeoutMs = 5000;
    // Takes effect when the file opens; tests shorten it.
    void setBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }

signals:
    // trouble() has been set; on the owner's thread, once.
    void troubleFound();

public:
    // Runs fn(Connection&) on the worker, after the opening.
    template <typename F>
    auto onWorker(F fn)
    {
        return worker_.submit(std::move(fn));
    }

    // Makes the live queries that read one of these tables run again.
    void notifyUpdates(const QSet<QString>& tables);

    // Drops the pages of the file held in memory (on the worker, after the statements queued
    // before); done by itself whenever the program gives back freed memory.
    void releaseCachedPages();

    QFuture<std::shared_ptr<const ResultSet>> selectOnWorker(const SqlStatement& statement);
    // The same select awaited by a coroutine, its rows handed over without a copy.
    WorkerCall<ResultSet> readOnWorker(SqlStatement statement);
    // The count a COUNT(*) select gives, read on the worker (no result crosses back).
    WorkerCall<qint64> countOnWorker(SqlStatement statement);
    // The same select with its rows read into values on the worker, where they are still in
    // the cache: the caller's thread only takes the finished list. A row that cannot be read is
    // left out of it (noted once for the table).
    template <typename Row>
    WorkerCall<std::vector<Row>> selectRowsOnWorker(SqlStatement statement, std::function<Row(const RawRow&)> map,
                                                    QString table = {})
    {
        return worker_.call(
            [statement = std::move(statement), map = std::move(map), table = std::move(table)](Connection& c) {
                std::vector<Row> out;
                c.selectEach(
                    statement, [&](const RawRow& row) { appendReadable(out, map, row, table); },
                    [&out](int lastRows) { out.reserve(size_t(lastRows)); });
                return out;
            });
    }

protected:
    // Finishes the queued statements and stops the worker. A derived class whose migration()
    // uses its own members, or that owns the table descriptors (rows are read with them on the
    // worker), calls it from its destructor.
    void shutdown();

private:
    // BEGIN IMMEDIATE, the plan's statements, COMMIT, on the worker; a rollback on any failure.
    // True when the plan gave something to write.
    QFuture<bool> submitTransaction(WritePlan plan);
    friend class LiveQueryBase;
    void registerLiveQuery(LiveQueryBase* query) { liveQueries_.push_back(query); }
    void unregisterLiveQuery(LiveQueryBase* query) { std::erase(liveQueries_, query); }
    std::unique_ptr<Connection> open();
    std::unique_ptr<Connection> openAt(const QString& path);
    // From any thread: keeps the trouble (the first only) and announces it on the owner's thread.
    void reportTrouble(Trouble trouble);
    void keepTrouble(Trouble trouble);
    // The trouble of a failure, with what the opening found out about the file.
    Trouble troubleOf(QString path, int code, QString detail) const;
    // What the file looked like before this database first touched it, and whether it still does.
    struct FileMark {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedMs = 0;
        QByteArray header;
        qint64 logSize = 0;
        bool operator==(const FileMark&) const = default;
    };
    static FileMark markOf(const QString& file);
    bool changedSinceFirstOpening(const QString& file) const;
    QCoro::Task<qint64> write(SqlStatement statement, QString table, bool notifyAlways, bool wantRowId);

    PathResolver path_;
    std::atomic<int> busyTimeoutMs_{kDefaultBusyTimeoutMs};
    std::atomic<bool> readOnly_{false};
    mutable std::mutex pathMutex_;
    QString filePath_;
    std::optional<FileMark> firstMark_;  // under pathMutex_
    std::atomic<int> fileVersion_{-1};
    std::optional<Trouble> trouble_;
    Worker worker_;
    std::vector<LiveQueryBase*> liveQueries_;
};

// A select on one table: filter, ordering and limit, run once or watched.
template <typename T>
class SelectQuery {
public:
    using Row = typename T::RowType;

    SelectQuery(Database* database, const T* table) : database_(database), table_(table) {}

    SelectQuery& where(Expr e)
    {
        where_ = where_ && std::move(e);
        return *this;
    }
    SelectQuery& orderBy(std::vector<OrderingTerm> terms)
    {
        order_ = std::move(terms);
        return *this;
    }
    SelectQuery& limit(qint64 count)
    {
        limit_ = count;
        return *this;
    }

    SqlStatement statement() const;
    SqlStatement countStatement() const;

    QCoro::Task<std::vector<Row>> get() const;
    // The same reads on the worker, with its connection, inside a job of its own
    // (Database::writeAfterReading).
    std::vector<Row> readOn(Connection& connection) const;
    std::optional<Row> readSingleOn(Connection& connection) const;
    qint64 countOn(Connection& connection) const;
    // None when no row matches; more than one row fails.
    QCoro::Task<std::optional<Row>> getSingleOrNull() const;
    QCoro::Task<qint64> count() const;
    std::shared_ptr<LiveQuery<Row>> watch() const;
    // The same live select, following the table's writes row by row (RowPatch): after a write
    // it reads only the rows changed, each by its row id. For a select whose order ends with
    // the row id (rowIdAsc, rowIdDesc) and that has no limit; any other is watch().
    std::shared_ptr<LiveQuery<Row>> watchChangedRows() const;

private:
    std::function<Row(const RawRow&)> mapper() const
    {
        const T* table = table_;
        return [table](const RawRow& r) { return table->map(r); };
    }

    Database* database_;
    const T* table_;
    Expr where_;
    std::vector<OrderingTerm> order_;
    std::optional<qint64> limit_;
};

// --- the builders ----------------------------------------------------------------------------

namespace detail {
void writeInsert(SqlWriter& w, const Table& table, const ColumnMap& columns);
void writeUpsertTail(SqlWriter& w, const Table& table, const Table& excluded, const ColumnMap& columns);
SqlStatement updateStatement(const Table& table, const ColumnMap& columns, const Expr& where);
SqlStatement deleteStatement(const Table& table, const Expr& where);
void writeSelect(SqlWriter& w, const Table& table, const Expr& where, const std::vector<OrderingTerm>& order,
                 std::optional<qint64> limit);
// The select of watchChangedRows, with the ordering terms' values as its last columns, and its
// RowPatch; none when the order does not end with the row id or there is a limit.
std::optional<std::pair<SqlStatement, std::shared_ptr<const RowPatch>>>
keyedSelect(const Table& table, const Expr& where, const std::vector<OrderingTerm>& order, std::optional<qint64> limit);

[[noreturn]] void throwClosed();

// The rows read on the worker (Database::selectRowsOnWorker), unless the database went away
// meanwhile.
template <typename Row>
QCoro::Task<std::vector<Row>> fetch(QPointer<Database> database, WorkerCall<std::vector<Row>> call)
{
    std::vector<Row> rows = co_await call;
    if (!database) {
        throwClosed();
    }
    co_return rows;
}

// The one row of a list, none for an empty one; more than one fails.
template <typename Row>
std::optional<Row> onlyRow(std::vector<Row> rows)
{
    if (rows.size() > 1) {
        throw Failure(QStringLiteral("Se esperaba una fila como mucho y la consulta dio %1").arg(rows.size()));
    }
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::move(rows.front());
}

template <typename Row>
QCoro::Task<std::optional<Row>> single(QCoro::Task<std::vector<Row>> all)
{
    co_return onlyRow(co_await std::move(all));
}

QCoro::Task<qint64> countOf(WorkerCall<qint64> call);
// The count a COUNT(*) select gives, read on this connection.
qint64 countWith(Connection& connection, const SqlStatement& statement);
}  // namespace detail

template <typename T>
QCoro::Task<qint64> Database::insert(const T& table, const typename T::CompanionType& changes)
{
    const ColumnMap columns = changes.toColumns();
    IntegrityReport report = table.check(columns, true);
    if (!report.isValid()) {
        return detail::failed<qint64>(std::make_exception_ptr(IntegrityError(changes.toString(), std::move(report))));
    }
    SqlWriter w;
    detail::writeInsert(w, table, columns);
    return write(w.take(), table.entityName(), true, true);
}

template <typename T>
QCoro::Task<qint64> Database::upsert(const T& table, const typename T::CompanionType& changes)
{
    const ColumnMap columns = changes.toColumns();
    IntegrityReport report = table.check(columns, true);
    if (!report.isValid()) {
        return detail::failed<qint64>(std::make_exception_ptr(IntegrityError(changes.toString(), std::move(report))));
    }
    SqlWriter w;
    detail::writeInsert(w, table, columns);
    const auto excluded = table.createAlias(QStringLiteral("excluded"));
    detail::writeUpsertTail(w, table, *excluded, columns);
    return write(w.take(), table.entityName(), true, true);
}

template <typename T>
QCoro::Task<qint64> Database::update(const T& table, const typename T::CompanionType& changes, Expr where)
{
    const ColumnMap columns = changes.toColumns();
    IntegrityReport report = table.check(columns, false);
    if (!report.isValid()) {
        return detail::failed<qint64>(std::make_exception_ptr(IntegrityError(changes.toString(), std::move(report))));
    }
    if (columns.isEmpty()) {
        return detail::ready<qint64>(0);
    }
    return write(detail::updateStatement(table, columns, where), table.entityName(), false, false);
}

template <typename T>
QCoro::Task<qint64> Database::remove(const T& table, Expr where)
{
    return write(detail::deleteStatement(table, where), table.entityName(), false, false);
}

template <typename T>
SqlStatement Database::insertStatement(const T& table, const typename T::CompanionType& changes)
{
    const ColumnMap columns = changes.toColumns();
    IntegrityReport report = table.check(columns, true);
    if (!report.isValid()) {
        throw IntegrityError(changes.toString(), std::move(report));
    }
    SqlWriter w;
    detail::writeInsert(w, table, columns);
    return w.take();
}

template <typename T>
SqlStatement Database::upsertStatement(const T& table, const typename T::CompanionType& changes)
{
    const ColumnMap columns = changes.toColumns();
    IntegrityReport report = table.check(columns, true);
    if (!report.isValid()) {
        throw IntegrityError(changes.toString(), std::move(report));
    }
    SqlWriter w;
    detail::writeInsert(w, table, columns);
    const auto excluded = table.createAlias(QStringLiteral("excluded"));
    detail::writeUpsertTail(w, table, *excluded, columns);
    return w.take();
}

template <typename T>
std::optional<SqlStatement> Database::updateStatement(const T& table, const typename T::CompanionType& changes,
                                                      Expr where)
{
    const ColumnMap columns = changes.toColumns();
    IntegrityReport report = table.check(columns, false);
    if (!report.isValid()) {
        throw IntegrityError(changes.toString(), std::move(report));
    }
    if (columns.isEmpty()) {
        return std::nullopt;
    }
    return detail::updateStatement(table, columns, where);
}

template <typename T>
SqlStatement Database::removeStatement(const T& table, Expr where)
{
    return detail::deleteStatement(table, where);
}

template <typename T>
SelectQuery<T> Database::select(const T& table) const
{
    return SelectQuery<T>(const_cast<Database*>(this), &table);
}

template <typename T>
SqlStatement SelectQuery<T>::statement() const
{
    SqlWriter w;
    detail::writeSelect(w, *table_, where_, order_, limit_);
    return w.take();
}

template <typename T>
SqlStatement SelectQuery<T>::countStatement() const
{
    SqlWriter w;
    w.text(QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(table_->entityName()));
    if (!where_.isEmpty()) {
        w.text(QLatin1StringView(" WHERE "));
        where_.writeInto(w);
    }
    return w.take();
}

template <typename T>
QCoro::Task<std::vector<typename T::RowType>> SelectQuery<T>::get() const
{
    return detail::fetch<Row>(QPointer<Database>(database_), database_->selectRowsOnWorker<Row>(statement(), mapper(),
                                                                                               table_->entityName()));
}

template <typename T>
std::vector<typename T::RowType> SelectQuery<T>::readOn(Connection& connection) const
{
    std::vector<Row> out;
    const T* table = table_;
    const auto map = [table](const RawRow& r) { return table->map(r); };
    connection.selectEach(
        statement(), [&](const RawRow& row) { appendReadable(out, map, row, table->entityName()); },
        [&out](int lastRows) { out.reserve(size_t(lastRows)); });
    return out;
}

template <typename T>
std::optional<typename T::RowType> SelectQuery<T>::readSingleOn(Connection& connection) const
{
    return detail::onlyRow(readOn(connection));
}

template <typename T>
qint64 SelectQuery<T>::countOn(Connection& connection) const
{
    return detail::countWith(connection, countStatement());
}

template <typename T>
QCoro::Task<std::optional<typename T::RowType>> SelectQuery<T>::getSingleOrNull() const
{
    return detail::single<Row>(get());
}

template <typename T>
QCoro::Task<qint64> SelectQuery<T>::count() const
{
    return detail::countOf(database_->countOnWorker(countStatement()));
}

template <typename T>
std::shared_ptr<LiveQuery<typename T::RowType>> SelectQuery<T>::watch() const
{
    return std::make_shared<LiveQuery<Row>>(database_, statement(), QSet<QString>{table_->entityName()}, mapper());
}

template <typename T>
std::shared_ptr<LiveQuery<typename T::RowType>> SelectQuery<T>::watchChangedRows() const
{
    auto keyed = detail::keyedSelect(*table_, where_, order_, limit_);
    if (!keyed) {
        return watch();
    }
    return std::make_shared<LiveQuery<Row>>(database_, std::move(keyed->first), mapper(), std::move(keyed->second));
}

}  // namespace plenora::platform::sql
