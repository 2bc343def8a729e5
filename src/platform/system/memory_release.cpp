#include "platform/system/memory_release.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plenora::platform {

namespace {
// Long after the next page's first frame, short enough that a user going on finds it done.
constexpr int kReleaseDelayMs = 250;
// Larger than the blocks a repaint or a row makes and frees again and again (mapping each anew
// would cost more than it saves), smaller than a picture of a page.
constexpr int kLargeBlockBytes = 1024 * 1024;

struct Drop {
    QPointer<QObject> owner;
    std::function<void()> drop;
};

std::vector<Drop>& drops()
{
    static std::vector<Drop> list;
    return list;
}
}  // namespace

void mapLargeBlocksApart()
{
#if defined(__GLIBC__)
    // A fixed bound also ends the raising (and that of the bound for trimming the heap's top).
    ::mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

void trimFreedMemory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void addMemoryRelease(QObject* owner, std::function<void()> drop)
{
    drops().push_back({QPointer<QObject>(owner), std::move(drop)});
}

void releaseFreedMemoryNow()
{
    std::vector<Drop>& list = drops();
    std::erase_if(list, [](const Drop& d) { return d.owner.isNull(); });
    // A copy: a drop may add another.
    const std::vector<Drop> now = list;
    for (const Drop& d : now) {
        if (d.owner) {
            d.drop();
        }
    }
    trimFreedMemory();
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
