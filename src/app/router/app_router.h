#pragma once

#include "core/providers/router_provider.h"
#include "platform/router/router_model.h"
#include "platform/router/router_view.h"
#include "platform/state/provider.h"

#include <memory>
#include <optional>

namespace plenora {

// The route table: 23 full-window pages, then the six-branch shell.
platform::RouteTable appRouteTable();
// The sign-in rule for a matched path.
std::optional<QString> signInRedirect(bool authenticated, const QString& path);
// Pages that open elsewhere: the reflection's canvas page goes to "/comienza".
std::optional<QString> pageRedirect(const QString& path);
// A view of the router with every page of the table.
platform::RouterView* buildRouterView(platform::ProviderContainer& container, QWidget* parent = nullptr);

}  // namespace plenora
