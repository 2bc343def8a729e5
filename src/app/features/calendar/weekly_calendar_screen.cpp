#include "features/calendar/weekly_calendar_screen.h"

#include "core/providers/router_provider.h"
#include "core/utils/calendar_utils.h"
#include "features/calendar/weekly_calendar_screen_state.h"
#include "features/calendar/weekly_day_card.h"
#include "platform/async/log_failure.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/page_back_keys.h"
#include "shared/widgets/pop_or_go.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/scroll_column.h"
#include "shared/widgets/shown_again.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace plenora {

using namespace std::chrono_literals;

WeeklyCalendarScreen::WeeklyCalendarScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("WeeklyCalendarScreen"));
    const auto [scroll, page, column] = makeScrollColumn(QMargins(20, 20, 20, 96), 12, {.host = this});
    scroll_ = scroll;

    state_ = new WeeklyCalendarScreenState(container_, this);
    WeeklyCalendarScreenState* state = state_;

    // Header: back to the month, the week's range, the week shift.
    auto* header = new QHBoxLayout();
    header->setSpacing(4);
    back_ = new platform::ui::IconButton(QStringLiteral("arrow_back"), QStringLiteral("Volver"), page);
    connect(back_, &QAbstractButton::clicked, this, &WeeklyCalendarScreen::goBack);
    header->addWidget(back_, 0, Qt::AlignVCenter);
    heading_ = new ScriptHeading(QStringLiteral("Semana"), QString(), 28, false, page);
    header->addWidget(heading_, 1);
    previous_ = new platform::ui::IconButton(QStringLiteral("chevron_left"), QStringLiteral("Semana anterior"), page);
    next_ = new platform::ui::IconButton(QStringLiteral("chevron_right"), QStringLiteral("Semana siguiente"), page);
    connect(previous_, &QAbstractButton::clicked, state, [state] { state->shiftWeek(-7); });
    connect(next_, &QAbstractButton::clicked, state, [state] { state->shiftWeek(7); });
    header->addWidget(previous_, 0, Qt::AlignVCenter);
    header->addWidget(next_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // The seven cards; each acts on the date it shows at the moment of the tap.
    for (int i = 0; i < 7; ++i) {
        WeeklyDayCard::Callbacks callbacks;
        cards_.append(nullptr);
        callbacks.onOpen = [this, i] {
            const QDate date = cards_[i]->date();
            // After the tap has been handled: going replaces this page.
            QTimer::singleShot(0, state_, [state = state_, date] { state->openDay(date); });
        };
        callbacks.onSkincare = [this, i](bool morning) {
            platform::logFailure(state_->toggleSkincare(cards_[i]->date(), morning),
                                 QStringLiteral("week view: saving the routine failed"));
        };
        callbacks.onGlasses = [this, i](int glasses) {
            platform::logFailure(state_->setGlasses(cards_[i]->date(), glasses),
                                 QStringLiteral("week view: saving the glasses failed"));
        };
        auto* card = new WeeklyDayCard(i, callbacks, page);
        cards_[i] = card;
        column->addWidget(card);
        platform::ui::EntranceOptions entrance;
        entrance.fromRight = true;
        entrance.slideFraction = 0.05;
        entrance.delay = 60ms * i;
        entrance.duration = 300ms;
        platform::ui::EntranceEffect::install(card, entrance);
    }
    column->addStretch(1);

    // Escape, Alt+Left and the mouse's back button do what the back arrow does.
    new PageBackKeys(this, [this] { goBack(); });
    // Shown again: the cards show what other pages stored for the week's days since, so that a
    // routine tick turns what is stored, not what the card showed before.
    new ShownAgain(this, [this] { state_->loadWellness(); });

    connect(state_, &WeeklyCalendarScreenState::changed, this, &WeeklyCalendarScreen::refresh);
    refresh();
}

WeeklyCalendarScreen::~WeeklyCalendarScreen() = default;

void WeeklyCalendarScreen::goBack()
{
    // Back to where the week was opened from (the home page's tile), else to the month.
    QTimer::singleShot(0, this, [this] { popOrGo(*container_.read(routerProvider), QStringLiteral("/calendario/mensual")); });
}

void WeeklyCalendarScreen::refresh()
{
    const QList<QDate> dates = state_->dates();
    heading_->setSubtitle(WeeklyCalendarScreenState::rangeText(dates));
    for (int i = 0; i < 7 && i < dates.size(); ++i) {
        const QDate& d = dates[i];
        QStringList lines;
        for (const CalendarEvent& e : state_->eventsOf(d)) {
            lines.append(WeeklyCalendarScreenState::eventLine(e));
        }
        cards_[i]->present(d, CalendarUtils::isToday(d.year(), d.month() - 1, d.day()), lines, state_->wellnessOf(d));
    }
}

}  // namespace plenora
