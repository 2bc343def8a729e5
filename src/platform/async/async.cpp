// The async layer is header-only; this unit anchors its library.
#include "platform/async/deadline.h"
#include "platform/async/keyed_serial_queue.h"
#include "platform/async/lifetime_guard.h"
#include "platform/async/parsed_json.h"

namespace plenora::platform {

QThreadPool& jsonParsingPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();  // never destroyed: a parse under way at exit is not waited for
        p->setMaxThreadCount(2);
        p->setExpiryTimeout(10'000);
        return p;
    }();
    return *pool;
}

}  // namespace plenora::platform
