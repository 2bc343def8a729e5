#pragma once

#include "platform/sql/connection.h"
#include "platform/sql/result_set.h"
#include "platform/sql/row_reading.h"
#include "platform/sql/sql_statement.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace plenora::platform::sql {

class Database;

// A select that runs again after every write through its database that touches one of the
// tables it reads, and emits the new rows (or the error). It starts on its first listener or
// on start(); the rows are read into their values on the database's worker, and emissions
// happen on the thread that owns it (the UI thread). A write that arrives while it runs makes
// it run once more before it emits, so listeners see only the newest rows.
class LiveQueryBase : public QObject {
    Q_OBJECT
public:
    ~LiveQueryBase() override;

    const QSet<QString>& tables() const { return tables_; }
    const SqlStatement& statement() const { return statement_; }
    bool hasValue() const { return hasValue_; }
    std::exception_ptr error() const { return error_; }
    // How many values and errors it has emitted.
    int emissions() const { return emissions_; }

    void start();

signals:
    // New rows are available.
    void changed();
    // The query failed; error() holds the failure, text is its text form.
    void failed(const QString& text);

protected:
    // What runs the select of one run and reads its rows into the value, on the worker; it may
    // throw, which emits an error. It must not touch the query (which may be gone by then).
    using Reader = std::function<std::shared_ptr<void>(Connection& connection, const SqlStatement& statement)>;

    LiveQueryBase(Database* database, SqlStatement statement, QSet<QString> tables);
    // Made on the owner's thread for each run.
    virtual Reader reader() const = 0;
    // Takes the value a reader made, on the owner's thread.
    virtual void accept(std::shared_ptr<void> value) = 0;
    // Takes the value of a run that a write overtook, before the run that follows it; by
    // default it is dropped.
    virtual void acceptStale(std::shared_ptr<void>) {}
    // A run failed.
    virtual void runFailed() {}

private:
    friend class Database;
    void invalidate();
    void run();
    void finish(std::shared_ptr<void> value, std::exception_ptr error);

    QPointer<Database> database_;
    SqlStatement statement_;
    QSet<QString> tables_;
    bool started_ = false;
    bool running_ = false;
    bool dirty_ = false;
    bool hasValue_ = false;
    int emissions_ = 0;
    std::exception_ptr error_;
};

// How a live query of one table takes a write without reading every row again: the rows of the
// table changed since its last read (Connection::changedRowIds) are read alone, by row id and
// with the query's own filter, and each is put in its place in the list, or taken out when it
// is gone or no longer matches. The list then holds what a full read would give, in the same
// order, as long as the order is total (its last term is the row id) and compares values as
// SQLite does (no collation but the binary one). Whatever cannot be told that way (the first
// read, more rows changed than kMostRowsPatched, changes not known in full, a table with a
// collation, REPLACE conflicts or without row ids) is read whole.
struct RowPatch {
    // The table's name in the file.
    QString table;
    // "SELECT <the query's columns and keys> FROM ... WHERE (<filter>) AND <row id> IN (" and the
    // arguments of the filter.
    QString byRowIds;
    std::vector<SqlValue> args;
    // The ordering terms, each read as one of the last columns of a row (the key), in order;
    // the last is the row id.
    std::vector<bool> descending;

    static constexpr size_t kMostRowsPatched = 256;

    // SQLite's order of two values: NULL first, then numbers by value, then texts by their bytes
    // (the binary collation).
    static int compareValues(const SqlValue& a, const SqlValue& b);
    // The order of two keys of descending.size() values.
    int compareKeys(const SqlValue* a, const SqlValue* b) const;
    // Whether the table can be followed this way, by its CREATE statement; on the worker.
    static bool canFollow(Connection& connection, const QString& table);
    // The select of these rows (at most kMostRowsPatched), read with the filter.
    SqlStatement statementFor(const std::vector<qint64>& rowIds) const;
};

template <typename Row>
class LiveQuery : public LiveQueryBase {
public:
    // Reads one raw row; runs on the database's worker.
    using Mapper = std::function<Row(const RawRow&)>;

