/*
 * Builds the day page as a QStackedLayout of three views: a loading spinner, a failure message
 * with retry, and the scrolling day content. DailyCalendarScreenState owns the day's data and
 * every write. The constructor builds each area once, wiring widget callbacks to state methods
 * whose tasks run through state->quietly. followState connects the state's changed signal to
 * refresh, which picks the view from isLoading and loadFailed, and otherwise copies wellness,
 * blocks and the heading into the widgets. The heading also follows timeless mode and the selected
 * date on its own.
 */
#include "features/calendar/daily_calendar_screen.h"

#include "core/providers/date_providers.h"
#include "core/providers/router_provider.h"
#include "core/providers/timeless_mode.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/calendar/daily_hour_row.h"
#include "features/wellness/brain_dump_sheet.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/gratitude_journal.h"
#include "shared/widgets/page_back_keys.h"
#include "shared/widgets/pop_or_go.h"
#include "shared/widgets/progress_ring.h"
#include "shared/widgets/progress_spinner.h"
#include "shared/widgets/quick_ant_expense_chip.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/scroll_column.h"
#include "shared/widgets/self_care_tracker.h"
#include "shared/widgets/shown_again.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <chrono>

namespace plenora {

namespace {

using namespace std::chrono_literals;

// The same text-styled button as the year view's: marked "kind" text, and never an auto default
// for Enter.
QPushButton* textButton(const QString& label, QWidget* parent)
{
    auto* b = new QPushButton(label, parent);
    b->setProperty("kind", QStringLiteral("text"));
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

DailyCalendarScreen::DailyCalendarScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("DailyCalendarScreen"));
    // The loading view is added first, so it is the current one until refresh picks another.
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    buildLoadingView();
    QPushButton* retry = buildFailureView();

    const auto [scroll, page, column] = makeScrollColumn(QMargins(20, 20, 20, 96), 16);
    scroll_ = scroll;
    stack_->addWidget(scroll_);

    // The state must exist before the build steps, because their callbacks capture its pointer. It
    // is parented to the screen, so it lives as long as the screen.
    state_ = new DailyCalendarScreenState(container_, this);
    DailyCalendarScreenState* state = state_;

    column->addLayout(buildHeader(page));
    column->addWidget(buildSelfCare(page));
    column->addWidget(buildGoalJar(page));
    column->addLayout(buildShortcuts(page));
    buildTimeboxing(page, column);

    // Small expenses: every chip opens the same dialog.
    antChip_ = new QuickAntExpenseChip([state] { state->quietly(state->addAntExpense()); }, page);
    column->addWidget(antChip_);

    // Gratitude: every edit saves, without waiting.
    gratitude_ = new GratitudeJournal(
        state->gratitudeEditors(), [state] { state->gratitudeEdited(); }, page);
    column->addWidget(gratitude_);
    column->addStretch(1);

