#pragma once

#include <QString>

class QWidget;

namespace plenora {

namespace platform {
class RouterModel;
}

// The back action of the page frames: pops the current page when the router can pop it,
// otherwise goes to the fallback path (replacing the current location). A view outside any
// router does nothing.
void popOrGo(const QWidget* context, const QString& fallbackPath);
// The same on the router's model (a page that holds the app's router).
void popOrGo(platform::RouterModel& router, const QString& fallbackPath);

// Goes to a path with the router of the view (nothing outside a router).
void goTo(const QWidget* context, const QString& path);

}  // namespace plenora
