#pragma once

#include "data/repositories/daily_plan_repository.h"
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

// Stores a day's brain dump, trimmed. The rest of the day's wellness is taken as stored in the
// save's own turn, so skincare, glasses and gratitude stay and only the brain dump changes.
QCoro::Task<void> saveBrainDump(std::shared_ptr<DailyPlanRepository> repository, int month, int day, QString text);


}  // namespace plenora