    // refresh runs last because it touches every widget the build steps create.
    followState(retry);
    refresh();
}

void DailyCalendarScreen::buildLoadingView()
{
    // While loading: only the progress indicator.
    loadingView_ = new QWidget();
    // The view has no parent yet; adding it to the stack places it under this screen.
    auto* loadingBox = new QVBoxLayout(loadingView_);
    loadingBox->addWidget(new ProgressSpinner(loadingView_), 0, Qt::AlignCenter);
    stack_->addWidget(loadingView_);
}

QPushButton* DailyCalendarScreen::buildFailureView()
{
    // A day that could not be read, with the way to try again.
    failureView_ = new QWidget();
    auto* failureBox = new QVBoxLayout(failureView_);
    failureBox->addStretch(1);
    auto* failureText = new ThemedLabel(QStringLiteral("No se pudo cargar este día."),
                                        [](Brightness b) { return AppTypography::bodyMedium(b); }, failureView_);
    failureText->setAlignment(Qt::AlignCenter);
    failureBox->addWidget(failureText);
    // The button is returned rather than connected here, since the failure view is built before
    // state_ exists; followState connects it.
    QPushButton* retry = textButton(QStringLiteral("Reintentar"), failureView_);
    failureBox->addWidget(retry, 0, Qt::AlignCenter);
    failureBox->addStretch(1);
    stack_->addWidget(failureView_);
    return retry;
}

QHBoxLayout* DailyCalendarScreen::buildHeader(QWidget* page)
{
    // Back to the week, the day's heading, the day shift.
    DailyCalendarScreenState* state = state_;
    auto* header = new QHBoxLayout();
    header->setSpacing(4);
    back_ = new platform::ui::IconButton(QStringLiteral("arrow_back"), QStringLiteral("Volver"), page);
    // Back to where the day was opened from (the home page's tile), else to the week.
    connect(back_, &QAbstractButton::clicked, this,
            [this] { popOrGo(*container_.read(routerProvider), QStringLiteral("/calendario/semanal")); });
    header->addWidget(back_, 0, Qt::AlignVCenter);
    heading_ = new ScriptHeading(QString(), QString(), 28, false, page);
    header->addWidget(heading_, 1);
    previous_ = new platform::ui::IconButton(QStringLiteral("chevron_left"), QStringLiteral("Día anterior"), page);
    next_ = new platform::ui::IconButton(QStringLiteral("chevron_right"), QStringLiteral("Día siguiente"), page);
    // With state as the context, these connections end if the state is destroyed.
    connect(previous_, &QAbstractButton::clicked, state, [state] { state->shiftDay(-1); });
    connect(next_, &QAbstractButton::clicked, state, [state] { state->shiftDay(1); });
    header->addWidget(previous_, 0, Qt::AlignVCenter);
    header->addWidget(next_, 0, Qt::AlignVCenter);
    return header;
}

QWidget* DailyCalendarScreen::buildSelfCare(QWidget* page)
{
    // Each callback replaces one field of the page's record and saves.
    DailyCalendarScreenState* state = state_;
    SelfCareTracker::Callbacks care;
    care.onMorningChanged = [state](bool am) {
        // copyWith makes a copy of the current record with one field replaced; updateWellness then
        // stores that copy.
        state->quietly(state->updateWellness(state->wellness().copyWith({.skincareAm = am})));
    };
    care.onEveningChanged = [state](bool pm) {
        state->quietly(state->updateWellness(state->wellness().copyWith({.skincarePm = pm})));
    };
    care.onGlassesChanged = [state](int glasses) {
        state->quietly(state->updateWellness(state->wellness().copyWith({.hydrationGlasses = glasses})));
    };
    // The values are placeholders; refresh sets the loaded ones.
    selfCare_ = new SelfCareTracker(false, false, 0, care, false, page);
    return selfCare_;
}

QWidget* DailyCalendarScreen::buildGoalJar(QWidget* page)
{
    auto* jar = new QWidget();
    auto* jarRow = new QHBoxLayout(jar);
    jarRow->setContentsMargins(0, 0, 0, 0);
    jarRow->setSpacing(16);
    ring_ = new ProgressRing(0, 72, AppColors::mint, QStringLiteral("Hoy"), true, 6, jar);
    jarRow->addWidget(ring_);
    auto* jarText = new QVBoxLayout();
    jarText->setSpacing(4);
    jarText->addStretch(1);
    jarText->addWidget(new ThemedLabel(QStringLiteral("Tarro de metas"),
                                       [](Brightness b) { return AppTypography::titleMedium(b); }, jar));
    jarLine_ = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::bodySmall(b); }, jar);
    jarText->addWidget(jarLine_);
    jarText->addStretch(1);
    jarRow->addLayout(jarText, 1);
    // Default options, so the card has no tap action of its own.
    return new GlassCard(jar, {}, page);
}

QHBoxLayout* DailyCalendarScreen::buildShortcuts(QWidget* page)
{
    auto* shortcuts = new QHBoxLayout();
    shortcuts->setSpacing(4);
    eisenhower_ = textButton(QStringLiteral("Eisenhower"), page);
    brainDump_ = textButton(QStringLiteral("Brain dump"), page);
    antPage_ = textButton(QStringLiteral("Hormiga"), page);
    // The second argument true makes navigate push rather than go, so these pages open over this
    // one.
    connect(eisenhower_, &QPushButton::clicked, this, [this] { navigate(QStringLiteral("/eisenhower"), true); });
    // The sheet's task goes through quietly, like the state's own writes.
    connect(brainDump_, &QPushButton::clicked, this, [this] { state_->quietly(showBrainDumpSheet(this, container_)); });
    connect(antPage_, &QPushButton::clicked, this, [this] { navigate(QStringLiteral("/gastos-hormiga"), true); });
    shortcuts->addWidget(eisenhower_);
    shortcuts->addWidget(brainDump_);
    shortcuts->addWidget(antPage_);
    shortcuts->addStretch(1);
    return shortcuts;
}

