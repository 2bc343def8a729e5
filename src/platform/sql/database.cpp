#include "platform/sql/database.h"

#include "platform/sql/sqlite_error.h"
#include "platform/system/debug_log.h"
#include "platform/system/failure.h"
#include "platform/system/memory_release.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>

#include <sqlite3.h>

namespace plenora::platform::sql {

Database::Database(PathResolver path, QObject* parent)
    : QObject(parent), path_(std::move(path)), worker_([this] { return open(); })
{
    // When the program gives back the memory a page left, the page cache goes too: it holds the
    // pages every screen read so far (up to its size), and the file's pages are read again at
    // little cost, from the system's own cache of the file.
    addMemoryRelease(this, [this] { releaseCachedPages(); });
}

void Database::releaseCachedPages()
{
    // On the worker, after the statements queued before; a closed database has nothing to drop.
    (void)worker_.submit([](Connection& c) {
        c.releaseCachedPages();
        trimFreedMemory();
    });
}

Database::~Database() { shutdown(); }

void Database::shutdown()
{
    // Completes the statements already queued; the connection closes with the thread.
    worker_.close().waitForFinished();
}

std::unique_ptr<Connection> Database::open()
{
    QString path;
    try {
        path = path_();
        return openAt(path);
    } catch (const std::exception& e) {
        // Remembered by the worker for every later statement; said once in the log, with where.
        debugLog(QStringLiteral("No se pudo abrir la base de datos «%1»: %2")
                     .arg(path.isEmpty() ? QStringLiteral("(sin ruta)") : path, failureText(e)));
        // The connection is closed by now: what it wrote, the file shows.
        const auto* sqlite = dynamic_cast<const SqliteError*>(&e);
        reportTrouble(troubleOf(path.isEmpty() ? path : QFileInfo(path).absoluteFilePath(),
                                sqlite ? sqlite->extendedCode() : 0, withoutExceptionPrefix(failureText(e))));
        throw;
    }
}

std::unique_ptr<Connection> Database::openAt(const QString& path)
{
    if (path.isEmpty()) {
        throw Failure(QStringLiteral("No se encontró la carpeta de la base de datos"));
    }
    const QString folder = QFileInfo(path).absolutePath();
    {
        std::lock_guard lock(pathMutex_);
        if (!firstMark_) {
            firstMark_ = markOf(QFileInfo(path).absoluteFilePath());
        }
    }
    if (!QDir().mkpath(folder)) {
        throw Failure(QStringLiteral("No se pudo crear la carpeta «%1»").arg(folder));
    }
    const QString file = QFileInfo(path).absoluteFilePath();
    {
        std::lock_guard lock(pathMutex_);
        filePath_ = file;
    }
    std::unique_ptr<Connection> c = Connection::open(file);
    // A read that finds the file damaged, locked or unreadable is said; the pages would
    // otherwise show nothing as if there were no data.
    c->setTroubleListener([this, file](const SqliteError& e) {
        reportTrouble(troubleOf(file, e.extendedCode(), e.message()));
    });
    // Another program (or a backup tool) holding the file's lock makes a statement wait for it
    // rather than fail at once.
    c->setBusyTimeout(busyTimeoutMs_.load());
    // Settings of this connection only (nothing is stored in the file): a page cache that holds
    // a few years of rows, so that repeated reads do not go back to the disk, and sorts in memory.
    const auto tune = [&c] {
        c->execute(QStringLiteral("PRAGMA cache_size = -65536;"));
        c->execute(QStringLiteral("PRAGMA temp_store = MEMORY;"));
    };
    const int target = schemaVersion();
    if (c->readOnly()) {
        // Read as it stands: no journal mode set, no step, no index. The first read of the file
        // and of its schema: a file that is not a database, or whose schema is damaged, fails here.
        c->select({QStringLiteral("SELECT COUNT(*) FROM sqlite_master;"), {}});
        fileVersion_ = c->userVersion();
        if (fileVersion_ != target) {
            throw SqliteError(SQLITE_READONLY,
                              QStringLiteral("El archivo «%1» es de solo lectura y de otra versión: no se puede poner "
                                             "al día sin escribir en él")
                                  .arg(file));
        }
        tune();
        readOnly_ = true;
        return c;
    }
    // The first read of the file: a file that is not a database fails here.
    c->select({QStringLiteral("PRAGMA journal_mode=WAL;"), {}});
    tune();
    const int stored = c->userVersion();
    fileVersion_ = stored;
    if (stored != target) {
        const MigrationStrategy strategy = migration();
        Migrator migrator(*c, allTables());
        if (stored == 0) {
            strategy.onCreate(migrator);
        } else {
            strategy.onUpgrade(migrator, stored, target);
        }
        // Only after every step has run, so a failed step is tried again at the next start.
        c->setUserVersion(target);
    }
    for (const QString& statement : openingStatements()) {
        c->execute(statement);
    }
    return c;
}

QString Database::filePath() const
{
    std::lock_guard lock(pathMutex_);
    return filePath_;
}

Database::FileMark Database::markOf(const QString& file)
{
    FileMark mark;
    const QFileInfo info(file);
    mark.exists = info.isFile();
    if (mark.exists) {
        mark.size = info.size();
        mark.modifiedMs = info.lastModified().toMSecsSinceEpoch();
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            mark.header = f.read(100);  // the database header: page count, change counter, versions
        }
    }
    const QFileInfo log(file + QStringLiteral("-wal"));
    mark.logSize = log.isFile() ? log.size() : 0;
    return mark;
}

