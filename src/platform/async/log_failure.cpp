/*
 * Awaits a task and turns any failure it raises into one debug-log line labelled with `what`, so
 * nothing is rethrown to whoever started it.
 */
#include "platform/async/log_failure.h"

#include "platform/system/debug_log.h"
#include "platform/system/failure.h"

namespace plenora::platform {

QCoro::Task<void> logFailure(QCoro::Task<void> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("%1: %2").arg(what, failureText(e)));
    } catch (...) {
        debugLog(QStringLiteral("%1: unknown failure").arg(what));
    }
}

}  // namespace plenora::platform
