#pragma once

#include <QDateTime>

namespace plenora {

// The first instant of the current week as local time: today at 00:00 less (weekday − 1) whole
// 24-hour steps (Monday is weekday 1). The steps are exact durations, not calendar days, so in
// a week that changes to or from summer time the result sits an hour off midnight.
QDateTime weekStart();

}  // namespace plenora
