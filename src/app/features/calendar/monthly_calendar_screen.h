#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class MonthlyCalendarScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit MonthlyCalendarScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "MonthlyCalendarScreen", parent)
    {
    }
};

}  // namespace plenora
