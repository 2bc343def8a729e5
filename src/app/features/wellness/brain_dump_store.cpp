/*
 * Turns the selected date into the brain-dump day key and wraps the daily-plan repository's read
 * and write of one day's brain dump.
 */
#include "features/wellness/brain_dump_store.h"

#include "core/providers/date_providers.h"
#include "platform/system/debug_log.h"
#include "platform/system/failure.h"

namespace plenora {

DayKey brainDumpDayOf(platform::ProviderContainer& container)
{
    const QDate date = container.read(selectedDateProvider).date();
    // QDate months run 1..12, so March (3) becomes 2.
    return DayKey{date.day(), date.month() - 1};
}

QCoro::Task<std::optional<QString>> loadBrainDump(std::shared_ptr<DailyPlanRepository> repository, int month,
                                                  int day)
{
    try {
        const std::optional<DailyPlan> plan = co_await repository->getPlan(month, day);
        co_return DailyWellness::fromPlan(plan).brainDump();
    } catch (const std::exception& e) {
        platform::debugLog(QStringLiteral("brain dump: load failed: %1").arg(failureText(e)));
    }
    co_return std::nullopt;
}

QCoro::Task<void> saveBrainDump(std::shared_ptr<DailyPlanRepository> repository, int month, int day, QString text)
{
    DailyPlanRepository::PlanChanges changes;
    // The text is trimmed once at capture. The callback then replaces only the brain dump in
    // whatever wellness is stored when the save runs.
    changes.wellnessFrom = [text = text.trimmed()](const DailyWellness& stored) {
        return stored.copyWith({.brainDump = text});
    };
    return repository->savePlan(day, month, std::move(changes));
}

}  // namespace plenora
