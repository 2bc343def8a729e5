#pragma once

#include "data/repositories/async_value.h"
#include "platform/async/lifetime_guard.h"
#include "platform/state/provider.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace plenora {

// A notifier whose state is one asynchronous load: loading, then the loaded value or the failure.
// A load that ends before build() returns (an awaited result already there does not suspend)
// gives the first state directly; one that ends after the notifier is gone changes nothing.
template <typename T>
class AsyncLoadNotifier : public platform::Notifier<AsyncValue<T>> {
protected:
    template <typename Source>
    AsyncValue<T> startLoad(std::shared_ptr<Source> source, QCoro::Task<T> (Source::*load)())
    {
        building_ = true;
        early_.reset();
        loadFrom(std::move(source), load);
        building_ = false;
        return early_ ? *early_ : AsyncValue<T>::loading();
    }

private:
    // The source is held by the coroutine frame, so it outlives the load.
    template <typename Source>
    QCoro::Task<void> loadFrom(std::shared_ptr<Source> source, QCoro::Task<T> (Source::*load)())
    {
        const platform::LifetimeGuard::Token alive = guard_.token();
        AsyncValue<T> next;
        try {
            next = AsyncValue<T>::data(co_await ((*source).*load)());
        } catch (...) {
            next = AsyncValue<T>::failure(std::current_exception());
        }
        if (!alive) {
            co_return;
        }
        if (building_) {
            early_ = std::move(next);
        } else {
            this->setState(std::move(next));
        }
    }

    bool building_ = false;
    std::optional<AsyncValue<T>> early_;
    platform::LifetimeGuard guard_;
};

}  // namespace plenora
