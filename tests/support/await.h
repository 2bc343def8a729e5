#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace plenora::test {

struct AwaitTimeout : std::runtime_error {
    AwaitTimeout() : std::runtime_error("await: the task did not finish in time") {}
};

namespace detail {
template <typename T>
struct AwaitState {
    bool done = false;
    QEventLoop* loop = nullptr;  // cleared when the waiter gave up
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
};

template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, AwaitState<T>* state)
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
    state->done = true;
    if (state->loop) {
        state->loop->quit();
    }
}
}  // namespace detail

// Runs the event loop until the task ends and gives its result (rethrowing its failure).
// Throws AwaitTimeout after the bound; the task itself goes on.
template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds bound = std::chrono::seconds(10))
{
    QEventLoop loop;
    auto* state = new detail::AwaitState<T>();  // outlives us if the task times out
    state->loop = &loop;
    auto driver = detail::drive(std::move(task), state);
    if (!state->done) {
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(bound);
        loop.exec();
    }
    if (!state->done) {
        state->loop = nullptr;
        throw AwaitTimeout();
    }
    std::unique_ptr<detail::AwaitState<T>> owned(state);
    if (owned->error) {
        std::rethrow_exception(owned->error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*owned->value);
    }
}

// Runs the event loop until pred() holds or the bound passes; gives whether it held.
template <typename Pred>
bool waitUntil(Pred pred, std::chrono::milliseconds bound = std::chrono::seconds(5))
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

}  // namespace plenora::test
