#include "platform/sql/worker.h"

#include "platform/system/failure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <vector>

namespace plenora::platform::sql {

namespace detail {

// The calls one thread waits for, from the suspension until their event resumes them; touched
// on that thread alone. A call still waiting when the process ends (its event never handled)
// stays listed here, reachable, with the coroutine it would have resumed.
class WaitingCalls {
public:
    void add(CallState* call)
    {
        call->prevWaiting_ = nullptr;
        call->nextWaiting_ = head_;
        if (head_) {
            head_->prevWaiting_ = call;
        }
        head_ = call;
    }
    void remove(CallState* call)
    {
        (call->prevWaiting_ ? call->prevWaiting_->nextWaiting_ : head_) = call->nextWaiting_;
        if (call->nextWaiting_) {
            call->nextWaiting_->prevWaiting_ = call->prevWaiting_;
        }
        call->prevWaiting_ = call->nextWaiting_ = nullptr;
    }

private:
    CallState* head_ = nullptr;
};

}  // namespace detail

namespace {

const QEvent::Type kResume = QEvent::Type(QEvent::registerEventType());

// The event that resumes a coroutine whose call to the worker is done.
class ResumeEvent final : public QEvent {
public:
    ResumeEvent(detail::CallState* call, std::coroutine_handle<> coroutine)
        : QEvent(kResume), call_(call), coroutine_(coroutine)
    {
    }
    detail::CallState* call() const { return call_; }
    void resume() const { coroutine_.resume(); }

private:
    detail::CallState* call_;
    std::coroutine_handle<> coroutine_;
};

// Takes the resume events of one thread; it outlives every database (a coroutine whose database
// went away meanwhile is resumed all the same, and learns it then) and is never deleted: a
// database kept to the end may finish a call while the process exits, after the thread's own
// objects are gone, and its event must still find a live receiver.
class Resumer final : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == kResume) {
            auto* resume = static_cast<ResumeEvent*>(e);
            waiting.remove(resume->call());
            resume->resume();
            return true;
        }
        return QObject::event(e);
    }
    detail::WaitingCalls waiting;
};

Resumer* resumerOfThisThread()
{
    thread_local Resumer* resumer = nullptr;
    if (!resumer) {
        resumer = new Resumer;
        // Held from here too, so that a leak check finds it still reachable after its thread ended.
        static std::mutex guard;
        static auto* all = new std::vector<Resumer*>;
        std::lock_guard lock(guard);
        all->push_back(resumer);
    }
    return resumer;
}

}  // namespace

namespace detail {

bool CallState::suspend(std::coroutine_handle<> coroutine) noexcept
{
    waiter_ = coroutine;
    Resumer* resumer = resumerOfThisThread();
    resumer_ = resumer;
    int expected = kPending;
    if (!stage_.compare_exchange_strong(expected, kWaiting, std::memory_order_acq_rel, std::memory_order_acquire)) {
        return false;  // done already: no suspension
    }
    // Its event can only be handled on this thread, after this returns.
    resumer->waiting.add(this);
    return true;
}

void CallState::complete() noexcept
{
    if (stage_.exchange(kDone, std::memory_order_acq_rel) == kWaiting) {
        QCoreApplication::postEvent(resumer_, new ResumeEvent(this, waiter_));
    }
}

}  // namespace detail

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

void Worker::enqueue(detail::WorkerJob* job)
{
    {
        std::unique_lock lock(mutex_);
        if (closing_) {
            lock.unlock();
            job->run(nullptr, closedError());
            job->release();
            return;
        }
        jobs_.push_back(Entry{job, false});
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
            jobs_.push_back(Entry{jobOf([promise](Connection*, std::exception_ptr) { promise->finish(); }), true});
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
    {
        std::unique_lock lock(mutex_);
        if (fields.empty() || closing_ || !thread_) {
            lock.unlock();
            return;  // freed here
        }
        spareCount_ += fields.size();
        spare_.push_back(std::move(fields));
    }
    ready_.notify_one();
}

void Worker::run()
{
    home_->enter();
    for (;;) {
        Entry entry;
        std::vector<std::shared_ptr<const void>> spare;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return !jobs_.empty() || closing_ || !spare_.empty(); });
            if (!spare_.empty() && (jobs_.empty() || spareCount_ > kSpareMost)) {
                // Nothing else to do, a few of the fields sent back, so that a job that comes
                // meanwhile waits for these only; or, when jobs have left no time for them, more
                // of them before each job.
                std::vector<std::shared_ptr<const void>>& last = spare_.back();
                const size_t take = std::min(last.size(), jobs_.empty() ? kSpareAtOnce : kSpareAhead);
                spare.assign(std::make_move_iterator(last.end() - std::ptrdiff_t(take)),
                             std::make_move_iterator(last.end()));
                last.resize(last.size() - take);
                spareCount_ -= take;
                if (last.empty()) {
                    spare_.pop_back();
                }
            } else if (jobs_.empty()) {
                break;
            } else {
                entry = jobs_.front();
                jobs_.pop_front();
            }
        }
        if (!entry.job) {
            spare.clear();  // fields sent back, freed outside the lock
            continue;
        }
        if (entry.closes) {
            // Close before completing the marker, so that the file is released when close() ends.
            connection_.reset();
            entry.job->run(nullptr, nullptr);
            entry.job->release();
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
        entry.job->run(connection_.get(), openError_);
        entry.job->release();
    }
    connection_.reset();
    home_->dropBlocks();
}

}  // namespace plenora::platform::sql
