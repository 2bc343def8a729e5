#pragma once

#include "platform/state/provider.h"
#include "shared/widgets/wellness_mirror.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>

namespace plenora {

// Mirrors the selected day's water and skincare into the "widget_" preferences, for a tile
// outside the program; nothing in the program reads them.
class WellnessWidgetBridge : public WellnessMirror {
public:
    static inline const QString kHydration = QStringLiteral("widget_hydration");
    static inline const QString kSkincareAm = QStringLiteral("widget_skincare_am");
    static inline const QString kSkincarePm = QStringLiteral("widget_skincare_pm");
    static inline const QString kMaxGlasses = QStringLiteral("widget_max_glasses");
    static inline const QString kUpdated = QStringLiteral("widget_updated");
    static constexpr int kMaxGlassesValue = 8;

    // Writes the five keys in that order into the shared preference store. A write the store
    // cannot save fails the update, and the keys after it are not written.
    QCoro::Task<void> update(int glasses, bool skincareAm, bool skincarePm) override;

    // Local date-time without a zone: date, "T", time with milliseconds (microseconds are not
    // kept by the clock, so they never add digits).
    static QString timestamp(const QDateTime& local);
};

extern const platform::Provider<std::shared_ptr<WellnessWidgetBridge>> wellnessWidgetBridgeProvider;

}  // namespace plenora
