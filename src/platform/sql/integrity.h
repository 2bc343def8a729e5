#pragma once

#include "platform/system/failure.h"

#include <QString>

#include <vector>

namespace plenora::platform::sql {

// What the check found wrong with one column of a change set.
struct IntegrityEntry {
    enum class Reason { Missing, NullRefused };
    QString field;
    Reason reason;

    bool operator==(const IntegrityEntry&) const = default;
};

// The fixed texts of the two reasons.
QString reasonText(IntegrityEntry::Reason reason);

// The result of checking a change set against its table, in column order.
struct IntegrityReport {
    std::vector<IntegrityEntry> entries;
    bool isValid() const { return entries.empty(); }
};

// Refuses a write whose change set failed its table's check. Nothing was written.
class IntegrityError : public Failure {
public:
    IntegrityError(const QString& changeSetText, IntegrityReport report);
    const IntegrityReport& report() const { return report_; }

private:
    IntegrityReport report_;
};

}  // namespace plenora::platform::sql
