#include "platform/system/memory_release.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plenora::platform {

namespace {
// Long after the next page's first frame, short enough that a user going on finds it done.
constexpr int kReleaseDelayMs = 250;
}  // namespace

void releaseFreedMemoryNow()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void releaseFreedMemorySoon()
{
    auto* app = QCoreApplication::instance();
    if (!app) {
        return;
    }
    static QTimer* timer = nullptr;
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        timer->setInterval(kReleaseDelayMs);
        QObject::connect(timer, &QTimer::timeout, timer, [] { releaseFreedMemoryNow(); });
        QObject::connect(app, &QObject::destroyed, [] { timer = nullptr; });
    }
    timer->start();
}

}  // namespace plenora::platform
