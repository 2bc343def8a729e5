#include "platform/sql/live_query.h"

#include "platform/sql/database.h"
#include "platform/system/failure.h"

#include <QFutureWatcher>

#include <cmath>

namespace plenora::platform::sql {

LiveQueryBase::LiveQueryBase(Database* database, SqlStatement statement, QSet<QString> tables)
    : database_(database), statement_(std::move(statement)), tables_(std::move(tables))
{
    if (database_) {
        database_->registerLiveQuery(this);
    }
}

LiveQueryBase::~LiveQueryBase()
{
    if (database_) {
        database_->unregisterLiveQuery(this);
    }
}

void LiveQueryBase::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    run();
}

void LiveQueryBase::invalidate()
{
    if (!started_) {
        return;
    }
    if (running_) {
        dirty_ = true;
        return;
    }
    run();
}

void LiveQueryBase::run()
{
    if (!database_) {
        return;
    }
    running_ = true;
    dirty_ = false;
    auto* watcher = new QFutureWatcher<std::shared_ptr<void>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        std::shared_ptr<void> value;
        std::exception_ptr error;
        try {
            value = watcher->future().result();
        } catch (...) {
            error = std::current_exception();
        }
        finish(std::move(value), error);
    });
    // The rows are read into their values on the worker too: the owner's thread only takes
    // the finished value.
    watcher->setFuture(database_->onWorker([statement = statement_, read = reader()](Connection& c) {
        return read(c, statement);
    }));
}

void LiveQueryBase::finish(std::shared_ptr<void> value, std::exception_ptr error)
{
    running_ = false;
    if (!database_) {
        // The database is gone: the query emits nothing more.
        return;
    }
    if (error) {
        runFailed();
    }
    if (dirty_) {
        // A write landed while this ran: these rows may be stale.
        if (!error) {
            acceptStale(std::move(value));
        }
        run();
        return;
    }
    if (!error) {
        accept(std::move(value));
    }
    ++emissions_;
    if (error) {
        error_ = error;
        emit failed(failureText(error));
    } else {
        error_ = nullptr;
        hasValue_ = true;
        emit changed();
    }
}

namespace {

int rankOf(const SqlValue& v)
{
    if (std::holds_alternative<std::monostate>(v)) {
        return 0;
    }
    return std::holds_alternative<QString>(v) ? 2 : 1;
}

template <typename T>
int order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// An integer and a real by their values, as SQLite compares them (exactly, also beyond the
// integers a double holds).
int compareMixed(qint64 a, double b)
{
    if (b >= 9223372036854775808.0) {
        return -1;
    }
    if (b < -9223372036854775808.0) {
        return 1;
    }
    const double whole = std::floor(b);
    const auto w = qint64(whole);
    if (a != w) {
        return a < w ? -1 : 1;
    }
    return whole < b ? -1 : 0;
}

// UTF-16 texts in the order of their code points, which is the order of their UTF-8 bytes.
int compareTexts(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = x[i].unicode();
        char16_t d = y[i].unicode();
        if (c == d) {
            continue;
        }
        // Surrogates (the code points past U+FFFF) come after every other unit here.
        if (c >= 0xD800 && d >= 0xD800) {
            c = char16_t(c >= 0xE000 ? c - 0x800 : c + 0x2000);
            d = char16_t(d >= 0xE000 ? d - 0x800 : d + 0x2000);
        }
        return c < d ? -1 : 1;
    }
    return order(a.size(), b.size());
}

}  // namespace

int RowPatch::compareValues(const SqlValue& a, const SqlValue& b)
{
    const int ra = rankOf(a);
    const int rb = rankOf(b);
    if (ra != rb) {
        return ra < rb ? -1 : 1;
    }
    if (ra == 2) {
        return compareTexts(std::get<QString>(a), std::get<QString>(b));
    }
    if (ra == 0) {
        return 0;
    }
    const auto* ia = std::get_if<qint64>(&a);
    const auto* ib = std::get_if<qint64>(&b);
    if (ia && ib) {
        return order(*ia, *ib);
    }
    if (!ia && !ib) {
        return order(std::get<double>(a), std::get<double>(b));
    }
    return ia ? compareMixed(*ia, std::get<double>(b)) : -compareMixed(*ib, std::get<double>(a));
}

int RowPatch::compareKeys(const SqlValue* a, const SqlValue* b) const
{
    for (size_t i = 0; i < descending.size(); ++i) {
        const int c = compareValues(a[i], b[i]);
        if (c != 0) {
            return descending[i] ? -c : c;
        }
    }
    return 0;
}

bool RowPatch::canFollow(Connection& connection, const QString& table)
{
    // A collation other than the binary one orders texts otherwise; rows without row ids, or
    // taken out by REPLACE conflicts, are not told of.
    const ResultSet r = connection.select(
        {QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {SqlValue(table)}});
    const auto* sql = r.isEmpty() ? nullptr : std::get_if<QString>(&r.at(0, 0));
    if (!sql) {
        return false;
    }
    for (const char* word : {"collate", "without", "replace"}) {
        if (sql->contains(QLatin1StringView(word), Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}

SqlStatement RowPatch::statementFor(const std::vector<qint64>& rowIds) const
{
    // A few lengths of list only, so that few statements are prepared: the last id fills it up.
    size_t places = 1;
    while (places < rowIds.size()) {
        places *= 4;
    }
    SqlStatement s{byRowIds, args};
    s.sql.reserve(s.sql.size() + qsizetype(places) * 3 + 1);
    for (size_t i = 0; i < places; ++i) {
        s.sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        s.args.emplace_back(rowIds[std::min(i, rowIds.size() - 1)]);
    }
    s.sql += QLatin1Char(')');
    return s;
}

}  // namespace plenora::platform::sql
