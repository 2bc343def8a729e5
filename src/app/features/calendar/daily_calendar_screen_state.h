#pragma once

#include "data/repositories/daily_wellness.h"
#include "features/calendar/daily_time_blocks.h"
#include "platform/state/provider.h"
#include "platform/ui/dialogs.h"
#include "shared/widgets/text_controller.h"

#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

namespace plenora {

// What the daily page holds while it is open: the day's hour blocks, its wellness record, the
// three gratitude editors and whether a day is being loaded. It loads the selected date when it
// is made, again whenever the selected date turns to another day, and reads it again when the
// page is shown again. After every change the user makes it saves what that change touched over
// the day as stored (never on loading, on a day shift or on closing), so that what other pages
// saved for the day meanwhile stays.
class DailyCalendarScreenState : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstHour = 6;
    static constexpr int kLastHour = 22;
    static constexpr int kHourRows = kLastHour - kFirstHour + 1;  // 17
    static constexpr int kGlassGoal = 8;

    // `view` is the page the dialogs open over; the state lives as its child.
    DailyCalendarScreenState(platform::ProviderContainer& container, QWidget* view);
    ~DailyCalendarScreenState() override;

    const DailyTimeBlocks& blocks() const { return blocks_; }
    const DailyWellness& wellness() const { return wellness_; }
    std::array<TextController*, 3> gratitudeEditors() const { return editors_; }
    bool isLoading() const { return loading_; }
    // Whether the last load failed (the page offers to try again).
    bool loadFailed() const { return loadFailed_; }
    // How many loads have started since the state was made.
    int loadsStarted() const { return loadsStarted_; }

    // Loads the selected date's plan. When loads overlap, the one started last wins.
    QCoro::Task<void> loadDay();
    // Reads the shown day again without the loading indicator (the page shown again): what other
    // pages stored since shows; a gratitude line whose text is unchanged keeps its cursor. A day
    // not shown yet (loading, or failed) loads as loadDay does.
    QCoro::Task<void> reloadDay();
    // The block map of a stored time_blocks text (see DailyTimeBlocks::parse).
    static DailyTimeBlocks parseBlocks(const std::optional<QString>& text);
    // Saves the block list (this page is its only writer) and the wellness fields `change` gives
    // for the selected date over the day as stored at the write; the other fields (a glass
    // ticked on the home page, a brain dump) stay as stored. Saves of one day run one after
    // another in call order.
    QCoro::Task<void> persist(DailyWellness::Changes change);
    // The block dialog of an hour; saves after a change and waits for it.
    QCoro::Task<void> editBlock(int hour);
    // Makes `wellness` the page's record and saves the fields that differ from the record shown.
    QCoro::Task<void> updateWellness(DailyWellness wellness);
    // Moves the selected date by whole calendar days, as one change of the selected date.
    void shiftDay(int days);
    // The small-expense dialog; a concept with a readable amount becomes a "hormiga" entry of
    // the selected month.
    QCoro::Task<void> addAntExpense();

    // The gratitude journal's change callback: a save that is not waited for.
    void gratitudeEdited();
    // Runs an operation nobody waits for; a failure is logged and said once.
    QCoro::Task<void> quietly(QCoro::Task<void> operation);

    // Fixed tables of the page.
    static QColor barColor(int row);
    static QString weekdayName(const QDate& date);
    static QString monthAbbreviation(int month0);
    static QString hourText(int hour);
    // "<weekday> <day>".
    static QString headingTitle(const QDate& date);
    // "<MES> · Ciclo <n> · timeboxing" in timeless mode, else "<MES> <year> · timeboxing".
    static QString headingSubtitle(const QDate& date, int year, bool timeless, int cycle);
    // The ring's fill: blocks / 17, at most 1.
    static double jarProgress(int blocks);
    // "<blocks> bloques · <glasses>/8 vasos".
    static QString jarLine(int blocks, int glasses);

signals:
    // After every change of what the page shows.
    void changed();

private:
    QCoro::Task<void> load(bool quiet);
    void dateChanged(const QDateTime& date);
    // What the block dialog stores for the hour: the block set or removed, then saved.
    static QCoro::Task<void> applyBlock(QPointer<DailyCalendarScreenState> self, int hour,
                                        platform::ui::FormAnswer answer);

    platform::ProviderContainer& container_;
    QPointer<QWidget> view_;
    DailyTimeBlocks blocks_;
    DailyWellness wellness_;
    std::array<TextController*, 3> editors_{};
    bool loading_ = true;
    bool loadFailed_ = false;
    int loadsStarted_ = 0;
    int loadGeneration_ = 0;
    QDateTime requestedDate_;
};

}  // namespace plenora
