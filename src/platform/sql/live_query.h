#pragma once

#include "platform/sql/connection.h"
#include "platform/sql/result_set.h"
#include "platform/sql/row_reading.h"
#include "platform/sql/sql_statement.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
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
    virtual Reader reader() const = 0;
    // Takes the value a reader made, on the owner's thread.
    virtual void accept(std::shared_ptr<void> value) = 0;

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

template <typename Row>
class LiveQuery : public LiveQueryBase {
public:
    // Reads one raw row; runs on the database's worker.
    using Mapper = std::function<Row(const RawRow&)>;

    LiveQuery(Database* database, SqlStatement statement, QSet<QString> tables, Mapper mapper)
        : LiveQueryBase(database, std::move(statement), std::move(tables)), mapper_(std::move(mapper))
    {
    }

    // The rows of the last emission (empty before the first).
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
        rows_ = std::move(*static_cast<std::vector<Row>*>(value.get()));
    }

private:
    Mapper mapper_;
    std::vector<Row> rows_;
};

}  // namespace plenora::platform::sql
