/*
 * Captures debug-log lines by installing a sink that appends each line under the mutex, keeping
 * the previous sink and restoring it on destruction. lines() and contains() read a copy taken
 * under the same lock.
 */
#pragma once

#include "platform/system/debug_log.h"

#include <QMutex>
#include <QStringList>

namespace plenora::test {

// Captures the debug log's lines while it lives.
class LogCapture {
public:
    LogCapture()
    {
        previous_ = platform::DebugLog::setSink([this](const QString& line) {
            QMutexLocker lock(&mutex_);
            lines_.append(line);
        });
    }
    ~LogCapture() { platform::DebugLog::setSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&mutex_);
        return lines_;
    }
    bool contains(const QString& part) const
    {
        // Searches a snapshot for a substring, so lines logged meanwhile from other threads do not
        // disturb the loop.
        for (const QString& l : lines()) {
            if (l.contains(part)) {
                return true;
            }
        }
        return false;
    }

private:
    mutable QMutex mutex_;
    QStringList lines_;
    platform::DebugLog::Sink previous_;
};

}  // namespace plenora::test
