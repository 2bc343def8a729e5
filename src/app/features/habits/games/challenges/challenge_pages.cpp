/*
 * Builds the habit streak and goals quiz challenge pages on top of their rule objects,
 * HabitStreakGameState and GoalsQuizGameState. The streak page follows the live habit list. On
 * each reading it redraws its ring, counter and one tappable card per habit. A tap writes today's
 * log through the habit repository. The quiz page reads the goals once, then the habits once,
 * builds questions from both and shows one question at a time with a button per option. On both
 * pages a change first updates the state object, then refresh() rebuilds the widgets from it.
 */
#include "features/habits/games/challenges/goals_quiz_game.h"
#include "features/habits/games/challenges/habit_streak_game.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "data/repositories/goal_repository.h"
#include "data/repositories/habit_repository.h"
#include "features/habits/games/game_kit.h"
#include "features/habits/week_start.h"
#include "platform/async/log_failure.h"
#include "platform/sql/live_query.h"
#include "platform/system/clock.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/snack_bar.h"
#include "shared/live_list.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/progress_ring.h"
#include "shared/widgets/progress_spinner.h"
#include "shared/widgets/scroll_column.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace plenora {

namespace {

// A check-circle in mint when done, an empty circle in muted ink otherwise.
class DoneMark : public QWidget {
public:
    // The done flag is fixed at construction, so refresh() replaces each mark rather than updating
    // it.
    explicit DoneMark(bool done) : done_(done) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        platform::ui::IconLoader::paint(p, QRectF(rect()),
                                        done_ ? QStringLiteral("check_circle-fill") : QStringLiteral("radio_button_unchecked"),
                                        done_ ? AppColors::mint : AppColors::inkMuted);
    }

private:
    bool done_;
};

}  // namespace

// --- habit streak --------------------------------------------------------------------------------

HabitStreakGame::HabitStreakGame(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("HabitStreakGame"));
    // Scroll column with 16 px margins and 12 px spacing; its scroll area is what frameGamePage
    // frames at the end of the constructor.
    const ScrollColumn body = makeScrollColumn(QMargins(16, 16, 16, 16), 12);
    QVBoxLayout* column = body.column;

    auto* summary = new QWidget();
    auto* row = new QHBoxLayout(summary);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    ring_ = new ProgressRing(0, 72, AppColors::mint, QStringLiteral("Hoy"), true, 6);
    row->addWidget(ring_);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    texts->addStretch(1);
    auto* goal = new ThemedLabel(QStringLiteral("Completa 3 hábitos hoy"), &AppTypography::titleMedium);
    goal->setWordWrap(true);
    texts->addWidget(goal);
    // Empty until refresh() writes the state's counter text.
    counter_ = new ThemedLabel(QString(), &AppTypography::bodySmall);
    texts->addWidget(counter_);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    column->addWidget(new GlassCard(summary, {.borderRadius = 16}));

    auto* hint = new ThemedLabel(QStringLiteral("Añade hábitos en la pestaña Hábitos para jugar este reto."),
                                 &AppTypography::bodyMedium);
    hint->setWordWrap(true);
    // The hint card and listBox_ are both in the column; refresh() shows exactly one of them,
    // depending on whether habits_ is empty.
    emptyCard_ = new GlassCard(hint, {.borderRadius = 16});
    column->addWidget(emptyCard_);

    listBox_ = new QWidget();
    listLayout_ = new QVBoxLayout(listBox_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(10);
    column->addWidget(listBox_);
    column->addStretch(1);

    // refresh() runs before follow(), so the page starts with an empty ring and the hint until the
    // first reading of habits arrives.
    scaffold_ = games::frameGamePage(this, QStringLiteral("Reto de racha"), body.scroll);
    refresh();
    follow();
    // A new user (or database) brings the habits of that repository.
    container_.listen(habitRepositoryProvider, this, [this](const std::shared_ptr<HabitRepository>&) { follow(); });
}

HabitStreakGame::~HabitStreakGame() = default;

void HabitStreakGame::follow()
{
    // Assigning over query_ releases the previous query, so only the current repository's list
    // feeds habits_.
    query_ = container_.read(habitRepositoryProvider)->watchHabits();
    // Each new reading lands in habits_ and triggers refresh(), so the cards mirror the latest
    // list.
    showLiveList(*query_, this, habits_, OnListError::clear, [this] { refresh(); });
}

// Uses isHidden() rather than isVisible(), so the answer holds even while the page itself is not
// on screen.
bool HabitStreakGame::isEmptyHintShown() const { return !emptyCard_->isHidden(); }

