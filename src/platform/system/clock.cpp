/*
 * Gives the time from one process-wide optional instant guarded by a mutex: while it is set, every
 * reading returns it; otherwise readings come from the system clock. setFixed sets it, advance
 * moves it only while it is set, and reset clears it. The time-zone calls change the TZ
 * environment variable and make the C library re-read it with tzset.
 */
#include "platform/system/clock.h"

#include <QMutex>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#if !defined(_WIN32)
#include <unistd.h>
#endif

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
    // A running clock is left alone; a frozen one moves, for example from 1000 ms with a 500 ms
    // step to 1500.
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

void Clock::nameLocalTimeZone()
{
#if !defined(_WIN32)
    if (!std::getenv("TZ")) {
        ::setenv("TZ", ":/etc/localtime", 1);
    }
    // The variables keep their values; only their order changes.
    for (char** at = environ; at && *at; ++at) {
        if (std::strncmp(*at, "TZ=", 3) == 0) {
            // Swapping with the first entry puts TZ at position zero and moves the variable that
            // was first into TZ's old slot; the loop stops at the first match.
            std::swap(*at, *environ);
            break;
        }
    }
    ::tzset();
#endif
}

}  // namespace plenora::platform
