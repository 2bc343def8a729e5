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

}  // namespace plenora
