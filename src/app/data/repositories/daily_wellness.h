#pragma once

#include "data/tables/daily_plans.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace plenora {

// A day's wellness record as kept in its day plan: the two skincare routines, the glasses of
// water, three gratitude lines and the brain-dump text.
class DailyWellness {
public:
    // The record of a day without a plan: routines not done, 0 glasses, three empty lines, no text.
    DailyWellness() = default;
    DailyWellness(bool skincareAm, bool skincarePm, int hydrationGlasses, QStringList gratitude, QString brainDump);

    bool skincareAm() const { return skincareAm_; }
    bool skincarePm() const { return skincarePm_; }
    // As stored; the views keep it within 0..8, reading does not clamp it.
    int hydrationGlasses() const { return hydrationGlasses_; }
    const QStringList& gratitude() const { return gratitude_; }
    const QString& brainDump() const { return brainDump_; }

    // The record of a stored plan, or the empty record for none. Never fails: gratitude text
    // that cannot be read gives three empty lines.
    static DailyWellness fromPlan(const std::optional<DailyPlan>& plan);

    struct Changes {
        std::optional<bool> skincareAm;
        std::optional<bool> skincarePm;
        std::optional<int> hydrationGlasses;
        std::optional<QStringList> gratitude;
        std::optional<QString> brainDump;
    };
    // A new record with the given fields replaced and the others kept.
    DailyWellness copyWith(const Changes& changes = {}) const;

    bool operator==(const DailyWellness&) const = default;

private:
    bool skincareAm_ = false;
    bool skincarePm_ = false;
    int hydrationGlasses_ = 0;
    QStringList gratitude_{QString(), QString(), QString()};
    QString brainDump_;
};

}  // namespace plenora
