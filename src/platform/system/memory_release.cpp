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
#if defined(__GLIBC__)
// Larger than the blocks that are made and freed again with every keystroke or repaint: a long
// month's rows and their copies (a few MiB each), a picture of the window. A block mapped on its
// own is faulted in page by page each time it is made, which for those costs more than a frame;
// from the heap it is made from pages already resident. The bound the C library itself raises
// to at most.
constexpr int kLargeBlockBytes = 32 * 1024 * 1024;
// The free top of the heap kept between one keystroke and the next instead of given back and
// faulted in again; the release after a page is reached gives it back.
constexpr int kKeptHeapTopBytes = 2 * kLargeBlockBytes;
#endif
// Long after the next page's first frame, short enough that a user going on finds it done.
constexpr int kReleaseDelayMs = 250;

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
    ::mallopt(M_TRIM_THRESHOLD, kKeptHeapTopBytes);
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
