#pragma once

#include <QCoroTask>
#include <QCoroTimer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace plenora::platform {

// Waits for a task at most `bound`. Gives its result when it ended in time (its failure is
// rethrown), or none after the bound. The work itself is not cancelled: it runs on and its late
// result or failure is dropped.
template <typename T>
QCoro::Task<std::optional<T>> withDeadline(QCoro::Task<T> task, std::chrono::milliseconds bound);

// The same for a task without a result: true when it ended in time.
QCoro::Task<bool> withDeadline(QCoro::Task<void> task, std::chrono::milliseconds bound);

// Suspends for the given time on the event loop.
inline QCoro::Task<void> delay(std::chrono::milliseconds ms) { co_await QCoro::sleepFor(ms); }

namespace detail {

template <typename T>
struct DeadlineState {
    std::coroutine_handle<> waiter;
    bool finished = false;
    bool gaveUp = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;

    void wake()
    {
        if (waiter) {
            auto h = waiter;
            waiter = nullptr;
            h.resume();
        }
    }
};

template <typename T>
QCoro::Task<void> driveWithDeadline(QCoro::Task<T> task, std::shared_ptr<DeadlineState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            state->value = true;
        } else {
            state->value = co_await std::move(task);
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->finished = true;
    if (!state->gaveUp) {
        state->wake();
    }
}

template <typename T>
struct DeadlineAwaiter {
    std::shared_ptr<DeadlineState<T>> state;
    std::chrono::milliseconds bound;
    bool await_ready() const noexcept { return state->finished; }
    void await_suspend(std::coroutine_handle<> h)
    {
        state->waiter = h;
        std::weak_ptr<DeadlineState<T>> weak = state;
        QTimer::singleShot(bound, [weak]() {
            if (auto s = weak.lock(); s && !s->finished && s->waiter) {
                s->gaveUp = true;
                s->wake();
            }
        });
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

template <typename T>
QCoro::Task<std::optional<T>> withDeadline(QCoro::Task<T> task, std::chrono::milliseconds bound)
{
    auto state = std::make_shared<detail::DeadlineState<T>>();
    detail::driveWithDeadline<T>(std::move(task), state);
    detail::DeadlineAwaiter<T> waitForIt{state, bound};  // named: see KeyedSerialQueue::runOn
    co_await waitForIt;
    if (!state->finished) {
        co_return std::nullopt;
    }
    if (state->error) {
        std::rethrow_exception(state->error);
    }
    co_return std::move(*state->value);
}

inline QCoro::Task<bool> withDeadline(QCoro::Task<void> task, std::chrono::milliseconds bound)
{
    auto state = std::make_shared<detail::DeadlineState<void>>();
    detail::driveWithDeadline<void>(std::move(task), state);
    detail::DeadlineAwaiter<void> waitForIt{state, bound};
    co_await waitForIt;
    if (!state->finished) {
        co_return false;
    }
    if (state->error) {
        std::rethrow_exception(state->error);
    }
    co_return true;
}

}  // namespace plenora::platform
