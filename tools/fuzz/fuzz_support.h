#pragma once
// What the libFuzzer harnesses share: a Qt application on the offscreen platform, a network
// stack whose every HTTP exchange is answered at once with the answer the harness sets (the
// bytes under test), and a way to run a task to its end on the event loop.

#include "platform/net/http_response.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace plenora::fuzz {

// Once per process, from LLVMFuzzerInitialize.
void start(int* argc, char*** argv);

// The answer every HTTP request gets from now on (the request's address is kept in it).
void answerWith(int status, QByteArray body);
// How many HTTP requests have been answered so far.
int requestsAnswered();

// The status picked by the input's first byte (consumed): 200 most of the time, sometimes an
// error status, so that the error answers are read too.
int statusFrom(const uint8_t*& data, size_t& size);

QByteArray bytes(const uint8_t* data, size_t size);
QString text(const uint8_t* data, size_t size);

namespace detail {
void runUntil(const bool& done);
}

// Runs the task to its end (its failure, a refusal of the answer, is the expected outcome of
// most inputs and is dropped).
template <typename T>
void run(QCoro::Task<T> task)
{
    bool done = false;
    auto driver = [](QCoro::Task<T> t, bool* flag) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
        *flag = true;
    }(std::move(task), &done);
    detail::runUntil(done);
}

}  // namespace plenora::fuzz
