/*
 * Builds the widgets for two word games and keeps them in step with their game states. Word of the
 * day stacks a show panel over a recall panel. The page starts the state's countdown once the
 * widgets exist, and refresh() then picks the panel from the state's phase and moves focus to the
 * field when recall first appears. The anagram page has a letters card, an input line, a check
 * button and a skip button; its refresh() writes the score into the scaffold title, shows the
 * shuffled letters and empties the input.
 */
#include "features/habits/games/puzzles/anagram_game.h"
#include "features/habits/games/puzzles/word_of_day_game.h"

#include "core/theme/app_typography.h"
#include "core/theme/decorated_field.h"
#include "core/theme/themed_label.h"
#include "features/habits/games/game_kit.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/scroll_column.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace plenora {

// --- word of the day -----------------------------------------------------------------------------

WordOfDayGame::WordOfDayGame(platform::ProviderContainer&, QWidget* parent)
    : WordOfDayGame(std::make_unique<QtTimerSource>(), parent)
{
}

// The phrase comes from WordOfDayBank::daily() when the page is built, so a page kept open across
// midnight keeps the earlier day's phrase.
WordOfDayGame::WordOfDayGame(std::unique_ptr<TimerSource> timers, QWidget* parent)
    : GamePage(parent, QStringLiteral("WordOfDayGame"), std::move(timers), WordOfDayBank::daily())
{
    phases_ = new QStackedWidget();

    auto* show = new QWidget();
    auto* showColumn = new QVBoxLayout(show);
    showColumn->setContentsMargins(16, 16, 16, 16);
    showColumn->setSpacing(16);
    auto* heading = new ThemedLabel(QStringLiteral("Memoriza esta frase"), &AppTypography::titleLarge);
    heading->setAlignment(Qt::AlignCenter);
    showColumn->addWidget(heading);
    auto* cardBody = new QWidget();
    auto* cardColumn = new QVBoxLayout(cardBody);
    cardColumn->setContentsMargins(0, 8, 0, 8);
    cardColumn->setSpacing(12);
    phrase_ = new ThemedLabel(QString(), &AppTypography::headline);
    phrase_->setAlignment(Qt::AlignCenter);
    phrase_->setWordWrap(true);
    cardColumn->addWidget(phrase_);
    countdown_ = new ThemedLabel(QString(), &AppTypography::bodySmall);
    countdown_->setAlignment(Qt::AlignCenter);
    cardColumn->addWidget(countdown_);
    showColumn->addWidget(new GlassCard(cardBody, {.borderRadius = 16}));
    ready_ = games::textButton(QStringLiteral("Estoy listo"));
    // "Estoy listo" goes straight to the state, which leaves the show phase before the countdown
    // ends.
    connect(ready_, &QAbstractButton::clicked, this, [this] { state_->ready(); });
    showColumn->addWidget(ready_, 0, Qt::AlignHCenter);
    showColumn->addStretch(1);
    phases_->addWidget(show);

    auto* recall = new QWidget();
    auto* recallColumn = new QVBoxLayout(recall);
    recallColumn->setContentsMargins(16, 16, 16, 16);
    recallColumn->setSpacing(16);
    auto* ask = new ThemedLabel(QStringLiteral("¿Cómo era la frase?"), &AppTypography::titleLarge);
    ask->setAlignment(Qt::AlignCenter);
    recallColumn->addWidget(ask);
    field_ = new QPlainTextEdit();
    field_->setTabChangesFocus(true);
    // Sized for two lines of text plus 16 px, so longer phrases wrap inside the field instead of
    // growing it.
    field_->setFixedHeight(field_->fontMetrics().lineSpacing() * 2 + 16);
    recallColumn->addWidget(new DecoratedField(field_, QStringLiteral("Escribe lo que recuerdas")));
    check_ = games::filledButton(QStringLiteral("Comprobar"));
    connect(check_, &QAbstractButton::clicked, this, [this] { check(); });
    recallColumn->addWidget(check_);
    recallColumn->addStretch(1);
    phases_->addWidget(recall);

    // The stack is wrapped in a scroll column so that a long wrapped phrase can still be reached
    // on a short window.
    const ScrollColumn body = makeScrollColumn(QMargins(), 0);
    body.column->addWidget(phases_);
    scaffold_ = games::frameGamePage(this, QStringLiteral("Palabra del día"), body.scroll);
    // The countdown starts only after every widget exists, because the state's callbacks reach
    // refresh(), which reads all of them.
    state_->startTimer();
    refresh();
}

