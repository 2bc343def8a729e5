/*
 * Holds the shell's fixed section list and the month-tab action, which writes the month and, when
 * needed, the day into the provider container in one batch, then tells the caller where to
 * navigate.
 */
#include "shell/shell_model.h"

#include "core/providers/date_providers.h"
#include "core/utils/calendar_utils.h"

namespace plenora {

const std::array<NavItem, 6>& navItems()
{
    static const std::array<NavItem, 6> items{{
        {"Inicio", "home", "/"},
        {"Dónde empiezo", "self_improvement", "/comienza"},
        {"Calendario", "calendar_month", "/calendario/anual"},
        {"Presupuesto", "account_balance_wallet", "/presupuesto"},
        {"Hábitos", "wand_stars", "/habitos"},
        {"Corvane", "receipt_long", "/corvane"},
    }};
    return items;
}

QString applyMonthTab(platform::ProviderContainer& container, int month0, int currentBranch)
{
    container.batch([&] {
        const int m = container.notifier(selectedMonthProvider).set(month0);
        const int n = CalendarUtils::daysInMonth(container.read(selectedYearProvider), m);
        // Keeps the selected day inside the new month: day 31 with a 30-day month gives n = 30 and
        // the day becomes 30, while day 15 stays.
        if (container.read(selectedDayProvider) > n) {
            container.notifier(selectedDayProvider).set(n);
        }
    });
    // Branch 2 is the calendar section in navItems order; any other branch gets an empty string
    // and stays where it is.
    return currentBranch == 2 ? QStringLiteral("/calendario/mensual") : QString();
}

}  // namespace plenora
