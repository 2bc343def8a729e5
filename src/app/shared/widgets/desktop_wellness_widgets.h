#pragma once

#include "data/repositories/daily_wellness.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace plenora {

class HydrationWidget;
class SkincareWidget;

// The dashboard's self-care panels for the selected day: "Widgets de autocuidado" above the
// water and skincare panels. It follows the selected month and day and the day's stored
// wellness; while that is loading or failing it shows nothing at all. Every tap saves its one
// change over the day's wellness as stored and then mirrors the result into the widget
// preferences; the panels change only when the stored value comes back.
class DesktopWellnessWidgets : public QWidget {
    Q_OBJECT
public:
    explicit DesktopWellnessWidgets(platform::ProviderContainer& container, QWidget* parent = nullptr);

    // Saves the new glass count over the day's stored wellness (`shown` is what the panel showed),
    // then updates the widget bridge with the record saved. A failed save throws and leaves the
    // bridge alone.
    static QCoro::Task<void> saveHydration(platform::ProviderContainer& container, int month, int day,
                                           DailyWellness shown, int glasses);
    // Saves the given routine states over the day's stored wellness, then updates the widget
    // bridge.
    static QCoro::Task<void> saveSkincare(platform::ProviderContainer& container, int month, int day,
                                          DailyWellness shown, std::optional<bool> skincareAm = std::nullopt,
                                          std::optional<bool> skincarePm = std::nullopt);

    // Whether the panels are shown (a value has arrived for the selected day).
    bool hasPanels() const;
    HydrationWidget* hydration() const { return hydration_; }
    SkincareWidget* skincare() const { return skincare_; }

private:
    static QCoro::Task<void> saveOver(platform::ProviderContainer& container, int month, int day,
                                      DailyWellness shown, DailyWellness::Changes change);
    void follow();
    void showWellness(const DailyWellness& wellness);

    platform::ProviderContainer& container_;
    QWidget* content_;
    HydrationWidget* hydration_;
    SkincareWidget* skincare_;
    std::optional<std::uint64_t> streamListener_;
    int month_ = 0;
    int day_ = 1;
    DailyWellness shown_;
};

}  // namespace plenora
