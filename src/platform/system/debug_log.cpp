/*
 * Sends each line to an installable sink, or to standard error when none is set; the sink is a
 * static guarded by its own mutex.
 */
#include "platform/system/debug_log.h"

#include <QMutex>

#include <cstdio>

namespace plenora::platform {

namespace {
QMutex& sinkMutex()
{
    static QMutex m;
    return m;
}
DebugLog::Sink& sink()
{
    static DebugLog::Sink s;
    return s;
}
}  // namespace

void DebugLog::write(const QString& line)
{
    Sink current;
    {
        QMutexLocker lock(&sinkMutex());
        // Copied under the lock and called after its release, so a sink that logs again or calls
        // setSink does not wait on that lock.
        current = sink();
    }
    if (current) {
        current(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

DebugLog::Sink DebugLog::setSink(Sink next)
{
    QMutexLocker lock(&sinkMutex());
    Sink old = std::move(sink());
    sink() = std::move(next);
    return old;
}

}  // namespace plenora::platform
