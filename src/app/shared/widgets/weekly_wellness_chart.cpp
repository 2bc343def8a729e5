/*
 * Builds the weekly card and fills it from the plans of the seven chart days. The constructor lays
 * out the title, summary label, bar chart and three chips inside a blurred glass card, then
 * listens to the month, day and repository providers so that each change calls reload. reload
 * zeroes the figures on screen, picks the seven days and starts the coroutine read with a new
 * generation number. Only a reading whose generation is still the newest when it ends may present
 * its figures, and a reading that ends while the card still exists counts as settled, with plans
 * or without.
 */
#include "shared/widgets/weekly_wellness_chart.h"

#include "core/providers/date_providers.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "data/repositories/daily_plan_repository.h"
#include "platform/system/clock.h"
#include "platform/system/debug_log.h"
#include "platform/system/failure.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/stat_chip.h"
#include "shared/widgets/wellness_bar_chart.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace plenora {

QString WeeklyWellnessChart::Figures::summary() const
{
    // A point as separator whatever the locale.
    return QStringLiteral("Promedio %1 vasos/día · %2 días rutina completa")
        .arg(QString::number(average, 'f', 1))
        .arg(completeRoutineDays);
}

QList<int> WeeklyWellnessChart::weekDaysFor(int selectedDay)
{
    const int weekday = platform::Clock::now().date().dayOfWeek();
    // The weekday comes from today's date, not from the selected day. Today a Wednesday (3) and
    // day 15 selected: 15 - 2 = 13, days 13..19. A Friday (5) and day 2: 2 - 4 = -2, clamped to 1,
    // days 1..7.
    const int first = std::clamp(selectedDay - (weekday - 1), 1, 28);
    QList<int> days;
    for (int i = 0; i < kDays; ++i) {
        // Day 30 on a Monday starts at 28 and gives 28, 29, 30, 31, 31, 31, 31, so the list can
        // hold a day more than once.
        days.append(std::min(first + i, 31));
    }
    return days;
}

WeeklyWellnessChart::Figures WeeklyWellnessChart::figuresFor(const QList<int>& days, const std::vector<DailyPlan>& plans)
{
    Figures f;
    for (const DailyPlan& plan : plans) {
        // The AM and PM counts include every plan passed in, including plans whose day is not in
        // the list.
        if (plan.skincareAm()) {
            ++f.morningCount;
        }
        if (plan.skincarePm()) {
            ++f.eveningCount;
        }
        // indexOf gives -1 for a day outside the list and the first position for a repeated day; a
        // later plan for the same position overwrites an earlier one.
        const qsizetype position = days.indexOf(int(plan.atemporalDay()));
        if (position < 0 || position >= kDays) {
            continue;
        }
        f.glasses[std::size_t(position)] = int(plan.hydrationGlasses());
        // Each routine is worth half, so a day scores 0, 0.5 or 1, and only 1 counts as a complete
        // routine day.
        f.routineScore[std::size_t(position)] = (plan.skincareAm() ? 0.5 : 0) + (plan.skincarePm() ? 0.5 : 0);
    }
    for (int i = 0; i < kDays; ++i) {
        f.totalGlasses += f.glasses[std::size_t(i)];
        if (f.routineScore[std::size_t(i)] >= 1.0) {
            ++f.completeRoutineDays;
        }
    }
    // The average is always over seven days, empty days included: 16 glasses gives 2.29 (shown as
    // 2.3), and a goal of lround(2.29 / 8 * 100) = 29%.
    f.average = double(f.totalGlasses) / kDays;
    f.goalPercent = int(std::lround(f.average / kGoalGlasses * 100));
    return f;
}

WeeklyWellnessChart::WeeklyWellnessChart(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    auto* body = new QWidget();
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(new ThemedLabel(QStringLiteral("Estadísticas semanales"), &AppTypography::titleMedium, body));
    // The all-zero figures' text, shown until the first reading presents.
    summary_ = new ThemedLabel(Figures().summary(), &AppTypography::bodySmall, body);
    col->addWidget(summary_);
    col->addSpacing(8);
    bars_ = new WellnessBarChart(body);
    col->addWidget(bars_);
    col->addSpacing(8);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    // The chip values stay at these zero texts until present replaces them.
    chips_[0] = new StatChip(QStringLiteral("light_mode"), QStringLiteral("AM"), QStringLiteral("0/7"), AppColors::butter, body);
    chips_[1] = new StatChip(QStringLiteral("dark_mode"), QStringLiteral("PM"), QStringLiteral("0/7"), AppColors::lavender, body);
    chips_[2] = new StatChip(QStringLiteral("water_drop"), QStringLiteral("Meta"), QStringLiteral("0%"), AppColors::mint, body);
    for (StatChip* chip : chips_) {
        row->addWidget(chip, 1);
    }
    col->addLayout(row);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    GlassCardOptions options;
    options.blur = true;
    outer->addWidget(new GlassCard(body, options, this));
    outer->addStretch(1);  // room left over by a taller slot stays below the card

    container_.listen(selectedMonthProvider, this, [this](const int&) { reload(); });
    container_.listen(selectedDayProvider, this, [this](const int&) { reload(); });
    container_.listen(dailyPlanRepositoryProvider, this, [this](const std::shared_ptr<DailyPlanRepository>&) { reload(); });
    // Starts the first reading for the selection the providers hold now.
    reload();
}

QString WeeklyWellnessChart::summaryText() const
{
    return summary_->text();
}

void WeeklyWellnessChart::reload()
{
    const int month = container_.read(selectedMonthProvider);
    days_ = weekDaysFor(container_.read(selectedDayProvider));
    // Zeroed first, so the previous week's figures never stand beside the new days while this
    // reading runs.
    present(Figures());
    // The generation is raised before the call, so this reading holds the newest number and any
    // reading still running becomes stale.
    read(month, days_, ++generation_);
}

QCoro::Task<void> WeeklyWellnessChart::read(int month, QList<int> days, int generation)
{
    // Watches for the card being destroyed while the coroutine waits.
    QPointer<WeeklyWellnessChart> self(this);
    std::shared_ptr<DailyPlanRepository> repository = container_.read(dailyPlanRepositoryProvider);
    std::optional<std::vector<DailyPlan>> plans;
    try {
        // On an exception plans stays empty, and the zero figures set by reload remain.
        plans = co_await repository->getPlansForDays(month, days);
    } catch (const std::exception& e) {
        platform::debugLog(QStringLiteral("weekly chart: reading the week failed: %1").arg(failureText(e)));
    }
    // The card is gone, or a later reading (another day or user) has taken over.
    if (!self) {
        co_return;
    }
    ++settled_;
    // A stale or failed reading still counts as settled but changes nothing on screen.
    if (plans && generation == generation_) {
        present(figuresFor(days, *plans));
    }
}

void WeeklyWellnessChart::present(Figures figures)
{
    // Kept for the figures() accessor.
    figures_ = figures;
    summary_->setText(figures.summary());
    bars_->setValues(figures.glasses);
    chips_[0]->setValue(QStringLiteral("%1/7").arg(figures.morningCount));
    chips_[1]->setValue(QStringLiteral("%1/7").arg(figures.eveningCount));
    chips_[2]->setValue(QStringLiteral("%1%").arg(figures.goalPercent));
}

}  // namespace plenora
