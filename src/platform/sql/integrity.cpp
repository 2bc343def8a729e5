/*
 * Turns an integrity report into the text of an IntegrityError: a lead line naming the change set,
 * then one bullet line per entry with its field and the fixed text of its reason, in the report's
 * order.
 */
#include "platform/sql/integrity.h"

namespace plenora::platform::sql {

QString reasonText(IntegrityEntry::Reason reason)
{
    switch (reason) {
    case IntegrityEntry::Reason::Missing:
        return QStringLiteral("This value was required, but isn't present");
    case IntegrityEntry::Reason::NullRefused:
        break;
    }
    // NullRefused breaks out to this return, as does any value outside the enum.
    return QStringLiteral(
        "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.");
}

namespace {
QString messageOf(const QString& changeSetText, const IntegrityReport& report)
{
    QString m = QStringLiteral("Sorry, ") + changeSetText + QStringLiteral(" cannot be used for that because: \n");
    for (const IntegrityEntry& e : report.entries) {
        m += QStringLiteral("• ") + e.field + QStringLiteral(": ") + reasonText(e.reason) + QLatin1Char('\n');
    }
    return m;
}
}  // namespace

IntegrityError::IntegrityError(const QString& changeSetText, IntegrityReport report)
    : Failure(messageOf(changeSetText, report)), report_(std::move(report))
{
}

}  // namespace plenora::platform::sql
