#pragma once

#include "data/tables/daily_plans.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <array>
#include <vector>

class QLabel;

namespace plenora {

class StatChip;
class WellnessBarChart;

// The dashboard's card "Estadísticas semanales": the glasses of seven days around the selected
// day as bars, the daily average and the days with both routines, and the chips AM, PM and
// Meta. It reads the seven plans once whenever the selected month or day or the repository
// changes; it does not follow later saves. Until the plans arrive, and when reading fails,
// every figure is 0.
class WeeklyWellnessChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDays = 7;
    static constexpr int kGoalGlasses = 8;

    struct Figures {
        std::array<int, kDays> glasses{};
        std::array<double, kDays> routineScore{};
        int totalGlasses = 0;
        double average = 0;
        int completeRoutineDays = 0;
        int morningCount = 0;
        int eveningCount = 0;
        int goalPercent = 0;

        // "Promedio 2.3 vasos/día · 1 días rutina completa"
        QString summary() const;
    };

    explicit WeeklyWellnessChart(platform::ProviderContainer& container, QWidget* parent = nullptr);

    // The seven chart days for a selected day: from this week's Monday as seen from today's
    // weekday, the first day kept within 1..28 and every day at most 31.
    static QList<int> weekDaysFor(int selectedDay);
    static Figures figuresFor(const QList<int>& days, const std::vector<DailyPlan>& plans);

    const Figures& figures() const { return figures_; }
    const QList<int>& days() const { return days_; }
    QString summaryText() const;
    StatChip* chip(int index) const { return chips_.at(std::size_t(index)); }
    WellnessBarChart* bars() const { return bars_; }
    // Readings started so far (each selection or repository change starts one), and those
    // that have ended, with plans or with a failure.
    int readings() const { return generation_; }
    int settledReadings() const { return settled_; }

private:
    void reload();
    void present(Figures figures);
    QCoro::Task<void> read(int month, QList<int> days, int generation);

    platform::ProviderContainer& container_;
    QLabel* summary_;
    WellnessBarChart* bars_;
    std::array<StatChip*, 3> chips_{};
    QList<int> days_;
    Figures figures_;
    int generation_ = 0;
    int settled_ = 0;
};

}  // namespace plenora
