#pragma once

#include "platform/system/bounded_json.h"

#include <QByteArray>
#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <string_view>

namespace plenora::platform {

// Text up to this size is parsed where it is awaited: a few milliseconds at most.
inline constexpr qsizetype kParseInPlaceBytes = 64 * 1024;

// The threads that parse larger documents, apart from the UI thread.
QThreadPool& jsonParsingPool();

// parseJson for a document from outside (a server's answer, a file) read on the UI thread: a
// large one is parsed on a worker thread while the UI thread goes on, and the result comes back
// to the awaiting coroutine. A document that is not JSON or nests too deep gives a discarded
// value, as parseJson does.
template <typename Json = OrderedJson>
QCoro::Task<Json> parseJsonAside(QByteArray text)
{
    if (text.size() <= kParseInPlaceBytes) {
        co_return parseJson<Json>(std::string_view(text.constData(), size_t(text.size())));
    }
    auto promise = std::make_shared<QPromise<Json>>();
    QFuture<Json> future = promise->future();
    promise->start();
    jsonParsingPool().start([promise, text = std::move(text)]() {
        try {
            promise->addResult(parseJson<Json>(std::string_view(text.constData(), size_t(text.size()))));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    co_await future;
    co_return future.takeResult();
}

}  // namespace plenora::platform
