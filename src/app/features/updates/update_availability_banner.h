#pragma once

#include "platform/state/provider.h"

#include <QWidget>

namespace plenora {

// Offers an available update at the top of the shell; takes no space unless one is there.
class UpdateAvailabilityBanner : public QWidget {
    Q_OBJECT

public:
    explicit UpdateAvailabilityBanner(platform::ProviderContainer& container, QWidget* parent = nullptr);
};

}  // namespace plenora
