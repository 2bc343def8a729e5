#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QWidget>

namespace plenora {

// Opens the brain-dump sheet for the selected date over the window of `context`; ends when the
// sheet closes.
QCoro::Task<void> showBrainDumpSheet(QWidget* context, platform::ProviderContainer& container);

}  // namespace plenora
