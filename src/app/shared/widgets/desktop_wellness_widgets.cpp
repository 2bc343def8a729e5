/*
 * Builds a title and two panels, kept hidden, then follows the selected month and day. Each change
 * of day swaps the stream listener for that day's wellness, and the panels show only while the
 * stream holds a value. A tap calls a static save with the day being followed and the last state
 * shown. saveOver writes the change over the stored record through the repository, then mirrors
 * the written record into the widget bridge. The panels change only when the stream delivers the
 * new value.
 */
#include "shared/widgets/desktop_wellness_widgets.h"

#include "core/providers/date_providers.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "data/repositories/daily_plan_repository.h"
#include "platform/async/log_failure.h"
#include "platform/system/failure.h"
#include "shared/widgets/hydration_widget.h"
#include "shared/widgets/skincare_widget.h"
#include "shared/widgets/wellness_mirror.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace plenora {

namespace {

// A failed tap shows no message: the panels keep the stored state.
QCoro::Task<void> saveQuietly(QCoro::Task<void> save)
{
    // A failure is logged under this message and goes no further.
    return platform::logFailure(std::move(save), QStringLiteral("wellness panels: save failed"));
}

}  // namespace

DesktopWellnessWidgets::DesktopWellnessWidgets(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    content_ = new QWidget(this);
    auto* col = new QVBoxLayout(content_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(new ThemedLabel(QStringLiteral("Widgets de autocuidado"), &AppTypography::labelLarge, content_));
    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    // The handlers read the day and the value of the last shown state at the time of the tap.
    hydration_ = new HydrationWidget(0, [this](int glasses) {
        // The lambda reads month_, day_ and shown_ when the tap happens, not when it was built;
        // glasses is the new count.
        saveQuietly(saveHydration(container_, month_, day_, shown_, glasses));
    }, content_);
    skincare_ = new SkincareWidget(
        false, false, [this](bool am) { saveQuietly(saveSkincare(container_, month_, day_, shown_, am, std::nullopt)); },
        [this](bool pm) { saveQuietly(saveSkincare(container_, month_, day_, shown_, std::nullopt, pm)); }, content_);
    row->addWidget(hydration_, 1);
    row->addWidget(skincare_, 1);
    col->addLayout(row);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content_);
    outer->addStretch(1);
    content_->hide();

    // Either provider firing calls follow, which tells a real change of day from a repeat.
    container_.listen(selectedMonthProvider, this, [this](const int&) { follow(); });
    container_.listen(selectedDayProvider, this, [this](const int&) { follow(); });
    follow();
}

bool DesktopWellnessWidgets::hasPanels() const
{
    return !content_->isHidden();
}

void DesktopWellnessWidgets::follow()
{
    const int month = container_.read(selectedMonthProvider);
    const int day = container_.read(selectedDayProvider);
    // Example: the month provider fires with the same month and day already followed, so the
    // current listener stays.
    if (streamListener_ && month == month_ && day == day_) {
        return;
    }
    if (streamListener_) {
        // The old day's listener goes before the new one starts, so a late value from the old day
        // cannot fill the panels.
        container_.unlisten(*streamListener_);
    }
    month_ = month;
    day_ = day;
    // Hidden while the new day loads.
    content_->hide();
    streamListener_ = container_.listen(
        dailyWellnessStreamProvider(DayKey{day, month}), this,
        [this](const AsyncValue<DailyWellness>& value) {
            if (value.hasValue()) {
                showWellness(value.value());
            } else {
                // A loading or failed value hides the panels rather than showing stale data.
                content_->hide();
            }
        },
        true);
}

void DesktopWellnessWidgets::showWellness(const DailyWellness& wellness)
{
    // Kept as the base for later taps.
    shown_ = wellness;
    hydration_->setGlasses(wellness.hydrationGlasses());
    skincare_->setValues(wellness.skincareAm(), wellness.skincarePm());
    content_->show();
}

QCoro::Task<void> DesktopWellnessWidgets::saveHydration(platform::ProviderContainer& container, int month, int day,
                                                        DailyWellness shown, int glasses)
{
    QCoro::Task<void> save = saveOver(container, month, day, std::move(shown), {.hydrationGlasses = glasses});
    co_await std::move(save);
}

QCoro::Task<void> DesktopWellnessWidgets::saveSkincare(platform::ProviderContainer& container, int month, int day,
                                                       DailyWellness shown, std::optional<bool> skincareAm,
                                                       std::optional<bool> skincarePm)
{
    QCoro::Task<void> save =
        saveOver(container, month, day, std::move(shown), {.skincareAm = skincareAm, .skincarePm = skincarePm});
    co_await std::move(save);
}

QCoro::Task<void> DesktopWellnessWidgets::saveOver(platform::ProviderContainer& container, int month, int day,
                                                   DailyWellness shown, DailyWellness::Changes change)
{
    std::shared_ptr<DailyPlanRepository> repository = container.read(dailyPlanRepositoryProvider);
    std::shared_ptr<WellnessMirror> bridge = container.read(wellnessMirrorProvider);
    // The tap's one change goes over the day as stored at the write, so gratitude lines typed on
    // the daily page or a routine ticked on the week view since the panels last showed stay.
    auto saved = std::make_shared<DailyWellness>(shown.copyWith(change));
    DailyPlanRepository::PlanChanges changes;
    changes.wellnessFrom = [change, saved](const DailyWellness& stored) {
        *saved = stored.copyWith(change);
        return *saved;
    };
    co_await repository->savePlan(day, month, std::move(changes));
    // Runs only after savePlan finishes; a throw from savePlan skips the bridge.
    co_await bridge->update(saved->hydrationGlasses(), saved->skincareAm(), saved->skincarePm());
}

}  // namespace plenora