bool Database::changedSinceFirstOpening(const QString& file) const
{
    std::optional<FileMark> first;
    {
        std::lock_guard lock(pathMutex_);
        first = firstMark_;
    }
    if (!first || file.isEmpty()) {
        return !file.isEmpty();  // never looked at: not known to be untouched
    }
    const FileMark now = markOf(file);
    // A log that grew holds writes not yet in the file itself; one that shrank was written back.
    return now != *first;
}

Database::Trouble Database::troubleOf(QString path, int code, QString detail) const
{
    Trouble t;
    t.path = std::move(path);
    t.code = code;
    t.detail = std::move(detail);
    t.fileVersion = fileVersion_.load();
    t.programVersion = schemaVersion();
    t.fileChanged = t.path.isEmpty() ? false : changedSinceFirstOpening(t.path);
    return t;
}

void Database::reportTrouble(Trouble trouble)
{
    // Queued to the owner's thread; dropped when the database has gone by then (its worker is
    // joined before, so nothing is queued after it).
    QMetaObject::invokeMethod(
        this, [this, trouble = std::move(trouble)]() mutable { keepTrouble(std::move(trouble)); }, Qt::QueuedConnection);
}

void Database::keepTrouble(Trouble trouble)
{
    if (trouble_) {
        return;
    }
    trouble_ = std::move(trouble);
    emit troubleFound();
}

