/*
 * Navigation helpers that ask the router, found from a view or given directly, whether it can pop,
 * and otherwise go to the fallback path.
 */
#include "shared/widgets/pop_or_go.h"

#include "platform/router/navigator.h"
#include "platform/router/router_model.h"

namespace plenora {

void popOrGo(const QWidget* context, const QString& fallbackPath)
{
    platform::Navigator* nav = platform::Navigator::of(context);
    // A view with no navigator above it gets no navigation at all.
    if (!nav) {
        return;
    }
    if (nav->canPop()) {
        nav->pop();
    } else {
        nav->go(fallbackPath);
    }
}

void popOrGo(platform::RouterModel& router, const QString& fallbackPath)
{
    if (router.canPop()) {
        router.pop();
    } else {
        router.go(fallbackPath);
    }
}

void goTo(const QWidget* context, const QString& path)
{
    if (platform::Navigator* nav = platform::Navigator::of(context)) {
        nav->go(path);
    }
}

}  // namespace plenora
