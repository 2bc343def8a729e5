#include "platform/net/loopback_host.h"

#include <QStringList>
#include <QUrl>

namespace plenora::platform {

namespace {

// Four decimal parts of 0-255 whose first is 127.
bool isLoopbackIpv4(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return false;
    }
    int first = -1;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 3) {
            return false;
        }
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                return false;
            }
        }
        const int value = part.toInt();
        if (value > 255) {
            return false;
        }
        if (first < 0) {
            first = value;
        }
    }
    return first == 127;
}

}  // namespace

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (!host.contains(QLatin1Char(':'))) {
        return isLoopbackIpv4(host);
    }
    // An IPv6 address, in the one form QUrl writes it in (lower case, zeros compressed, a mapped
    // IPv4 address in dotted form).
    QUrl url;
    url.setHost(host);
    const QString canonical = url.host();
    if (canonical == QLatin1String("::1")) {
        return true;
    }
    const QLatin1String mapped("::ffff:");
    return canonical.startsWith(mapped) && isLoopbackIpv4(canonical.mid(mapped.size()));
}

}  // namespace plenora::platform
