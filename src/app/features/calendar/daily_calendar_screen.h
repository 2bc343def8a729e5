#pragma once

#include "features/calendar/daily_calendar_screen_state.h"
#include "platform/state/provider.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace plenora {

class DailyHourRow;
class GratitudeJournal;
class ProgressRing;
class QuickAntExpenseChip;
class ScriptHeading;
class SelfCareTracker;
class ThemedLabel;

namespace platform::ui {
class IconButton;
}

// The timeboxing plan of the selected year-less day: the header with the day shift, the day's
// self-care, the goal jar, the shortcuts, seventeen hour rows from 06:00 to 22:00, the quick
// small expense and the three gratitude lines. While a day loads it shows only a progress
// indicator.
class DailyCalendarScreen : public QWidget {
    Q_OBJECT

public:
    explicit DailyCalendarScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~DailyCalendarScreen() override;

    DailyCalendarScreenState* state() const { return state_; }

    // For tests and checks of what is shown.
    bool isLoadingShown() const;
    bool isLoadFailureShown() const;
    ScriptHeading* heading() const { return heading_; }
    SelfCareTracker* selfCare() const { return selfCare_; }
    ProgressRing* jarRing() const { return ring_; }
    ThemedLabel* jarLine() const { return jarLine_; }
    const QList<DailyHourRow*>& hourRows() const { return rows_; }
    QuickAntExpenseChip* antExpenses() const { return antChip_; }
    GratitudeJournal* gratitude() const { return gratitude_; }
    platform::ui::IconButton* backButton() const { return back_; }
    platform::ui::IconButton* previousDayButton() const { return previous_; }
    platform::ui::IconButton* nextDayButton() const { return next_; }
    QPushButton* eisenhowerButton() const { return eisenhower_; }
    QPushButton* brainDumpButton() const { return brainDump_; }
    QPushButton* antPageButton() const { return antPage_; }

private:
    // The views and the page's areas, top to bottom, each made once by the constructor.
    void buildLoadingView();
    QPushButton* buildFailureView();  // gives its "Reintentar" button
    QHBoxLayout* buildHeader(QWidget* page);
    QWidget* buildSelfCare(QWidget* page);
    QWidget* buildGoalJar(QWidget* page);
    QHBoxLayout* buildShortcuts(QWidget* page);
    void buildTimeboxing(QWidget* page, QVBoxLayout* column);
    // The retry, the keys, the day shown again and the providers the page follows.
    void followState(QPushButton* retry);
    void refresh();
    void refreshHeading();
    void navigate(const QString& path, bool push);

    platform::ProviderContainer& container_;
    DailyCalendarScreenState* state_ = nullptr;

    QStackedLayout* stack_ = nullptr;
    QWidget* loadingView_ = nullptr;
    QWidget* failureView_ = nullptr;
    QScrollArea* scroll_ = nullptr;

    platform::ui::IconButton* back_ = nullptr;
    ScriptHeading* heading_ = nullptr;
    platform::ui::IconButton* previous_ = nullptr;
    platform::ui::IconButton* next_ = nullptr;
    SelfCareTracker* selfCare_ = nullptr;
    ProgressRing* ring_ = nullptr;
    ThemedLabel* jarLine_ = nullptr;
    QPushButton* eisenhower_ = nullptr;
    QPushButton* brainDump_ = nullptr;
    QPushButton* antPage_ = nullptr;
    QList<DailyHourRow*> rows_;
    QuickAntExpenseChip* antChip_ = nullptr;
    GratitudeJournal* gratitude_ = nullptr;
};

}  // namespace plenora
