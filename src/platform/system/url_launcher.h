#pragma once

#include <QCoroTask>
#include <QUrl>

#include <memory>

namespace plenora::platform {

// Opens addresses in an outside application (the system browser).
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // Whether some application can open the address.
    virtual QCoro::Task<bool> canLaunch(QUrl url) = 0;
    // Opens it; true when an application took it.
    virtual QCoro::Task<bool> launch(QUrl url) = 0;

    // The launcher in use: the desktop's unless one was installed.
    static UrlLauncher& instance();
    // Installs a launcher (a platform plugin, or a recording fake in tests); none restores the
    // desktop's. Gives the previous one.
    static std::shared_ptr<UrlLauncher> install(std::shared_ptr<UrlLauncher> launcher);
};

// Through the desktop services (xdg-open on Linux, the shell on Windows).
class DesktopUrlLauncher : public UrlLauncher {
public:
    QCoro::Task<bool> canLaunch(QUrl url) override;
    QCoro::Task<bool> launch(QUrl url) override;
};

}  // namespace plenora::platform
