#pragma once

#include "data/tables/calendar_events.h"
#include "platform/sql/live_query.h"
#include "platform/state/provider.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class QScrollArea;

namespace plenora {

class CalendarRepository;
class MonthDayGrid;
class MonthTabBar;
class ScriptHeading;

namespace platform::ui {
class IconButton;
}

// The selected month as a grid of its days from Monday, each with up to two bars for its
// events: a tap opens the day, a long press adds an event to it. The month tabs change the
// month (lowering the selected day to the month's length); the add button adds an event to the
// selected day; "Ver semana actual" shows its week; the back arrow returns to the year.
class MonthlyCalendarScreen : public QWidget {
    Q_OBJECT

public:
    explicit MonthlyCalendarScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~MonthlyCalendarScreen() override;

    // "Mes <MES>".
    static QString headingTitle(int month0);
    // "<days> días · Ciclo <n>" in timeless mode, else "<days> días · <year>".
    static QString headingSubtitle(int days, int year, bool timeless, int cycle);
    // A month tab: the month, then the selected day lowered to the month's length when larger.
    static void selectMonth(platform::ProviderContainer& container, int month0);
    // The day the add button adds to: the selected day within 1..days of the month shown.
    int addButtonDay() const;

    ScriptHeading* heading() const { return heading_; }
    MonthTabBar* monthTabs() const { return tabs_; }
    MonthDayGrid* grid() const { return grid_; }
    platform::ui::IconButton* backButton() const { return back_; }
    platform::ui::IconButton* addButton() const { return add_; }
    QPushButton* weekButton() const { return week_; }
    // The month whose events are shown, and whether its list has arrived.
    int eventsMonth() const { return eventsMonth_; }
    bool hasEvents() const { return events_ && events_->hasValue(); }
    // The month whose events the grid's bars show (-1 before any list was read): the shown
    // month's live list, or until it arrives the last list read of that month.
    int barsMonth() const { return barsMonth_; }

    void tapDay(int day);
    void longPressDay(int day);

private:
    void follow();
    void refresh();
    void prefetchOtherMonths();
    static std::array<int, 32> eventsPerDay(const std::vector<CalendarEvent>& events);
    void goBack();
    void navigate(const QString& path);

    platform::ProviderContainer& container_;
    QScrollArea* scroll_ = nullptr;
    platform::ui::IconButton* back_ = nullptr;
    ScriptHeading* heading_ = nullptr;
    platform::ui::IconButton* add_ = nullptr;
    MonthTabBar* tabs_ = nullptr;
    MonthDayGrid* grid_ = nullptr;
    QPushButton* week_ = nullptr;
    std::shared_ptr<platform::sql::LiveQuery<CalendarEvent>> events_;
    int eventsMonth_ = -1;
    int barsMonth_ = -1;
    // The events per day of each month as last read: a month tab shows its bars at once from
    // here while the month's own live list is still on its way.
    std::array<std::optional<std::array<int, 32>>, 12> known_;
    const CalendarRepository* knownFor_ = nullptr;  // whose events they are
    // One-time reads of the months not shown, dropped once read.
    std::array<std::shared_ptr<platform::sql::LiveQuery<CalendarEvent>>, 12> prefetch_;
    bool prefetched_ = false;
};

}  // namespace plenora
