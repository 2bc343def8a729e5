#pragma once

#include "data/repositories/daily_plan_repository.h"
#include "data/repositories/write_lanes.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace plenora {

// The day the brain-dump views edit: the selected date's month (0..11) and day of the month.
DayKey brainDumpDayOf(platform::ProviderContainer& container);

// The stored brain dump of a day: empty for a day without a plan or without a brain dump; none
// when it could not be read (the failure goes to the debug log and the view stays loading).
QCoro::Task<std::optional<QString>> loadBrainDump(std::shared_ptr<DailyPlanRepository> repository, int month,
                                                  int day);

// Stores a day's brain dump, trimmed. The day's plan is read afresh just before, so skincare,
// glasses and gratitude are written back as they are stored and only the brain dump changes;
// read and write run in the day's edit lane, so a save of the daily page cannot fall between.
QCoro::Task<void> saveBrainDump(std::shared_ptr<DailyPlanRepository> repository, std::shared_ptr<WriteLanes> lanes,
                                int month, int day, QString text);


}  // namespace plenora
