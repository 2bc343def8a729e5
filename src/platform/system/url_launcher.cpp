/*
 * Keeps one process-wide launcher behind a mutex, creating the desktop launcher on first use. The
 * desktop launcher only hands valid http, https and mailto addresses to QDesktopServices.
 */
#include "platform/system/url_launcher.h"

#include <QDesktopServices>
#include <QMutex>

namespace plenora::platform {

namespace {
QMutex& mutex()
{
    static QMutex m;
    return m;
}
std::shared_ptr<UrlLauncher>& current()
{
    static std::shared_ptr<UrlLauncher> l;
    return l;
}
}  // namespace

UrlLauncher& UrlLauncher::instance()
{
    QMutexLocker lock(&mutex());
    if (!current()) {
        current() = std::make_shared<DesktopUrlLauncher>();
    }
    return *current();
}

std::shared_ptr<UrlLauncher> UrlLauncher::install(std::shared_ptr<UrlLauncher> launcher)
{
    QMutexLocker lock(&mutex());
    // Moving out leaves current() empty when launcher is null, so the next instance() builds a
    // fresh desktop launcher.
    auto old = std::move(current());
    current() = std::move(launcher);
    return old;
}

QCoro::Task<bool> DesktopUrlLauncher::canLaunch(QUrl url)
{
    const QString scheme = url.scheme().toLower();
    co_return url.isValid() && !scheme.isEmpty() &&
        (scheme == QLatin1String("https") || scheme == QLatin1String("http") || scheme == QLatin1String("mailto"));
}

QCoro::Task<bool> DesktopUrlLauncher::launch(QUrl url)
{
    if (!co_await canLaunch(url)) {
        co_return false;
    }
    co_return QDesktopServices::openUrl(url);
}

}  // namespace plenora::platform
