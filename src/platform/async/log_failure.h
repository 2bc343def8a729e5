#pragma once

#include <QCoroTask>
#include <QString>

namespace plenora::platform {

// Runs a task whose failure the user is not shown (a click's write, a check in the background):
// the failure goes to the debug log as "<what>: <failure>". Callers start it and do not wait.
QCoro::Task<void> logFailure(QCoro::Task<void> task, QString what);

}  // namespace plenora::platform