WordOfDayGame::~WordOfDayGame() = default;

// Index 1 is the recall page, which was added to the stack second.
bool WordOfDayGame::isRecallShown() const { return phases_->currentIndex() == 1; }

void WordOfDayGame::refresh()
{
    const bool recall = state_->phase() == WordOfDayGameState::Phase::recall;
    // This is read before setCurrentIndex changes the page, so focus moves only on the
    // show-to-recall switch and is not taken back on every tick.
    const bool wasRecall = isRecallShown();
    phrase_->setText(state_->phrase());
    // With 5 seconds left the text reads "Oculta en 5 s". It is updated even while the recall page
    // is showing, where it cannot be seen.
    countdown_->setText(QStringLiteral("Oculta en ") + QString::number(state_->secondsLeft()) + QStringLiteral(" s"));
    phases_->setCurrentIndex(recall ? 1 : 0);
    if (recall && !wasRecall) {
        field_->setFocus(Qt::OtherFocusReason);
    }
}

void WordOfDayGame::check()
{
    // The field is emptied only after a right answer; a wrong one stays in the field so it can be
    // corrected.
    if (state_->check(field_->toPlainText())) {
        field_->clear();
    }
}

// --- anagrams ------------------------------------------------------------------------------------

AnagramGame::AnagramGame(platform::ProviderContainer&, QWidget* parent) : AnagramGame(platform::Rng(), parent) {}

// The Rng is moved into the base, which builds the AnagramGameState from it.
AnagramGame::AnagramGame(platform::Rng random, QWidget* parent)
    : GamePage(parent, QStringLiteral("AnagramGame"), std::move(random))
{
    const ScrollColumn body = makeScrollColumn(QMargins(16, 16, 16, 16), 16);
    QVBoxLayout* column = body.column;
    // A headline style with 8 px between letters, so the shuffled word reads as separate tiles.
    letters_ = new ThemedLabel(QString(), [](Brightness b) {
        TextStyle s = AppTypography::headline(b);
        s.letterSpacing = 8;
        return s;
    });
    letters_->setAlignment(Qt::AlignCenter);
    column->addWidget(new GlassCard(letters_, {.padding = QMarginsF(16, 24, 16, 24), .borderRadius = 16}));
    field_ = new QLineEdit();
    // This only hints the on-screen keyboard toward capitals. The typed case is not enforced here.
    field_->setInputMethodHints(Qt::ImhUppercaseOnly);
    // Enter in the field and the "Comprobar" button both run the same check().
    connect(field_, &QLineEdit::returnPressed, this, [this] { check(); });
    column->addWidget(new DecoratedField(field_, QStringLiteral("Ordena las letras")));
    check_ = games::filledButton(QStringLiteral("Comprobar"));
    connect(check_, &QAbstractButton::clicked, this, [this] { check(); });
    column->addWidget(check_);
    skip_ = games::textButton(QStringLiteral("Saltar"));
    // Skipping asks the state for a new word without checking the typed text, so the score does
    // not change.
    connect(skip_, &QAbstractButton::clicked, this, [this] { state_->next(); });
    column->addWidget(skip_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // The title is left empty here because refresh() sets it with the score right below.
    scaffold_ = games::frameGamePage(this, QString(), body.scroll);
    refresh();
}

AnagramGame::~AnagramGame() = default;

void AnagramGame::refresh()
{
    // A score of 3 shows the title "Anagramas · 3".
    scaffold_->titleLabel()->setText(QStringLiteral("Anagramas · ") + QString::number(state_->score()));
    letters_->setText(state_->scrambled());
    // The input is emptied on every refresh, so a new word never starts with the previous answer
    // typed in.
    field_->clear();
}

// The result of check() is not used here, and this method does not clear the field itself.
void AnagramGame::check() { state_->check(field_->text()); }

}  // namespace plenora
