#include "platform/sql/live_query.h"

#include "platform/sql/database.h"
#include "platform/system/failure.h"

#include <QFutureWatcher>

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
    if (dirty_) {
        // A write landed while this ran: these rows may be stale.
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

}  // namespace plenora::platform::sql
