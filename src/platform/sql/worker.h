#pragma once

#include "platform/sql/connection.h"
#include "platform/sql/row_home.h"

#include <QFuture>
#include <QPromise>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

class QThread;

namespace plenora::platform::sql {

// The one background thread that owns the one SQLite connection. Jobs run one at a time in
// the order they were submitted. The connection is made by the opener on the thread, when the
// first job arrives; an opening that fails stays failed: every job then fails with its error.
// Results come back as futures; a coroutine that awaits one resumes on its own thread.
class Worker {
public:
    using Opener = std::function<std::unique_ptr<Connection>()>;

    explicit Worker(Opener opener);
    // Lets the queued jobs run, closes the connection and joins the thread.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs fn(Connection&) on the worker; its result or exception completes the future.
    template <typename F>
    auto submit(F fn) -> QFuture<std::invoke_result_t<F&, Connection&>>;

    // Closes the connection after the jobs queued before it; later jobs fail.
    QFuture<void> close();

    bool isOpen() const;

    // Frees the fields of rows made here on this thread whenever it has no job to run, a few at
    // a time (at once, where it is called, once closed).
    void dispose(std::vector<std::shared_ptr<const void>> fields);

private:
    using Job = std::function<void(Connection*, std::exception_ptr)>;
    struct Entry {
        Job job;
        bool closes = false;
    };

    void enqueue(Job job);
    void run();

    Opener opener_;
    QThread* thread_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Entry> jobs_;
    // Fields sent back to be freed; how many are freed between two looks at the jobs; how many
    // may wait (a few long months) before some are freed ahead of each job, and how many then.
    std::vector<std::vector<std::shared_ptr<const void>>> spare_;
    size_t spareCount_ = 0;
    static constexpr size_t kSpareAtOnce = 64;
    static constexpr size_t kSpareMost = 32768;
    static constexpr size_t kSpareAhead = 2048;
    bool closing_ = false;
    bool opened_ = false;  // only touched on the worker thread
    std::unique_ptr<Connection> connection_;
    std::exception_ptr openError_;
    RowHome* home_ = RowHome::make(this);
};

// The failure of a job submitted after close().
std::exception_ptr closedError();

template <typename F>
auto Worker::submit(F fn) -> QFuture<std::invoke_result_t<F&, Connection&>>
{
    using R = std::invoke_result_t<F&, Connection&>;
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    enqueue([promise, fn = std::move(fn)](Connection* c, std::exception_ptr error) mutable {
        try {
            if (error) {
                std::rethrow_exception(error);
            }
            if constexpr (std::is_void_v<R>) {
                fn(*c);
            } else {
                promise->addResult(fn(*c));
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

}  // namespace plenora::platform::sql
