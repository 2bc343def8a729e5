#pragma once
// What the benches share: running a task to its end on the event loop, spinning until a page
// shows a state, and the setting for benches of single operations.

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace plenora::bench {

namespace detail {

template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> t, std::optional<T>* out, std::exception_ptr* err, bool* flag)
{
    try {
        *out = co_await std::move(t);
    } catch (...) {
        *err = std::current_exception();
    }
    *flag = true;
}

inline QCoro::Task<void> driveVoid(QCoro::Task<void> t, std::exception_ptr* err, bool* flag)
{
    try {
        co_await std::move(t);
    } catch (...) {
        *err = std::current_exception();
    }
    *flag = true;
}

}  // namespace detail

// Runs the event loop until the task ends; gives its result or throws its failure.
template <typename T>
T run(QCoro::Task<T> task)
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto driver = detail::drive(std::move(task), &result, &error, &done);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*result);
}

inline void run(QCoro::Task<void> task)
{
    std::exception_ptr error;
    bool done = false;
    auto driver = detail::driveVoid(std::move(task), &error, &done);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

// Runs the event loop until the predicate holds.
template <typename Pred>
void spinUntil(Pred pred)
{
    while (!pred()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

inline double p95(const std::vector<double>& v)
{
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[std::min(s.size() - 1, size_t(double(s.size()) * 0.95))];
}

// The q-quantile of a list of times (0.5 the median, 1 the largest), the nearest rank.
inline double percentile(std::vector<double> v, double q)
{
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * q))];
}

// Arguments <scale>/<queue> of the benches of a tap over the five-year data set: one and ten
// times the data, each with the data set's own queue (0) and with a million queued changes.
inline void scalesAndQueues(benchmark::internal::Benchmark* b)
{
    b->Args({1, 0})->Args({10, 0})->Args({1, 1000000})->Args({10, 1000000});
}

// One operation per repetition, so the median and p95 are those of single operations.
inline void singleOperations(benchmark::internal::Benchmark* b)
{
    b->Iterations(1)
        ->Repetitions(300)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("p95", p95)
        ->ReportAggregatesOnly(true);
}

}  // namespace plenora::bench
