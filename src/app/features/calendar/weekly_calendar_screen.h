#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class WeeklyCalendarScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit WeeklyCalendarScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "WeeklyCalendarScreen", parent)
    {
    }
};

}  // namespace plenora
