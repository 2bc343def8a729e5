// The network reply awaiter of QCoro (co_await on a QNetworkReply*), for builds where only
// QCoro's headers are at hand: the Windows build. The wait ends when the reply finishes, with
// or without an error; a finished or deleted reply does not suspend.
#include <QCoroNetworkReply>

namespace QCoro::detail {

QCoroNetworkReply::WaitForFinishedOperation::WaitForFinishedOperation(QPointer<QNetworkReply> reply)
    : mReply(std::move(reply))
{
}

bool QCoroNetworkReply::WaitForFinishedOperation::await_ready() const noexcept
{
    return !mReply || mReply->isFinished();
}

void QCoroNetworkReply::WaitForFinishedOperation::await_suspend(std::coroutine_handle<> awaitingCoroutine)
{
    if (!mReply || mReply->isFinished()) {
        awaitingCoroutine.resume();
        return;
    }
    QNetworkReply* reply = mReply.data();
    // A reply deleted before it finished ends the wait too (await_resume then gives null).
    auto resumed = std::make_shared<bool>(false);
    auto resumeOnce = [awaitingCoroutine, resumed]() mutable {
        if (!*resumed) {
            *resumed = true;
            awaitingCoroutine.resume();
        }
    };
    QObject::connect(reply, &QNetworkReply::finished, reply, resumeOnce, Qt::SingleShotConnection);
    QObject::connect(reply, &QObject::destroyed, resumeOnce);
}

QNetworkReply* QCoroNetworkReply::WaitForFinishedOperation::await_resume() const noexcept
{
    return mReply.data();
}

}  // namespace QCoro::detail