QCoro::Task<bool> Database::ensureOpen()
{
    QPointer<Database> self(this);
    QFuture<void> opened = worker_.submit([](Connection&) {});
    try {
        co_await opened;
    } catch (const std::exception& e) {
        if (self && !self->trouble_) {
            // Said now, so that the caller finds it at once; the same trouble queued by the
            // opening then finds it kept.
            const auto* sqlite = dynamic_cast<const SqliteError*>(&e);
            self->keepTrouble(self->troubleOf(self->filePath(), sqlite ? sqlite->extendedCode() : 0,
                                              withoutExceptionPrefix(failureText(e))));
        }
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> Database::close() { co_await worker_.close(); }

QFuture<std::shared_ptr<const ResultSet>> Database::selectOnWorker(const SqlStatement& statement)
{
    return worker_.submit([statement](Connection& c) -> std::shared_ptr<const ResultSet> {
        return std::make_shared<const ResultSet>(c.select(statement));
    });
}

WorkerCall<ResultSet> Database::readOnWorker(SqlStatement statement)
{
    return worker_.call([statement = std::move(statement)](Connection& c) { return c.select(statement); });
}

WorkerCall<qint64> Database::countOnWorker(SqlStatement statement)
{
    return worker_.call([statement = std::move(statement)](Connection& c) { return detail::countWith(c, statement); });
}

QCoro::Task<qint64> Database::write(SqlStatement statement, QString table, bool notifyAlways, bool wantRowId)
{
    QPointer<Database> self(this);
    QFuture<WriteResult> done =
        worker_.submit([statement = std::move(statement)](Connection& c) { return c.write(statement); });
    const WriteResult result = co_await done;
    if (self && (notifyAlways || result.changes > 0)) {
        self->notifyUpdates({table});
    }
    co_return wantRowId ? result.lastInsertRowId : result.changes;
}

QFuture<bool> Database::submitTransaction(WritePlan plan)
{
    return worker_.submit([plan = std::move(plan)](Connection& c) {
        c.execute(QStringLiteral("BEGIN IMMEDIATE;"));
        try {
            const std::vector<SqlStatement> statements = plan(c);
            for (const SqlStatement& s : statements) {
                c.write(s);
            }
            c.execute(QStringLiteral("COMMIT;"));
            return !statements.empty();
        } catch (...) {
            c.rollbackQuietly();
            throw;
        }
    });
}

QCoro::Task<void> Database::writeTogether(std::vector<SqlStatement> statements, QSet<QString> tables)
{
    QPointer<Database> self(this);
    co_await submitTransaction(
        [statements = std::move(statements)](Connection&) mutable { return std::move(statements); });
    if (self && !tables.isEmpty()) {
        self->notifyUpdates(tables);
    }
}

QCoro::Task<bool> Database::writeAfterReading(WritePlan plan, QSet<QString> tables)
{
    QPointer<Database> self(this);
    const bool wrote = co_await submitTransaction(std::move(plan));
    if (wrote && self && !tables.isEmpty()) {
        self->notifyUpdates(tables);
    }
    co_return wrote;
}

QCoro::Task<ResultSet> Database::customSelect(QString sql, std::vector<BindValue> args)
{
    SqlStatement statement{std::move(sql), {}};
    for (const BindValue& a : args) {
        statement.args.push_back(toSqlValue(a));
    }
    WorkerCall<ResultSet> rows = readOnWorker(std::move(statement));
    co_return co_await rows;
}

QCoro::Task<qint64> Database::customStatement(QString sql, std::vector<BindValue> args, QSet<QString> updates)
{
    SqlStatement statement{std::move(sql), {}};
    for (const BindValue& a : args) {
        statement.args.push_back(toSqlValue(a));
    }
    QPointer<Database> self(this);
    QFuture<WriteResult> done =
        worker_.submit([statement = std::move(statement)](Connection& c) { return c.write(statement); });
    const WriteResult result = co_await done;
    if (self && !updates.isEmpty()) {
        self->notifyUpdates(updates);
    }
    co_return result.changes;
}

void Database::notifyUpdates(const QSet<QString>& tables)
{
    // A copy: a listener may create or drop live queries while it is told.
    const std::vector<LiveQueryBase*> queries = liveQueries_;
    std::vector<QPointer<LiveQueryBase>> alive;
    alive.reserve(queries.size());
    for (LiveQueryBase* q : queries) {
        if (q->tables().intersects(tables)) {
            alive.emplace_back(q);
        }
    }
    for (const QPointer<LiveQueryBase>& q : alive) {
        if (q) {
            q->invalidate();
        }
    }
}

namespace detail {

void throwClosed() { std::rethrow_exception(closedError()); }

void writeInsert(SqlWriter& w, const Table& table, const ColumnMap& columns)
{
    w.text(QStringLiteral("INSERT INTO ") + quoteIdentifier(table.entityName()));
    if (columns.isEmpty()) {
        w.text(QLatin1StringView(" DEFAULT VALUES"));
        return;
    }
    QString names;
    for (const auto& [name, value] : columns.entries()) {
        if (!names.isEmpty()) {
            names += QStringLiteral(", ");
        }
        names += quoteIdentifier(name);
    }
    w.text(QStringLiteral(" (") + names + QStringLiteral(") VALUES ("));
    bool first = true;
    for (const auto& [name, value] : columns.entries()) {
        if (!first) {
            w.text(QLatin1StringView(", "));
        }
        first = false;
        w.value(value);
    }
    w.text(QLatin1StringView(")"));
}

void writeUpsertTail(SqlWriter& w, const Table& table, const Table& excluded, const ColumnMap& columns)
{
    const auto key = table.primaryKey();
    QString target;
    for (const ColumnDefinition* k : key) {
        if (!target.isEmpty()) {
            target += QStringLiteral(", ");
        }
        target += quoteIdentifier(k->name());
    }
    QString sets;
    for (const auto& [name, value] : columns.entries()) {
        bool isKey = false;
        for (const ColumnDefinition* k : key) {
            isKey = isKey || k->name() == name;
        }
        const ColumnDefinition* proposed = excluded.columnNamed(name);
        if (isKey || !proposed) {
            continue;
        }
        if (!sets.isEmpty()) {
            sets += QStringLiteral(", ");
        }
        sets += quoteIdentifier(name) + QStringLiteral(" = ") + proposed->qualifiedName();
    }
    w.text(QStringLiteral(" ON CONFLICT(") + target + QLatin1Char(')'));
    w.text(sets.isEmpty() ? QStringLiteral(" DO NOTHING") : QStringLiteral(" DO UPDATE SET ") + sets);
}

SqlStatement updateStatement(const Table& table, const ColumnMap& columns, const Expr& where)
{
    SqlWriter w;
    w.text(QStringLiteral("UPDATE ") + quoteIdentifier(table.entityName()) + QStringLiteral(" SET "));
    bool first = true;
    for (const auto& [name, value] : columns.entries()) {
        if (!first) {
            w.text(QLatin1StringView(", "));
        }
        first = false;
        w.text(quoteIdentifier(name) + QStringLiteral(" = "));
        w.value(value);
    }
    if (!where.isEmpty()) {
        w.text(QLatin1StringView(" WHERE "));
        where.writeInto(w);
    }
    return w.take();
}

SqlStatement deleteStatement(const Table& table, const Expr& where)
{
    SqlWriter w;
    w.text(QStringLiteral("DELETE FROM ") + quoteIdentifier(table.entityName()));
    if (!where.isEmpty()) {
        w.text(QLatin1StringView(" WHERE "));
        where.writeInto(w);
    }
    return w.take();
}

namespace {
// SELECT <columns>[, <the ordering terms as keys>] FROM <table>
void writeColumnsFrom(SqlWriter& w, const Table& table, const std::vector<OrderingTerm>* keys)
{
    QString names;
    for (const ColumnDefinition& c : table.columnList()) {
        if (!names.isEmpty()) {
            names += QStringLiteral(", ");
        }
        names += c.qualifiedName();
    }
    if (keys) {
        for (size_t i = 0; i < keys->size(); ++i) {
            names += QStringLiteral(", ") + (*keys)[i].expression + QStringLiteral(" AS ") +
                     quoteIdentifier(QStringLiteral("_key%1").arg(i));
        }
    }
    QString from = quoteIdentifier(table.entityName());
    if (table.alias()) {
        from += QStringLiteral(" AS ") + quoteIdentifier(*table.alias());
    }
    w.text(QStringLiteral("SELECT ") + names + QStringLiteral(" FROM ") + from);
}

void writeSelectWith(SqlWriter& w, const Table& table, const Expr& where, const std::vector<OrderingTerm>& order,
                     std::optional<qint64> limit, bool withKeys)
{
    writeColumnsFrom(w, table, withKeys ? &order : nullptr);
    if (!where.isEmpty()) {
        w.text(QLatin1StringView(" WHERE "));
        where.writeInto(w);
    }
    if (!order.empty()) {
        QString terms;
        for (const OrderingTerm& t : order) {
            if (!terms.isEmpty()) {
                terms += QStringLiteral(", ");
            }
            terms += t.expression + (t.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        }
        w.text(QStringLiteral(" ORDER BY ") + terms);
    }
    if (limit) {
        w.text(QLatin1StringView(" LIMIT "));
        w.value(BindValue(*limit));
    }
}
}  // namespace

void writeSelect(SqlWriter& w, const Table& table, const Expr& where, const std::vector<OrderingTerm>& order,
                 std::optional<qint64> limit)
{
    writeSelectWith(w, table, where, order, limit, false);
}

std::optional<std::pair<SqlStatement, std::shared_ptr<const RowPatch>>>
keyedSelect(const Table& table, const Expr& where, const std::vector<OrderingTerm>& order, std::optional<qint64> limit)
{
    const QString rowId = table.rowIdAsc().expression;
    if (limit || order.empty() || order.back().expression != rowId) {
        return std::nullopt;
    }
    SqlWriter all;
    writeSelectWith(all, table, where, order, limit, true);
    auto patch = std::make_shared<RowPatch>();
    patch->table = table.entityName();
    for (const OrderingTerm& t : order) {
        patch->descending.push_back(t.descending);
    }
    SqlWriter some;
    writeColumnsFrom(some, table, &order);
    some.text(QLatin1StringView(" WHERE "));
    if (!where.isEmpty()) {
        some.text(QLatin1StringView("("));
        where.writeInto(some);
        some.text(QLatin1StringView(") AND "));
    }
    some.text(rowId + QStringLiteral(" IN ("));
    SqlStatement prefix = some.take();
    patch->byRowIds = std::move(prefix.sql);
    patch->args = std::move(prefix.args);
    return std::make_pair(all.take(), std::shared_ptr<const RowPatch>(std::move(patch)));
}

QCoro::Task<qint64> countOf(WorkerCall<qint64> call) { co_return co_await call; }

qint64 countWith(Connection& connection, const SqlStatement& statement)
{
    qint64 count = 0;
    connection.selectEach(statement, [&count](const RawRow& row) {
        const SqlValue* n = row.at(0);
        count = n && std::holds_alternative<qint64>(*n) ? std::get<qint64>(*n) : 0;
    });
    return count;
}

}  // namespace detail

}  // namespace plenora::platform::sql
