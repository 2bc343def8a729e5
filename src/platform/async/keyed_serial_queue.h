#pragma once

#include <QCoroTask>
#include <QTimer>

#include <coroutine>
#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace plenora::platform {

// Runs asynchronous operations one after another per key, in call order. Every operation runs
// (none is lost or merged), a failure reaches its own caller and the next operation still runs.
// Operations with different keys run independently. UI thread only.
template <typename Key>
class KeyedSerialQueue {
public:
    KeyedSerialQueue() : state_(std::make_shared<State>()) {}

    // Runs op() once every earlier operation of key has ended; gives op's result.
    template <typename T>
    QCoro::Task<T> run(Key key, std::function<QCoro::Task<T>()> op)
    {
        return runOn<T>(state_, std::move(key), std::move(op));
    }

    // Whether an operation of key is running or waiting.
    bool busy(const Key& key) const
    {
        auto it = state_->lanes.find(key);
        return it != state_->lanes.end() && it->second.running;
    }

private:
    struct Lane {
        bool running = false;
        std::deque<std::coroutine_handle<>> waiting;
    };
    struct State {
        std::map<Key, Lane> lanes;
    };

    struct TurnAwaiter {
        std::shared_ptr<State> state;
        Key key;
        bool await_ready() const noexcept
        {
            Lane& lane = state->lanes[key];
            if (!lane.running) {
                lane.running = true;
                return true;
            }
            return false;
        }
        void await_suspend(std::coroutine_handle<> h) { state->lanes[key].waiting.push_back(h); }
        void await_resume() const noexcept {}
    };

    // Hands the lane to the next waiter (resumed from the event loop, so stacks stay flat), or
    // frees it.
    static void release(const std::shared_ptr<State>& state, const Key& key)
    {
        auto it = state->lanes.find(key);
        if (it == state->lanes.end()) {
            return;
        }
        Lane& lane = it->second;
        if (lane.waiting.empty()) {
            state->lanes.erase(it);
            return;
        }
        std::coroutine_handle<> next = lane.waiting.front();
        lane.waiting.pop_front();
        QTimer::singleShot(0, [next]() { next.resume(); });
    }

    template <typename T>
    static QCoro::Task<T> runOn(std::shared_ptr<State> state, Key key, std::function<QCoro::Task<T>()> op)
    {
        // A named awaiter: GCC 12 destroys a braced temporary awaiter twice.
        TurnAwaiter turn{state, key};
        co_await turn;
        struct Release {
            std::shared_ptr<State> state;
            Key key;
            ~Release() { KeyedSerialQueue::release(state, key); }
        } releaseOnExit{state, key};
        co_return co_await op();
    }

    std::shared_ptr<State> state_;
};

}  // namespace plenora::platform
