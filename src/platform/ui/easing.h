#pragma once

#include <QEasingCurve>

#include <chrono>

namespace plenora::platform::ui {

// The standard durations and curves of the views.
inline constexpr std::chrono::milliseconds kShortAnimation{300};

// Ease-out: the cubic Bézier (0, 0) (0.58, 1): fast start, gentle stop.
QEasingCurve easeOut();
// Ease-in-out: the cubic Bézier (0.42, 0) (0.58, 1).
QEasingCurve easeInOut();

}  // namespace plenora::platform::ui
