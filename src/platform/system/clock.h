#pragma once

#include <QByteArray>
#include <QDateTime>

#include <chrono>

namespace plenora::platform {

// The program's clock. Production reads the system time; tests freeze it at an instant, move it
// on, and choose the local time zone.
class Clock {
public:
    // Now, as local time.
    static QDateTime now();
    // Now, as milliseconds since the Unix epoch.
    static qint64 nowMsecs();

    // Tests: freeze the clock at an instant (any time spec; kept as that instant).
    static void setFixed(const QDateTime& instant);
    // Tests: move a frozen clock on.
    static void advance(std::chrono::milliseconds by);
    // Back to the system clock.
    static void reset();
    // Tests: the local time zone, as an IANA id ("Europe/Madrid", "America/Mexico_City", "UTC").
    static void setTimeZone(const QByteArray& ianaId);

    // At start, before the first local-time conversion: unless TZ is set already, names the
    // system's zone by its file (without TZ the C library reads /etc/localtime again for every
    // conversion; naming it changes no result), and puts TZ first among the environment's
    // variables, where the C library, which looks it up at every conversion, finds it at once
    // rather than after all the others. Nothing on Windows.
    static void nameLocalTimeZone();
};

}  // namespace plenora::platform