void HabitStreakGame::refresh()
{
    // The habit count is passed so that a list with no habits shows an empty ring even if habits
    // were marked earlier in this visit.
    ring_->setProgress(state_.progress(int(habits_.size())));
    counter_->setText(state_.counterText());
    emptyCard_->setVisible(habits_.empty());
    listBox_->setVisible(!habits_.empty());
    // Hiding removes old cards from view at once; deleteLater defers destruction to the event
    // loop, so a card is never destroyed inside its own event handling.
    for (GlassCard* card : cards_) {
        card->hide();
        card->deleteLater();
    }
    cards_.clear();
    for (const Habit& h : habits_) {
        // The id is copied so the tap lambda holds its own value, independent of habits_, which a
        // later reading replaces.
        const QString id = h.id();
        auto* line = new QWidget();
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(new DoneMark(state_.isDone(id)));
        auto* title = new ThemedLabel(h.title(), &AppTypography::titleMedium);
        // The Ignored horizontal policy lets a long title shrink instead of widening the card.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(title, 1);
        // The tap starts mark() as a detached task; logFailure receives any exception that mark()
        // rethrows.
        auto* card = new GlassCard(line, {.padding = QMarginsF(16, 12, 16, 12),
                                          .onTap = [this, id] { platform::logFailure(mark(id), QStringLiteral("Reto de racha")); },
                                          .borderRadius = 16});
        // The object name carries the habit id, so a card can be found by name.
        card->setObjectName(QStringLiteral("streakHabit:") + id);
        listLayout_->addWidget(card);
        cards_.append(card);
    }
}

QCoro::Task<void> HabitStreakGame::mark(QString habitId)
{
    // begin() refuses a habit that is already done or still being written, so a tap during the
    // write, or on a done card, writes nothing.
    if (!state_.begin(habitId)) {
        co_return;
    }
    // Qt numbers Monday 1 to Sunday 7, so this gives 0 to 6. For example, a Wednesday gives 2,
    // which together with weekStart() selects today's slot in this week's log.
    const int dayIndex = platform::Clock::now().date().dayOfWeek() - 1;
    const QDateTime week = weekStart();
    // The repository is read before the await and held by this shared_ptr, so it stays alive for
    // the write even if the provider changes meanwhile.
    const std::shared_ptr<HabitRepository> repo = container_.read(habitRepositoryProvider);
    // The QPointer turns null if the page is destroyed during the await, after which `this` must
    // not be touched.
    QPointer<HabitStreakGame> self(this);
    std::exception_ptr failure;
    // The failure is caught instead of propagating, so the busy mark is cleared and the page
    // redrawn before it is rethrown.
    try {
        co_await repo->toggleLog(true, dayIndex, habitId, week);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        // The page was closed while the write ran: the log stays, nothing is shown.
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return;
    }
    // Only a successful write counts the habit; due turns true on the third success and on each
    // one after it.
    const bool due = state_.finish(habitId, !failure);
    refresh();
    if (due) {
        platform::ui::SnackBar::show(this, QString::fromUtf8(kComplete));
    }
    // Rethrown last, after the UI is up to date, so logFailure still reports it.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// --- goals quiz ----------------------------------------------------------------------------------

GoalsQuizGame::GoalsQuizGame(platform::ProviderContainer& container, QWidget* parent)
    : GoalsQuizGame(container, platform::Rng(), parent)
{
}

// The Rng given here drives every shuffle of questions and options.
GoalsQuizGame::GoalsQuizGame(platform::ProviderContainer& container, platform::Rng random, QWidget* parent)
    : QWidget(parent), container_(container), random_(std::move(random))
{
    setObjectName(QStringLiteral("GoalsQuizGame"));
    // Stack order matters: 0 is the spinner, 1 the failure card, 2 the quiz. isLoading,
    // isFailureShown and readHabits depend on these indices.
    body_ = new QStackedWidget();

    auto* loading = new QWidget();
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new ProgressSpinner(), 0, Qt::AlignCenter);
    body_->addWidget(loading);

    auto* failed = new QWidget();
    auto* failedLayout = new QVBoxLayout(failed);
    failedLayout->setContentsMargins(16, 16, 16, 16);
    auto* failedText = new ThemedLabel(QString::fromUtf8(kReadFailed), &AppTypography::bodyMedium);
    failedText->setWordWrap(true);
    failedText->setAlignment(Qt::AlignCenter);
    failedLayout->addWidget(new GlassCard(failedText, {.borderRadius = 16}));
    failedLayout->addStretch(1);
    body_->addWidget(failed);

    const ScrollColumn quiz = makeScrollColumn(QMargins(16, 16, 16, 16), -1);  // -1: the style's spacing
    QVBoxLayout* column = quiz.column;
    auto* cardBody = new QWidget();
    auto* cardColumn = new QVBoxLayout(cardBody);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(16);
    question_ = new ThemedLabel(QString(), &AppTypography::titleMedium);
    question_->setWordWrap(true);
    question_->setAlignment(Qt::AlignCenter);
    cardColumn->addWidget(question_);
    optionsBox_ = new QWidget();
    optionsLayout_ = new QVBoxLayout(optionsBox_);
    optionsLayout_->setContentsMargins(0, 0, 0, 0);
    optionsLayout_->setSpacing(10);
    cardColumn->addWidget(optionsBox_);
    column->addWidget(new GlassCard(cardBody, {.borderRadius = 16}));
    column->addStretch(1);
    body_->addWidget(quiz.scroll);

    // The title stays empty until refresh() first runs, once the questions are loaded.
    scaffold_ = games::frameGamePage(this, QString(), body_);
    loadQuestions();
}

