#pragma once

#include <QCoroTask>
#include <QTimer>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plenora::platform {

// At most one run of an operation at a time: a call while a run is under way waits for that run
// and gets its result (or its failure) instead of starting another. UI thread only.
template <typename T>
class SingleFlight {
public:
    SingleFlight() : state_(std::make_shared<State>()) {}

    bool running() const { return state_->current != nullptr; }

    QCoro::Task<T> run(std::function<QCoro::Task<T>()> op) { return runOn(state_, std::move(op)); }

private:
    struct Run {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct State {
        std::shared_ptr<Run> current;
    };
    struct JoinAwaiter {
        std::shared_ptr<Run> run;
        bool await_ready() const noexcept { return run->done; }
        void await_suspend(std::coroutine_handle<> h) { run->waiters.push_back(h); }
        void await_resume() const noexcept {}
    };

    static QCoro::Task<T> runOn(std::shared_ptr<State> state, std::function<QCoro::Task<T>()> op)
    {
        if (std::shared_ptr<Run> joined = state->current) {
            JoinAwaiter join{joined};  // named: a braced temporary in co_await is destroyed twice by some compilers
            co_await join;
            if (joined->error) {
                std::rethrow_exception(joined->error);
            }
            co_return T(*joined->value);
        }
        auto mine = std::make_shared<Run>();
        state->current = mine;
        try {
            mine->value = co_await op();
        } catch (...) {
            mine->error = std::current_exception();
        }
        mine->done = true;
        state->current = nullptr;
        // Waiters resume from the event loop, after this caller has its result.
        for (std::coroutine_handle<> h : mine->waiters) {
            QTimer::singleShot(0, [h]() { h.resume(); });
        }
        mine->waiters.clear();
        if (mine->error) {
            std::rethrow_exception(mine->error);
        }
        co_return T(*mine->value);
    }

    std::shared_ptr<State> state_;
};

}  // namespace plenora::platform
