#include "features/updates/update_availability_banner.h"

namespace plenora {

UpdateAvailabilityBanner::UpdateAvailabilityBanner(platform::ProviderContainer&, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UpdateAvailabilityBanner"));
    setFixedHeight(0);
    hide();
}

}  // namespace plenora
