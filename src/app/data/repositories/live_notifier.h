#pragma once

#include "data/repositories/async_value.h"
#include "platform/sql/live_query.h"
#include "platform/state/provider.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace plenora {

// A notifier whose state follows a live query: loading until the first rows, then every new
// value (mapped from the rows) or error. A subclass's build() calls follow() and returns
// loading(). The query and its connections end with the notifier.
template <typename T>
class LiveNotifier : public platform::Notifier<AsyncValue<T>> {
protected:
    // `shown`, when given, says whether the rows would map to the value shown already: they are
    // then not mapped at all (for a long list, no copy of it to compare and let go of).
    template <typename Row>
    void follow(std::shared_ptr<platform::sql::LiveQuery<Row>> query, std::function<T(const std::vector<Row>&)> map,
                std::function<bool(const std::vector<Row>&)> shown = {})
    {
        context_ = std::make_unique<QObject>();
        query_ = query;
        query->listen(
            context_.get(),
            [this, map, shown](const std::vector<Row>& rows) {
                if (shown && this->state().hasValue() && shown(rows)) {
                    return;
                }
                this->setState(AsyncValue<T>::data(map(rows)));
            },
            [this](std::exception_ptr error) { this->setState(AsyncValue<T>::failure(error)); });
    }

    static AsyncValue<T> loading() { return AsyncValue<T>::loading(); }

private:
    std::shared_ptr<platform::sql::LiveQueryBase> query_;
    std::unique_ptr<QObject> context_;  // declared last: its connections go first
};

}  // namespace plenora
