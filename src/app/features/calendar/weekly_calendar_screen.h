#pragma once

#include "platform/state/provider.h"

#include <QList>
#include <QWidget>

class QScrollArea;

namespace plenora {

class ScriptHeading;
class WeeklyCalendarScreenState;
class WeeklyDayCard;

namespace platform::ui {
class IconButton;
}

// The seven days, Monday to Sunday, of the selected date's week as cards: each with its badge,
// its events and its compact self-care row, changed right on the card. A tap on a card opens
// the day; the chevrons move a week; the back arrow returns to the month.
class WeeklyCalendarScreen : public QWidget {
    Q_OBJECT

public:
    explicit WeeklyCalendarScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~WeeklyCalendarScreen() override;

    WeeklyCalendarScreenState* state() const { return state_; }
    ScriptHeading* heading() const { return heading_; }
    const QList<WeeklyDayCard*>& cards() const { return cards_; }
    platform::ui::IconButton* backButton() const { return back_; }
    platform::ui::IconButton* previousWeekButton() const { return previous_; }
    platform::ui::IconButton* nextWeekButton() const { return next_; }

private:
    void refresh();
    void goBack();

    platform::ProviderContainer& container_;
    WeeklyCalendarScreenState* state_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    platform::ui::IconButton* back_ = nullptr;
    ScriptHeading* heading_ = nullptr;
    platform::ui::IconButton* previous_ = nullptr;
    platform::ui::IconButton* next_ = nullptr;
    QList<WeeklyDayCard*> cards_;
};

}  // namespace plenora