GoalsQuizGame::~GoalsQuizGame() = default;

bool GoalsQuizGame::isLoading() const { return body_->currentIndex() == 0; }
bool GoalsQuizGame::isFailureShown() const { return body_->currentIndex() == 1; }

void GoalsQuizGame::loadQuestions()
{
    // One reading of each list, goals first; the lists are not followed afterwards.
    goalsQuery_ = container_.read(goalRepositoryProvider)->watchGoals();
    // The listener may fire for later readings too; the goalsRead_ flag keeps only the first.
    goalsQuery_->listen(
        this,
        [this](const std::vector<Goal>& rows) {
            if (goalsRead_) {
                return;
            }
            goalsRead_ = true;
            for (const Goal& g : rows) {
                goals_.emplace_back(g.id(), g.title());
            }
            // Dropping the query stops following goals. Habits are read only after this, so both
            // lists are ready when the questions are built.
            goalsQuery_.reset();
            readHabits();
        },
        [this](std::exception_ptr) { showFailure(); });
}

void GoalsQuizGame::readHabits()
{
    habitsQuery_ = container_.read(habitRepositoryProvider)->watchHabits();
    habitsQuery_->listen(
        this,
        [this](const std::vector<Habit>& rows) {
            if (habitsRead_) {
                return;
            }
            habitsRead_ = true;
            std::vector<QuizRow> habits;
            for (const Habit& h : rows) {
                habits.emplace_back(h.id(), h.title());
            }
            habitsQuery_.reset();
            // setQuestions marks the state as loaded, which makes showFailure ignore errors that
            // come later.
            state_.setQuestions(buildQuizQuestions(goals_, habits, random_));
            // Switches to the quiz page (index 2) before refresh() fills in the question.
            body_->setCurrentIndex(2);
            refresh();
        },
        [this](std::exception_ptr) { showFailure(); });
}

void GoalsQuizGame::showFailure()
{
    // Once questions exist, a late query error does not replace a working quiz with the failure
    // card.
    if (state_.loaded()) {
        return;
    }
    body_->setCurrentIndex(1);
}

void GoalsQuizGame::answer(const QString& option)
{
    // The state records the answer first, so refresh() shows the next question and the new score;
    // the end-of-pass message comes after.
    const std::optional<QString> message = state_.answer(option);
    refresh();
    if (message) {
        platform::ui::SnackBar::show(this, *message);
    }
}

void GoalsQuizGame::refresh()
{
    // The title carries the running score and is set even when there are no questions yet.
    scaffold_->titleLabel()->setText(QStringLiteral("Quiz de metas · ") + QString::number(state_.score()));
    if (state_.questions().empty()) {
        return;
    }
    // The index is always in range because GoalsQuizGameState::answer wraps it modulo the question
    // count.
    const QuizQuestion& q = state_.questions()[size_t(state_.index())];
    question_->setText(q.question);
    // Old buttons are hidden at once and deleted later, in the same way as the streak cards.
    for (games::PadButton* b : options_) {
        b->hide();
        b->deleteLater();
    }
    options_.clear();
    for (const QString& option : q.options) {
        auto* b = new games::PadButton(option, AppColors::withAlpha(AppColors::lavender, 0.55), QSize(), 15, 20, optionsBox_);
        // The queued call lets the clicked emission finish before answer()'s refresh() deletes the
        // button that sent it.
        connect(b, &QAbstractButton::clicked, this, [this, option] {
            // After the click: the answer rebuilds the buttons.
            QMetaObject::invokeMethod(this, [this, option] { answer(option); }, Qt::QueuedConnection);
        });
        optionsLayout_->addWidget(b);
        options_.append(b);
    }
}

}  // namespace plenora
