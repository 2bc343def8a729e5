#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace plenora::platform {

// Starts another program, detached, with an argument list. Never through a shell: the program
// path and each argument reach the new process exactly as given.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // True when the process started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;

    static ProcessLauncher& instance();
    // Installs a launcher (a recording fake in tests); none restores the system one.
    static std::shared_ptr<ProcessLauncher> install(std::shared_ptr<ProcessLauncher> launcher);
};

class SystemProcessLauncher : public ProcessLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
};

}  // namespace plenora::platform
