#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class DailyCalendarScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit DailyCalendarScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "DailyCalendarScreen", parent)
    {
    }
};

}  // namespace plenora
