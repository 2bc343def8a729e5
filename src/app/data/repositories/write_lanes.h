#pragma once

#include "platform/async/keyed_serial_queue.h"
#include "platform/state/provider.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace plenora {

// The lanes in which the repositories run the writes that read before they write (a day's
// plan, a habit's tick, seeding a month, a lesson's cards, the reflection): calls with the same
// key run one after another, in call order. One set per container, kept across rebuilt
// repositories, so that a write under way still holds back the next one of its key.
using WriteLanes = platform::KeyedSerialQueue<QString>;

extern const platform::Provider<std::shared_ptr<WriteLanes>> writeLanesProvider;

// A lane key from its parts (a table name, the user id, the day ...).
inline QString laneKey(const QStringList& parts) { return parts.join(QChar(0x1f)); }

// The lane of the edits of a day's plan that read the stored day before they write it whole (the
// daily page's saves and the brain dump's): one after another, so that none writes back a value
// another has just replaced.
inline QString dayPlanEditLane(const QString& userId, int month, int day)
{
    return laneKey({QStringLiteral("day_plan_edit"), userId, QString::number(month), QString::number(day)});
}

}  // namespace plenora
