#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>

#include <memory>

namespace plenora {

// Where the dashboard's water and skincare panels mirror each day they saved: the widget
// preferences (src/app/features/widgets/wellness_widget_bridge.h).
class WellnessMirror {
public:
    virtual ~WellnessMirror() = default;
    // Mirrors a saved day's water and skincare; a write that cannot be done fails the task.
    virtual QCoro::Task<void> update(int glasses, bool skincareAm, bool skincarePm) = 0;
};

// The mirror of the container. Declared here, so that the panels reach it without a feature
// header; made by the composition root (src/app/wiring.cpp).
extern const platform::Provider<std::shared_ptr<WellnessMirror>> wellnessMirrorProvider;

}  // namespace plenora
