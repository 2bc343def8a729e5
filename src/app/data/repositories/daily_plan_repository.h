#pragma once

#include "data/app_database.h"
#include "data/repositories/daily_wellness.h"
#include "data/repositories/live_notifier.h"
#include "data/repositories/notifier_family.h"
#include "data/repositories/write_lanes.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include "platform/system/ordered_json.h"

#include <compare>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plenora {

class SyncOutbox;

// The day plans of one user: one daily_plans row per year-less day (month 0..11, day 1..31),
// holding the daily page's hour blocks, the Eisenhower lists and the day's wellness. Every save
// is queued for sync. Readers take month before day, the writers day before month.
class DailyPlanRepository : public std::enable_shared_from_this<DailyPlanRepository> {
public:
    // What a save writes; every part not given keeps what is stored (nothing on a new row).
    struct PlanChanges {
        // Array of {"hour": integer, "title": text}, in the daily page's order.
        std::optional<platform::OrderedJson> timeBlocks;
        // Object with the quadrant lists "hacer", "delegar", "programar", "eliminar".
        std::optional<platform::OrderedJson> eisenhower;
        // Array of the "Para mañana" tasks.
        std::optional<platform::OrderedJson> paraManana;
        std::optional<DailyWellness> wellness;
        // The wellness made from the stored one (the empty record on a new row) in the save's
        // own turn, for writers that replace some fields and keep what others stored; it takes
        // the place of `wellness`. It runs on the database worker, between the save's read and
        // its write: it uses only what it holds.
        std::function<DailyWellness(const DailyWellness& stored)> wellnessFrom;
    };

    DailyPlanRepository(AppDatabase& db, QString userId, SyncOutbox& sync,
                        std::shared_ptr<WriteLanes> lanes = std::make_shared<WriteLanes>());

    const QString& userId() const { return userId_; }

    // The day's plan, or none. Should a file hold several rows for the day, the most recently
    // saved one is the day's plan.
    QCoro::Task<std::optional<DailyPlan>> getPlan(int month, int day);
    // The day's plan as a live list of at most one row (none: empty), again after every change
    // to daily_plans.
    std::shared_ptr<platform::sql::LiveQuery<DailyPlan>> watchPlan(int month, int day);
    // The month's plans whose day is listed, in no particular order; each row once.
    QCoro::Task<std::vector<DailyPlan>> getPlansForDays(int month, QList<int> days);
    // The select getPlansForDays runs for a non-empty list.
    platform::sql::SelectQuery<DailyPlansTable> plansForDaysQuery(int month, const QList<int>& days) const;

    // Stores the day's plan (the stored id, or a new one) and queues an "insert" of it. Saves of
    // one day run one after another in call order, so overlapping saves leave one row holding
    // the last call's values.
    QCoro::Task<void> savePlan(int day, int month, PlanChanges changes = {});
    // savePlan with only the wellness given.
    QCoro::Task<void> saveWellness(int day, int month, DailyWellness wellness);

    // The day's plan of a live list's rows.
    static std::optional<DailyPlan> single(const std::vector<DailyPlan>& rows);

private:
    QCoro::Task<void> writePlan(int day, int month, PlanChanges changes);
    platform::sql::SelectQuery<DailyPlansTable> dayQuery(int month, int day) const;

    QPointer<AppDatabase> db_;
    QString userId_;
    SyncOutbox* sync_;
    std::shared_ptr<WriteLanes> lanes_;
};

extern const platform::Provider<std::shared_ptr<DailyPlanRepository>> dailyPlanRepositoryProvider;

// A year-less day: day of the month and month (0..11).
struct DayKey {
    int day = 1;
    int month = 0;
    auto operator<=>(const DayKey&) const = default;
};

// A day's wellness as it is stored, live: the empty record for a day without a plan.
class DailyWellnessStream : public LiveNotifier<DailyWellness> {
public:
    explicit DailyWellnessStream(DayKey key = {}) : key_(key) {}
    AsyncValue<DailyWellness> build(platform::Ref& ref) override;

private:
    DayKey key_;
};

// One member per day, made on first use and kept for the life of the container; rebuilt (and
// queried again) with the day plan repository.
extern const NotifierFamily<DayKey, DailyWellnessStream> dailyWellnessStreamProvider;

}  // namespace plenora
