#pragma once

#include "platform/sql/connection.h"
#include "platform/sql/row_home.h"

#include <QFuture>
#include <QPromise>

#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

class QObject;
class QThread;

namespace plenora::platform::sql {

namespace detail {

// One job of the worker: run there once, with the connection or the failure that stands for
// it (the opening's, or that of a closed worker), then let go of.
class WorkerJob {
public:
    virtual ~WorkerJob() = default;
    virtual void run(Connection* connection, std::exception_ptr error) noexcept = 0;
    virtual void release() noexcept { delete this; }
};

// What a job awaited through WorkerCall shares with its awaiter: its stage, the coroutine to
// resume and, once done, the failure (the value is held by CallResult). Held by the worker until
// the job has run and by the awaiter until it has taken the result; the last one frees it.
class CallState : public WorkerJob {
public:
    void release() noexcept override
    {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }
    bool done() const noexcept { return stage_.load(std::memory_order_acquire) == kDone; }
    // On the awaiter's thread: false (no suspension) when the job is done already; otherwise the
    // coroutine is resumed there, by one event, once the job is done.
    bool suspend(std::coroutine_handle<> coroutine) noexcept;

protected:
    // On the worker, once the value or the failure is in place; the job is not touched after.
    void complete() noexcept;

    std::exception_ptr error_;

private:
    static constexpr int kPending = 0;
    static constexpr int kWaiting = 1;
    static constexpr int kDone = 2;
    std::atomic<int> stage_{kPending};
    std::atomic<int> refs_{2};
    std::coroutine_handle<> waiter_;
    QObject* resumer_ = nullptr;
    // Its place among the calls its awaiter's thread waits for.
    friend class WaitingCalls;
    CallState* prevWaiting_ = nullptr;
    CallState* nextWaiting_ = nullptr;
};

template <typename R>
class CallResult : public CallState {
public:
    R take()
    {
        if (error_) {
            std::rethrow_exception(error_);
        }
        return std::move(*value_);
    }

protected:
    std::optional<R> value_;
};

template <typename R, typename F>
class Call final : public CallResult<R> {
public:
    explicit Call(F fn) : fn_(std::move(fn)) {}
    void run(Connection* connection, std::exception_ptr error) noexcept override
    {
        try {
            if (error) {
                std::rethrow_exception(error);
            }
            this->value_.emplace(fn_(*connection));
        } catch (...) {
            this->error_ = std::current_exception();
        }
        this->complete();
    }

private:
    F fn_;
};

}  // namespace detail

// The awaitable result of Worker::call: co_await gives the job's value or throws its failure,
// on the awaiting coroutine's thread. Awaited once.
template <typename R>
class WorkerCall {
public:
    explicit WorkerCall(detail::CallResult<R>* state) : state_(state) {}
    WorkerCall(WorkerCall&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    WorkerCall& operator=(WorkerCall&&) = delete;
    ~WorkerCall()
    {
        if (state_) {
            state_->release();
        }
    }

    bool await_ready() const noexcept { return state_->done(); }
    bool await_suspend(std::coroutine_handle<> coroutine) noexcept { return state_->suspend(coroutine); }
    R await_resume() { return state_->take(); }

private:
    detail::CallResult<R>* state_;
};

// The one background thread that owns the one SQLite connection. Jobs run one at a time in
// the order they were submitted. The connection is made by the opener on the thread, when the
// first job arrives; an opening that fails stays failed: every job then fails with its error.
// Results come back as futures, or as calls awaited by a coroutine (the lighter way: one event
// to the awaiting thread, no watcher); a coroutine that awaits one resumes on its own thread.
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
    // The same job, its result awaited by a coroutine (a value, not void).
    template <typename F>
    auto call(F fn) -> WorkerCall<std::invoke_result_t<F&, Connection&>>;

    // Closes the connection after the jobs queued before it; later jobs fail.
    QFuture<void> close();

    bool isOpen() const;

    // Frees the fields of rows made here on this thread whenever it has no job to run, a few at
    // a time (at once, where it is called, once closed).
    void dispose(std::vector<std::shared_ptr<const void>> fields);

private:
    struct Entry {
        detail::WorkerJob* job = nullptr;
        bool closes = false;
    };
    template <typename F>
    class FunctionJob final : public detail::WorkerJob {
    public:
        explicit FunctionJob(F fn) : fn_(std::move(fn)) {}
        void run(Connection* connection, std::exception_ptr error) noexcept override { fn_(connection, error); }

    private:
        F fn_;
    };
    template <typename F>
    static detail::WorkerJob* jobOf(F fn)
    {
        return new FunctionJob<F>(std::move(fn));
    }

    // Takes the job: runs it, at once with the closed failure when the worker is closed.
    void enqueue(detail::WorkerJob* job);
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
    enqueue(jobOf([promise, fn = std::move(fn)](Connection* c, std::exception_ptr error) mutable {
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
    }));
    return future;
}

template <typename F>
auto Worker::call(F fn) -> WorkerCall<std::invoke_result_t<F&, Connection&>>
{
    using R = std::invoke_result_t<F&, Connection&>;
    static_assert(!std::is_void_v<R>, "a call gives a value");
    auto* state = new detail::Call<R, F>(std::move(fn));
    WorkerCall<R> awaited(state);
    enqueue(state);
    return awaited;
}

}  // namespace plenora::platform::sql
