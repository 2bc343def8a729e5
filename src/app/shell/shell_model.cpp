#include "shell/shell_model.h"

#include "core/providers/date_providers.h"
#include "core/theme/app_colors.h"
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
        if (container.read(selectedDayProvider) > n) {
            container.notifier(selectedDayProvider).set(n);
        }
    });
    return currentBranch == 2 ? QStringLiteral("/calendario/mensual") : QString();
}

SyncBadgeLook syncBadgeLook(const SyncEngineState& s)
{
    SyncBadgeLook look{"cloud_done", AppColors::mint, QString(), QString()};
    switch (s.uiState) {
    case SyncUiState::syncing:
        look = {"sync", AppColors::lavender, QStringLiteral("Sync"), {}};
        break;
    case SyncUiState::offline:
        look = {"cloud_off", AppColors::peach, QStringLiteral("Offline"), {}};
        break;
    case SyncUiState::error:
        look = {"error", AppColors::blush, QStringLiteral("Error"), {}};
        break;
    case SyncUiState::idle:
        if (s.pendingCount > 0) {
            look = {"cloud_upload", AppColors::butter, QString::number(s.pendingCount), {}};
        }
        break;
    }
    if (s.message) {
        look.tooltip = *s.message;
    } else if (!look.text.isEmpty()) {
        look.tooltip = look.text;
    } else {
        look.tooltip = QStringLiteral("Sincronizado");
    }
    return look;
}

}  // namespace plenora