    LiveQuery(Database* database, SqlStatement statement, QSet<QString> tables, Mapper mapper)
        : LiveQueryBase(database, std::move(statement), std::move(tables)), mapper_(std::move(mapper))
    {
    }
    // A query that follows its table's writes row by row (RowPatch): the statement also reads
    // the keys, as the last columns of each row.
    LiveQuery(Database* database, SqlStatement statement, Mapper mapper, std::shared_ptr<const RowPatch> patch)
        : LiveQueryBase(database, std::move(statement), QSet<QString>{patch->table}), mapper_(std::move(mapper)),
          patch_(std::move(patch))
    {
    }

    // The rows of the last emission (empty before the first). A query that follows its table
    // row by row holds here, between a write that overtook a run and the emission after, the
    // newest rows read.
    const std::vector<Row>& rows() const { return rows_; }

    // Calls onRows with every new value (and, when it has one, the current value right after
    // this call returns) and onError with every error, until context is destroyed. Starts it.
    void listen(QObject* context, std::function<void(const std::vector<Row>&)> onRows,
                std::function<void(std::exception_ptr)> onError = {})
    {
        QObject::connect(this, &LiveQueryBase::changed, context, [this, onRows] { onRows(rows_); });
        if (onError) {
            QObject::connect(this, &LiveQueryBase::failed, context, [this, onError] { onError(error()); });
        }
        if (hasValue() || error()) {
            QPointer<LiveQueryBase> self(this);
            QMetaObject::invokeMethod(
                context,
                [self, onRows, onError] {
                    if (!self) {
                        return;
                    }
                    auto* q = static_cast<LiveQuery*>(self.data());
                    if (q->error()) {
                        if (onError) {
                            onError(q->error());
                        }
                    } else {
                        onRows(q->rows_);
                    }
                },
                Qt::QueuedConnection);
        }
        start();
    }

protected:
    Reader reader() const override
    {
        if (patch_) {
            return patchingReader();
        }
        // A row that cannot be read is left out; the others still make the list.
        return [mapper = mapper_, table = tables().values().join(QLatin1Char(','))](
                   Connection& c, const SqlStatement& statement) -> std::shared_ptr<void> {
            auto mapped = std::make_shared<std::vector<Row>>();
            c.selectEach(
                statement, [&](const RawRow& row) { appendReadable(*mapped, mapper, row, table); },
                [&mapped](int lastRows) { mapped->reserve(size_t(lastRows)); });
            return mapped;
        };
    }
    void accept(std::shared_ptr<void> value) override
    {
        if (patch_) {
            take(*static_cast<Read*>(value.get()));
            return;
        }
        rows_ = std::move(*static_cast<std::vector<Row>*>(value.get()));
    }
    void acceptStale(std::shared_ptr<void> value) override
    {
        // The next run reads what changed since this one: what it read is kept.
        if (patch_) {
            take(*static_cast<Read*>(value.get()));
        }
    }
    void runFailed() override { seen_.reset(); }

private:
    // What one run of a query that follows its table row by row read.
    struct Read {
        bool whole = true;
        // Whether the table can be followed row by row at all.
        bool followed = false;
        quint64 sequence = 0;
        // Whole: every row; else the rows among `changed` that match, in no order.
        std::vector<Row> rows;
        std::vector<SqlValue> keys;  // descending.size() a row
        std::vector<qint64> changed;
    };

    Reader patchingReader() const
    {
        return [mapper = mapper_, patch = patch_,
                since = seen_](Connection& c, const SqlStatement& statement) -> std::shared_ptr<void> {
            auto read = std::make_shared<Read>();
            const size_t keyCount = patch->descending.size();
            const auto keep = [&](const RawRow& row) {
                const size_t before = read->rows.size();
                appendReadable(read->rows, mapper, row, patch->table);
                if (read->rows.size() == before) {
                    return;
                }
                const int columns = row.set()->columnCount();
                for (size_t i = 0; i < keyCount; ++i) {
                    read->keys.push_back(*row.at(columns - int(keyCount) + int(i)));
                }
            };
            if (since) {
                // Taken before the changes are looked up: a commit of another connection found
                // after this makes the next run read whole.
                const quint64 now = c.changeSequence();
                if (std::optional<std::vector<qint64>> changed =
                        c.changedRowIds(patch->table, *since, RowPatch::kMostRowsPatched)) {
                    read->whole = false;
                    read->followed = true;
                    read->sequence = now;
                    read->changed = std::move(*changed);
                    if (!read->changed.empty()) {
                        c.selectEach(patch->statementFor(read->changed), keep);
                    }
                    return read;
                }
            }
            read->followed = RowPatch::canFollow(c, patch->table);
            if (read->followed) {
                c.trackChanges(patch->table);
                read->sequence = c.changeSequence();
            }
            c.selectEach(statement, keep, [&read, keyCount](int lastRows) {
                read->rows.reserve(size_t(lastRows));
                read->keys.reserve(size_t(lastRows) * keyCount);
            });
            return read;
        };
    }

