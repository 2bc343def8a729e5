/*
 * Keeps one process launcher for the whole program behind a mutex: the system one, made on first
 * use, unless another was installed. That launcher starts programs detached through QProcess.
 */
#include "platform/system/process_launcher.h"

#include <QMutex>
#include <QProcess>

namespace plenora::platform {

namespace {
QMutex& mutex()
{
    static QMutex m;
    return m;
}
std::shared_ptr<ProcessLauncher>& current()
{
    static std::shared_ptr<ProcessLauncher> l;
    return l;
}
}  // namespace

ProcessLauncher& ProcessLauncher::instance()
{
    QMutexLocker lock(&mutex());
    // After an install of null, the next call makes a fresh system launcher here.
    if (!current()) {
        current() = std::make_shared<SystemProcessLauncher>();
    }
    return *current();
}

std::shared_ptr<ProcessLauncher> ProcessLauncher::install(std::shared_ptr<ProcessLauncher> launcher)
{
    QMutexLocker lock(&mutex());
    auto old = std::move(current());
    current() = std::move(launcher);
    return old;
}

bool SystemProcessLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty()) {
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The detached child goes on running after this local QProcess is destroyed.
    return process.startDetached();
}

}  // namespace plenora::platform