void DailyCalendarScreen::buildTimeboxing(QWidget* page, QVBoxLayout* column)
{
    // One row per hour, fading in one after another.
    DailyCalendarScreenState* state = state_;
    column->addWidget(new ThemedLabel(QStringLiteral("Timeboxing"),
                                      [](Brightness b) { return AppTypography::titleMedium(b); }, page));
    auto* hours = new QVBoxLayout();
    hours->setSpacing(6);
    QList<QWidget*> fading;
    for (int r = 0; r < DailyCalendarScreenState::kHourRows; ++r) {
        const int hour = DailyCalendarScreenState::kFirstHour + r;
        // The bar colour is chosen by row index, and the hour is kFirstHour + r. A row's callback
        // passes its hour to editBlock.
        auto* row = new DailyHourRow(hour, DailyCalendarScreenState::barColor(r), [state](int h) {
            state->quietly(state->editBlock(h));
        }, page);
        hours->addWidget(row);
        rows_.append(row);
        fading.append(row);
    }
    column->addLayout(hours);
    // Rows fade in 20 ms apart, in top-to-bottom order.
    platform::ui::staggerFadeIn(fading, 20ms);
}

void DailyCalendarScreen::followState(QPushButton* retry)
{
    DailyCalendarScreenState* state = state_;
    // "Reintentar" starts a fresh load of the day through loadDay.
    connect(retry, &QPushButton::clicked, state, [state] { state->loadDay(); });
    // Shown again (kept by the router, or back from a page over it): what other pages stored for
    // the day since shows before the next save.
    new ShownAgain(this, [state] { state->reloadDay(); });
    // Escape, Alt+Left and the mouse's back button do what the back arrow does.
    new PageBackKeys(this, [this] { back_->click(); });
    // Every state change redraws the whole page, or switches to the loading or failure view.
    connect(state_, &DailyCalendarScreenState::changed, this, &DailyCalendarScreen::refresh);
    // Timeless mode and the selected date change only the heading, so they skip the full refresh.
    container_.listen(timelessModeProvider, this, [this](const bool&) { refreshHeading(); });
    container_.listen(selectedDateProvider, this, [this](const QDateTime&) { refreshHeading(); });
}

DailyCalendarScreen::~DailyCalendarScreen() = default;

bool DailyCalendarScreen::isLoadingShown() const { return stack_->currentWidget() == loadingView_; }

bool DailyCalendarScreen::isLoadFailureShown() const { return stack_->currentWidget() == failureView_; }

void DailyCalendarScreen::navigate(const QString& path, bool push)
{
    // push adds the path over the current page; go is used otherwise.
    const std::shared_ptr<platform::RouterModel> router = container_.read(routerProvider);
    if (push) {
        router->push(path);
    } else {
        router->go(path);
    }
}

void DailyCalendarScreen::refreshHeading()
{
    // The heading reads the date, year, cycle and timeless mode straight from the container, not
    // from the state.
    const QDate date = container_.read(selectedDateProvider).date();
    const bool timeless = container_.read(timelessModeProvider);
    heading_->setTitle(DailyCalendarScreenState::headingTitle(date));
    heading_->setSubtitle(DailyCalendarScreenState::headingSubtitle(date, container_.read(selectedYearProvider),
                                                                    timeless, container_.read(cycleNumberProvider)));
}

void DailyCalendarScreen::refresh()
{
    // Loading wins over failure. In both cases the content widgets are left untouched and keep
    // their last values.
    if (state_->isLoading()) {
        stack_->setCurrentWidget(loadingView_);
        return;
    }
    if (state_->loadFailed()) {
        stack_->setCurrentWidget(failureView_);
        return;
    }
    refreshHeading();
    const DailyWellness& w = state_->wellness();
    selfCare_->setValues(w.skincareAm(), w.skincarePm(), w.hydrationGlasses());
    // The number of blocks drives both the ring's progress and the jar line, which also shows the
    // glasses.
    const int blocks = state_->blocks().size();
    ring_->setProgress(DailyCalendarScreenState::jarProgress(blocks));
    jarLine_->setText(DailyCalendarScreenState::jarLine(blocks, w.hydrationGlasses()));
    for (DailyHourRow* row : rows_) {
        // Each row looks up the title of its own hour in the loaded blocks.
        row->setBlock(state_->blocks().title(row->hour()));
    }
    // The content view is shown only after every widget has been filled.
    stack_->setCurrentWidget(scroll_);
}

}  // namespace plenora