    void take(Read& read)
    {
        if (read.followed) {
            seen_ = read.sequence;
        } else {
            seen_.reset();
        }
        if (read.whole) {
            rows_ = std::move(read.rows);
            keys_ = std::move(read.keys);
            return;
        }
        const size_t k = patch_->descending.size();
        // The changed rows that a read no longer gives leave the list.
        std::vector<qint64> fresh;
        fresh.reserve(read.rows.size());
        for (size_t j = 0; j < read.rows.size(); ++j) {
            fresh.push_back(std::get<qint64>(read.keys[j * k + k - 1]));
        }
        std::sort(fresh.begin(), fresh.end());
        for (const qint64 id : read.changed) {
            if (std::binary_search(fresh.begin(), fresh.end(), id)) {
                continue;
            }
            const size_t at = indexOf(id);
            if (at != npos) {
                rows_.erase(rows_.begin() + std::ptrdiff_t(at));
                keys_.erase(keys_.begin() + std::ptrdiff_t(at * k), keys_.begin() + std::ptrdiff_t((at + 1) * k));
            }
        }
        for (size_t j = 0; j < read.rows.size(); ++j) {
            place(std::move(read.rows[j]), &read.keys[j * k]);
        }
    }

    static constexpr size_t npos = size_t(-1);

    size_t indexOf(qint64 rowId) const
    {
        const size_t k = patch_->descending.size();
        for (size_t i = 0; i < rows_.size(); ++i) {
            const auto* id = std::get_if<qint64>(&keys_[i * k + k - 1]);
            if (id && *id == rowId) {
                return i;
            }
        }
        return npos;
    }

    // Puts the row with this key where the order has it, in place of its earlier form if any.
    void place(Row row, SqlValue* key)
    {
        const size_t k = patch_->descending.size();
        const size_t from = indexOf(std::get<qint64>(key[k - 1]));
        // The first row whose key is not before the new one (the earlier form counted).
        size_t low = 0;
        size_t high = rows_.size();
        while (low < high) {
            const size_t mid = (low + high) / 2;
            if (patch_->compareKeys(&keys_[mid * k], key) < 0) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        size_t to = low;
        const auto keyAt = [this, k](size_t i) { return keys_.begin() + std::ptrdiff_t(i * k); };
        if (from == npos) {
            rows_.insert(rows_.begin() + std::ptrdiff_t(to), std::move(row));
            keys_.insert(keyAt(to), std::make_move_iterator(key), std::make_move_iterator(key + k));
            return;
        }
        if (to < from) {
            std::rotate(rows_.begin() + std::ptrdiff_t(to), rows_.begin() + std::ptrdiff_t(from),
                        rows_.begin() + std::ptrdiff_t(from + 1));
            std::rotate(keyAt(to), keyAt(from), keyAt(from + 1));
        } else if (to > from + 1) {
            std::rotate(rows_.begin() + std::ptrdiff_t(from), rows_.begin() + std::ptrdiff_t(from + 1),
                        rows_.begin() + std::ptrdiff_t(to));
            std::rotate(keyAt(from), keyAt(from + 1), keyAt(to));
            to -= 1;
        } else {
            to = from;
        }
        rows_[to] = std::move(row);
        std::move(key, key + k, keyAt(to));
    }

    Mapper mapper_;
    std::vector<Row> rows_;
    std::shared_ptr<const RowPatch> patch_;
    // Following row by row: the keys of rows_, and the change sequence its rows were read at.
    std::vector<SqlValue> keys_;
    std::optional<quint64> seen_;
};

}  // namespace plenora::platform::sql
