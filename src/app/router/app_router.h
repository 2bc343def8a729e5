#pragma once

#include "platform/router/router_model.h"
#include "platform/router/router_view.h"
#include "platform/state/provider.h"

#include <QObject>

#include <memory>
#include <optional>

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

// The route table: 23 full-window pages, then the six-branch shell.
platform::RouteTable appRouteTable();
// The sign-in rule for a matched path.
std::optional<QString> signInRedirect(bool authenticated, const QString& path);
// Pages that open elsewhere: the reflection's canvas page goes to "/comienza".
std::optional<QString> pageRedirect(const QString& path);
// A view of the router with every page of the table.
platform::RouterView* buildRouterView(platform::ProviderContainer& container, QWidget* parent = nullptr);

}  // namespace plenora
