#pragma once

#include "platform/state/provider.h"

#include <QString>

#include <array>

namespace plenora {

// A section button of the shell: its position is its branch index.
struct NavItem {
    const char* label;
    const char* icon;  // Material Symbols name
    const char* path;
};

// The six sections, in branch order.
const std::array<NavItem, 6>& navItems();

// Window widths from here on show the month tabs at the right edge; below, under the page.
inline constexpr int kShellWideBreakpoint = 720;
inline bool shellIsWide(int width) { return width >= kShellWideBreakpoint; }

// A month tab: set the month, lower the day to the month's length, and on the calendar branch
// show the month view. Gives the location to go to, or empty to stay.
QString applyMonthTab(platform::ProviderContainer& container, int month0, int currentBranch);

}  // namespace plenora
