#pragma once
// The app's router as the pages reach it. Declared here, below every page, so that a page can
// navigate without including the route table; made by the composition root
// (src/app/router/app_router.cpp), which knows every page.

#include "platform/router/router_model.h"
#include "platform/state/provider.h"

#include <QObject>

#include <memory>

namespace plenora {

// Notifies on every change of the auth state, so the router re-applies its redirect.
class RouterRefreshNotifier : public QObject {
    Q_OBJECT

signals:
    void refreshRequested();
};

extern const platform::Provider<std::shared_ptr<RouterRefreshNotifier>> routerRefreshProvider;
// The one router of the container, started at "/login".
extern const platform::Provider<std::shared_ptr<platform::RouterModel>> routerProvider;

}  // namespace plenora
