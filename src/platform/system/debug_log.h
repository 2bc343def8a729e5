#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace plenora::platform {

// The program's debug log. Lines go to the standard error stream; tests install a sink to
// capture them. Secrets never reach this log: callers pass only what may be shown.
class DebugLog {
public:
    using Sink = std::function<void(const QString& line)>;

    static void write(const QString& line);
    // Replaces the sink; an empty sink restores the standard error stream. Returns the old one.
    static Sink setSink(Sink sink);
};

inline void debugLog(const QString& line) { DebugLog::write(line); }

}  // namespace plenora::platform
