#include "platform/sql/worker.h"

#include "platform/system/failure.h"

#include <QThread>

namespace plenora::platform::sql {

std::exception_ptr closedError()
{
    return std::make_exception_ptr(Failure(QStringLiteral("La base de datos está cerrada")));
}

Worker::Worker(Opener opener) : opener_(std::move(opener)) {}

Worker::~Worker()
{
    home_->detach();
    QThread* thread = nullptr;
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        thread = thread_;
    }
    ready_.notify_all();
    if (thread) {
        thread->wait();
        delete thread;
    }
}

bool Worker::isOpen() const
{
    std::lock_guard lock(mutex_);
    return thread_ && !closing_;
}

void Worker::enqueue(Job job)
{
    {
        std::unique_lock lock(mutex_);
        if (closing_) {
            lock.unlock();
            job(nullptr, closedError());
            return;
        }
        jobs_.push_back(Entry{std::move(job), false});
        if (!thread_) {
            thread_ = QThread::create([this] { run(); });
            thread_->setObjectName(QStringLiteral("plenora-sql"));
            thread_->start();
        }
    }
    ready_.notify_one();
}

QFuture<void> Worker::close()
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    {
        std::lock_guard lock(mutex_);
        if (!closing_ && thread_) {
            // The marker job: the thread ends after it, closing the connection.
            jobs_.push_back(Entry{[promise](Connection*, std::exception_ptr) { promise->finish(); }, true});
            closing_ = true;
            ready_.notify_one();
            return future;
        }
        closing_ = true;
    }
    promise->finish();
    return future;
}

void Worker::dispose(std::vector<std::shared_ptr<const void>> fields)
{
    enqueue([fields = std::move(fields)](Connection*, std::exception_ptr) mutable { fields.clear(); });
}

void Worker::run()
{
    home_->enter();
    for (;;) {
        Entry entry;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return !jobs_.empty() || closing_; });
            if (jobs_.empty()) {
                break;
            }
            entry = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (entry.closes) {
            // Close before completing the marker, so that the file is released when close() ends.
            connection_.reset();
            entry.job(nullptr, nullptr);
            break;
        }
        if (!opened_) {
            opened_ = true;
            try {
                connection_ = opener_();
            } catch (...) {
                openError_ = std::current_exception();
            }
            if (!connection_ && !openError_) {
                openError_ = std::make_exception_ptr(Failure(QStringLiteral("No se pudo abrir la base de datos")));
            }
        }
        entry.job(connection_.get(), openError_);
    }
    connection_.reset();
}

}  // namespace plenora::platform::sql
