#include "platform/system/clock.h"

#include <QMutex>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace plenora::platform {

namespace {
QMutex& mutex()
{
    static QMutex m;
    return m;
}
std::optional<qint64>& fixedMsecs()
{
    static std::optional<qint64> v;
    return v;
}
}  // namespace

qint64 Clock::nowMsecs()
{
    QMutexLocker lock(&mutex());
    if (fixedMsecs()) {
        return *fixedMsecs();
    }
    return QDateTime::currentMSecsSinceEpoch();
}

QDateTime Clock::now() { return QDateTime::fromMSecsSinceEpoch(nowMsecs()).toLocalTime(); }

void Clock::setFixed(const QDateTime& instant)
{
    QMutexLocker lock(&mutex());
    fixedMsecs() = instant.toMSecsSinceEpoch();
}

void Clock::advance(std::chrono::milliseconds by)
{
    QMutexLocker lock(&mutex());
    if (fixedMsecs()) {
        *fixedMsecs() += by.count();
    }
}

void Clock::reset()
{
    QMutexLocker lock(&mutex());
    fixedMsecs().reset();
}

void Clock::setTimeZone(const QByteArray& ianaId)
{
#if defined(_WIN32)
    ::_putenv_s("TZ", ianaId.constData());
    ::_tzset();
#else
    ::setenv("TZ", ianaId.constData(), 1);
    ::tzset();
#endif
}

}  // namespace plenora::platform
