// The timer awaiter of QCoro (what QCoro::sleepFor and co_await on a QTimer use), for builds
// where only QCoro's headers are at hand: the Windows build. Behaviour as the library's: the
// wait ends at the timer's next timeout; a stopped or deleted timer does not suspend.
#include <QCoroTimer>

namespace QCoro::detail {

QCoroTimer::WaitForTimeoutOperation::WaitForTimeoutOperation(QTimer* timer) : mTimer(timer) {}

QCoroTimer::WaitForTimeoutOperation::WaitForTimeoutOperation(QTimer& timer) : mTimer(&timer) {}

bool QCoroTimer::WaitForTimeoutOperation::await_ready() const noexcept
{
    return !mTimer || !mTimer->isActive();
}

void QCoroTimer::WaitForTimeoutOperation::await_suspend(std::coroutine_handle<> awaitingCoroutine)
{
    if (!mTimer || !mTimer->isActive()) {
        awaitingCoroutine.resume();
        return;
    }
    // One timeout resumes the waiter once; the timer's context ends the connection with it.
    mConn = QObject::connect(
        mTimer, &QTimer::timeout, mTimer, [awaitingCoroutine]() mutable { awaitingCoroutine.resume(); },
        Qt::SingleShotConnection);
}

void QCoroTimer::WaitForTimeoutOperation::await_resume() const {}

QCoroTimer::QCoroTimer(QTimer* timer) : mTimer(timer) {}

Task<void> QCoroTimer::waitForTimeout() const
{
    if (mTimer && mTimer->isActive()) {
        co_await WaitForTimeoutOperation(mTimer.data());
    }
}

}  // namespace QCoro::detail
