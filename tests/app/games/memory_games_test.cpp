/*
 * Tests the memory and word game states' timing and rules on FakeTimerSource, so each delay is
 * crossed with exact steps such as 499 ms and then 1 ms. Harness gives the state a fake source
 * that the state then owns, keeps a raw pointer to it for advancing, and records what the state
 * reports through GameCallbacks. The file also checks that OrderMemoryGame centres and wraps its
 * slots, that the word of the day follows the elapsed days in a fixed time zone, and how anagram
 * answers are checked.
 */
#include "fake_timer_source.h"

#include "features/habits/games/memory/memory_games.h"
#include "features/habits/games/memory/order_memory_game.h"
#include "features/habits/games/puzzles/word_games.h"
#include "platform/system/clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSet>

#include <cstdlib>

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

using namespace std::chrono_literals;

// A state over a fake timer source, with what it reports recorded.
template <typename State>
struct Harness {
    // Points into the source the state owns. It is usable only while state lives.
    FakeTimerSource* timers = nullptr;
    QStringList messages;
    int changes = 0;
    std::unique_ptr<State> state;

    // The fake source goes first and the callbacks last, around the forwarded arguments:
    // Harness<S>(Rng(4)) builds S(source, Rng(4), callbacks).
    template <typename... Args>
    explicit Harness(Args&&... args)
    {
        auto owned = std::make_unique<FakeTimerSource>();
        timers = owned.get();
        // The callbacks capture this, so each Harness is built in place in its test and not copied
        // or moved afterwards.
        state = std::make_unique<State>(std::move(owned), std::forward<Args>(args)...,
                                        GameCallbacks{[this] { ++changes; }, [this](const QString& m) { messages << m; }});
    }
};

TEST(ColorSequenceGameState, PlaybackTakesSevenHundredMillisecondsAStepAndIgnoresTaps)
{
    Harness<ColorSequenceGameState> h(platform::Rng(4));
    auto& s = *h.state;
    s.start();
    ASSERT_EQ(s.sequence().size(), 1u);
    EXPECT_TRUE(s.playing());
    EXPECT_EQ(s.lit(), s.sequence()[0]);
    // The step is lit for 500 ms: still lit at 499 and off at 500.
    h.timers->advance(499ms);
    EXPECT_EQ(s.lit(), s.sequence()[0]);
    h.timers->advance(1ms);
    EXPECT_FALSE(s.lit().has_value());
    // The tile is chosen to differ from the step, yet is ignored during playback and leaves no
    // input.
    s.onTap((s.sequence()[0] + 1) % 4);  // still playing: ignored
    EXPECT_TRUE(s.input().empty());
    // Playback ends 700 ms after it started, 500 lit and 200 dark.
    h.timers->advance(200ms);
    EXPECT_FALSE(s.playing());

    // Grow to four steps by tapping right; each playback lasts n × 700 ms.
    for (size_t n = 1; n < 4; ++n) {
        // A copy, because the last right tap grows the sequence while it is being walked.
        for (int tile : std::vector<int>(s.sequence())) {
            s.onTap(tile);
        }
        ASSERT_EQ(s.sequence().size(), n + 1);
        EXPECT_EQ(s.level(), int(n + 1));
        EXPECT_TRUE(s.playing());
        // n + 1 steps of 700 ms each: for a sequence of 3 the playback lasts 2100 ms, so it is
        // still playing at 2099 and done at 2100.
        h.timers->advance(std::chrono::milliseconds(700 * (n + 1) - 1));
        EXPECT_TRUE(s.playing());
        s.onTap(0);
        EXPECT_TRUE(s.input().empty());
        h.timers->advance(1ms);
        EXPECT_FALSE(s.playing());
    }
    // A right tap in the middle only records it; a wrong one reports the level and restarts.
    s.onTap(s.sequence()[0]);
    EXPECT_EQ(s.input().size(), 1u);
    EXPECT_TRUE(h.messages.isEmpty());
    // The second tap is wrong, so the message names the level reached (4). The state drops to
    // level 1 and at once plays a new one-step sequence.
    s.onTap((s.sequence()[1] + 1) % 4);
    EXPECT_EQ(h.messages, QStringList({QStringLiteral("Nivel alcanzado: 4")}));
    EXPECT_EQ(s.level(), 1);
    EXPECT_EQ(s.sequence().size(), 1u);
    EXPECT_TRUE(s.playing());
}

TEST(ColorSequenceGameState, AWrongFirstTapAtLevelOneAndTheTimersDieWithTheState)
{
    Harness<ColorSequenceGameState> h(platform::Rng(9));
    h.state->start();
    h.timers->advance(700ms);
    // Adding 2 modulo 4 always gives a tile other than the step.
    h.state->onTap((h.state->sequence()[0] + 2) % 4);
    EXPECT_EQ(h.messages, QStringList({QStringLiteral("Nivel alcanzado: 1")}));
    EXPECT_TRUE(h.state->playing());
    // The one running timer belongs to the replay that the loss started.
    EXPECT_EQ(h.timers->running(), 1);
    // The timer source belongs to the state: leaving the page ends the playback.
    h.state.reset();
}

TEST(OrderMemoryGameState, CountsGrowToSixAndALossStartsAgainAtFour)
{
    Harness<OrderMemoryGameState> h(platform::Rng(2));
    auto& s = *h.state;
    using Phase = OrderMemoryGameState::Phase;
    std::vector<int> counts;
    s.startRound();
    for (int round = 0; round < 4; ++round) {
        counts.push_back(s.itemCount());
        EXPECT_EQ(int(s.sequence().size()), s.itemCount());
        EXPECT_EQ(s.phase(), Phase::showing);
        s.onPick(s.sequence()[0]);  // ignored while showing
        EXPECT_TRUE(s.input().empty());
        // The showing phase lasts exactly 3000 ms.
        h.timers->advance(2999ms);
        EXPECT_EQ(s.phase(), Phase::showing);
        h.timers->advance(1ms);
        EXPECT_EQ(s.phase(), Phase::playing);
        // A copy, since the last right pick starts the next round and replaces the sequence.
        for (int icon : std::vector<int>(s.sequence())) {
            s.onPick(icon);
        }
    }
    // Each won round adds one item up to six, so four wins see 4, 5, 6 and 6.
    EXPECT_EQ(counts, (std::vector<int>{4, 5, 6, 6}));
    EXPECT_EQ(s.score(), 4);
    EXPECT_EQ(h.messages.count(QStringLiteral("¡Correcto! Siguiente ronda")), 4);
    h.timers->advance(3000ms);
    // Adding 1 modulo 6 always differs from the first icon. The loss message names the score (4)
    // and the level (6), and the score then drops to 0.
    s.onPick((s.sequence()[0] + 1) % 6);
    EXPECT_EQ(h.messages.last(), QStringLiteral("Puntuación: 4 · Nivel 6"));
    EXPECT_EQ(s.phase(), Phase::lost);
    EXPECT_EQ(s.score(), 0);
    s.startRound();  // "Reintentar"
    // A restart after a loss begins again at four items.
    EXPECT_EQ(s.sequence().size(), 4u);
}

// The page after a loss at six items: the row shows the four "?" slots of the next round (not the
// six of the lost one), centred in its card, and wraps on a narrow window.
TEST(OrderMemoryGame, AfterALossTheRowShowsTheNextRoundsSlotsCentred)
{
    auto owned = std::make_unique<FakeTimerSource>();
    FakeTimerSource* timers = owned.get();
    OrderMemoryGame game(std::move(owned), platform::Rng(2));
    game.resize(1280, 800);
    game.show();
    OrderMemoryGameState& s = game.state();
    // Each pass waits out the showing phase and picks the whole sequence through the page's
    // buttons, until a round of six is showing.
    while (s.itemCount() < 6 || s.phase() != OrderMemoryGameState::Phase::showing) {
        timers->advance(3000ms);
        for (int icon : std::vector<int>(s.sequence())) {
            game.picks()[icon]->click();
        }
    }
    timers->advance(3000ms);
    // A wrong first pick loses the round of six.
    game.picks()[(s.sequence()[0] + 1) % 6]->click();
    ASSERT_EQ(s.phase(), OrderMemoryGameState::Phase::lost);
    // Lets the page lay out the slots before their positions are read.
    QApplication::processEvents();
    auto shownSlots = [&] {
        QList<QWidget*> out;
        for (QWidget* slot : game.slotViews()) {
            if (slot->isVisible()) {
                out.append(slot);
            }
        }
        return out;
    };
    const QList<QWidget*> shown = shownSlots();
    ASSERT_EQ(shown.size(), 4);
    QWidget* box = shown.first()->parentWidget();
    const int left = shown.first()->geometry().left();
    // geometry().right() is left + width − 1, hence the − 1 when measuring the right-hand gap. The
    // two gaps may differ by at most 1 px.
    const int right = box->width() - shown.last()->geometry().right() - 1;
    EXPECT_LE(std::abs(left - right), 1) << left << " | " << right;
    EXPECT_EQ(shown.first()->y(), shown.last()->y()) << "one row at 1280";
    // Narrow: the six slots of a round of six wrap to a second row, each row centred.
    game.resize(340, 800);
    // A new round of four. Two won rounds bring it to six, as asserted below.
    s.startRound();
    for (int i = 0; i < 2; ++i) {
        timers->advance(3000ms);
        for (int icon : std::vector<int>(s.sequence())) {
            game.picks()[icon]->click();
        }
    }
    ASSERT_EQ(s.itemCount(), 6);
    QApplication::processEvents();
    const QList<QWidget*> six = shownSlots();
    ASSERT_EQ(six.size(), 6);
    // The last slot sits lower than the first, so at 340 px the six slots wrap onto a second row.
    EXPECT_GT(six.last()->y(), six.first()->y());
}

// Two cards of the same icon, and the index of a card of another icon.
struct Deck {
    std::vector<std::vector<int>> byIcon;
    // Six icons. Each card's index is filed under its icon, and the tests assert two cards per
    // icon.
    explicit Deck(const std::vector<CardData>& cards) : byIcon(6)
    {
        for (int k = 0; k < int(cards.size()); ++k) {
            byIcon[size_t(cards[size_t(k)].icon)].push_back(k);
        }
    }
};

TEST(PairsGameState, APerfectGameTakesSixMoves)
{
    Harness<PairsGameState> h(platform::Rng(5));
    auto& s = *h.state;
    const Deck deck(s.cards());
    for (const auto& pair : deck.byIcon) {
        ASSERT_EQ(pair.size(), 2u);
        s.onTap(pair[0]);
        s.onTap(pair[0]);  // a revealed card: nothing, no move
        s.onTap(pair[1]);
        s.onTap(pair[1]);  // a matched card: nothing
    }
    // Six pairs take six moves. The repeated taps on revealed and matched cards added none.
    EXPECT_EQ(s.moves(), 6);
    EXPECT_EQ(s.pairs(), 6);
    EXPECT_EQ(h.messages, QStringList({QStringLiteral("¡Completado en 6 movimientos!")}));
    s.reset();
    EXPECT_EQ(s.moves(), 0);
    EXPECT_EQ(s.pairs(), 0);
}

TEST(PairsGameState, AMismatchTurnsBackAfterSixHundredMilliseconds)
{
    Harness<PairsGameState> h(platform::Rng(8));
    auto& s = *h.state;
    const Deck deck(s.cards());
    const int a = deck.byIcon[0][0];
    const int b = deck.byIcon[1][0];
    s.onTap(a);
    s.onTap(b);
    // Two flips make one move.
    EXPECT_EQ(s.moves(), 1);
    // The mismatched cards stay face up until 600 ms have passed.
    h.timers->advance(599ms);
    EXPECT_TRUE(s.cards()[size_t(a)].revealed);
    h.timers->advance(1ms);
    EXPECT_FALSE(s.cards()[size_t(a)].revealed);
    EXPECT_FALSE(s.cards()[size_t(b)].revealed);
    // After the turn-back no card is waiting for its pair.
    EXPECT_FALSE(s.firstCard().has_value());
}

TEST(PairsGameState, TapsDuringATurnBackNeverLeaveACardStuck)
{
    Harness<PairsGameState> h(platform::Rng(3));
    auto& s = *h.state;
    const Deck deck(s.cards());
    const int A = deck.byIcon[0][0];
    const int B = deck.byIcon[1][0];
    const int C = deck.byIcon[2][0];
    const int D = deck.byIcon[3][0];
    s.onTap(A);
    s.onTap(B);  // mismatch: the first turn-back waits
    h.timers->advance(300ms);
    s.onTap(C);  // compared with A, which is still the first card: a second turn-back
    EXPECT_EQ(s.moves(), 2);
    h.timers->advance(300ms);  // the first turn-back: A and B face down
    EXPECT_FALSE(s.cards()[size_t(B)].revealed);
    // A's turn-back cleared the first card, so D becomes the new first card.
    s.onTap(D);
    EXPECT_EQ(s.firstCard(), D);
    // C was tapped at 300 ms, so its turn-back falls at 900 ms. It hides A and C but leaves D,
    // which was flipped after it, face up.
    h.timers->advance(300ms);  // the second turn-back: A and C only
    EXPECT_FALSE(s.cards()[size_t(C)].revealed);
    EXPECT_TRUE(s.cards()[size_t(D)].revealed);
    EXPECT_EQ(s.firstCard(), D);  // D still waits for its pair
    // Every pair can still be matched.
    s.onTap(deck.byIcon[3][1]);
    for (int icon : {0, 1, 2, 4, 5}) {
        s.onTap(deck.byIcon[size_t(icon)][0]);
        s.onTap(deck.byIcon[size_t(icon)][1]);
    }
    EXPECT_EQ(s.pairs(), 6);
    for (const CardData& c : s.cards()) {
        EXPECT_TRUE(c.matched);
    }
    // Any turn-backs still pending do not add messages: only the completion message is ever shown.
    h.timers->advance(1000ms);
    EXPECT_EQ(h.messages.size(), 1);
}

TEST(PairsGameState, AThirdCardThatMatchesTheFirstIsKept)
{
    Harness<PairsGameState> h(platform::Rng(12));
    auto& s = *h.state;
    const Deck deck(s.cards());
    const int A = deck.byIcon[0][0];
    s.onTap(A);
    s.onTap(deck.byIcon[1][0]);
    // A is still the first card, so its twin matches it even though B's turn-back is pending.
    s.onTap(deck.byIcon[0][1]);  // matches A before the turn-back
    EXPECT_EQ(s.pairs(), 1);
    // The pending turn-back hides only B. A stays matched.
    h.timers->advance(600ms);
    EXPECT_TRUE(s.cards()[size_t(A)].matched);
    EXPECT_FALSE(s.cards()[size_t(deck.byIcon[1][0])].revealed);
}

TEST(WordOfDayBank, ThePhraseFollowsTheElapsedDaysSinceTheFirstOfJanuary2024)
{
    struct Case {
        QDate date;
        QTime time;
        const char* phrase;
    };
    const Case cases[] = {
        {QDate(2024, 1, 1), QTime(0, 0), "Constancia vence"},
        {QDate(2024, 1, 1), QTime(23, 59), "Constancia vence"},
        {QDate(2024, 1, 2), QTime(8, 0), "Hoy es suficiente"},
        {QDate(2024, 1, 7), QTime(12, 0), "Constancia vence"},
        {QDate(2024, 1, 6), QTime(9, 0), "Gratitud transforma"},
        // Summer time: an hour less has gone by, so the day turns at 01:00.
        {QDate(2024, 7, 1), QTime(0, 30), "Hoy es suficiente"},   // 181 whole days
        {QDate(2024, 7, 1), QTime(1, 30), "Pequeños pasos"},      // 182
        {QDate(2023, 12, 31), QTime(12, 0), "Constancia vence"},  // before the start: truncated to 0
    };
    // Fixed to a zone with summer time, so the hour change falls on a known date.
    platform::Clock::setTimeZone("Europe/Madrid");
    for (const Case& c : cases) {
        // Read as local time in that zone. The elapsed days are counted from the first of January
        // 2024 at midnight local time.
        platform::Clock::setFixed(QDateTime(c.date, c.time, Qt::LocalTime));
        EXPECT_EQ(WordOfDayBank::daily(), QString::fromUtf8(c.phrase)) << c.date.toString().toStdString();
    }
    // The clock goes back to real time before the date-free next() check.
    platform::Clock::reset();
    EXPECT_EQ(WordOfDayBank::next(QStringLiteral("Gratitud transforma")), QStringLiteral("Constancia vence"));
}

TEST(WordOfDayGameState, CountdownReadyAndTheCheckRules)
{
    Harness<WordOfDayGameState> h(QStringLiteral("Pequeños pasos"));
    auto& s = *h.state;
    using Phase = WordOfDayGameState::Phase;
    s.startTimer();
    // The countdown starts at 8 and drops by one each second: after 7000 ms it shows 1 and is
    // still showing.
    EXPECT_EQ(s.secondsLeft(), 8);
    h.timers->advance(7000ms);
    EXPECT_EQ(s.secondsLeft(), 1);
    EXPECT_EQ(s.phase(), Phase::show);
    h.timers->advance(1000ms);
    EXPECT_EQ(s.phase(), Phase::recall);
    // At 8000 ms it turns to recall, and no timer is left running.
    EXPECT_EQ(h.timers->running(), 0);

    struct Check {
        const char* typed;
        const char* phrase;
        bool right;
    };
    // Case, surrounding whitespace, line breaks and spaces between words are ignored
    // ("Pequeñospasos" passes), while accents and punctuation must match.
    const Check checks[] = {
        {"  pequeños pasos  ", "Pequeños pasos", true},
        {"Pequeñospasos", "Pequeños pasos", true},
        {"PEQUEÑOS PASOS\n", "Pequeños pasos", true},
        {"pequenos pasos", "Pequeños pasos", false},
        {"pequeños pasos.", "Pequeños pasos", false},
        {"respira y continua", "Respira y continúa", false},
        {"respira  y continúa", "Respira y continúa", true},
    };
    for (const Check& c : checks) {
        EXPECT_EQ(WordOfDayGameState::matches(QString::fromUtf8(c.typed), QString::fromUtf8(c.phrase)), c.right) << c.typed;
    }
    // A wrong answer keeps the recall phase and shows the phrase it was.
    EXPECT_FALSE(s.check(QStringLiteral("pequenos pasos")));
    EXPECT_EQ(h.messages.last(), QStringLiteral("Era: Pequeños pasos"));
    EXPECT_EQ(s.phase(), Phase::recall);
    // A right answer moves on to another phrase and starts a fresh 8-second show.
    EXPECT_TRUE(s.check(QStringLiteral(" pequeños pasos ")));
    EXPECT_EQ(h.messages.last(), QStringLiteral("¡Excelente memoria!"));
    EXPECT_EQ(s.phrase(), QStringLiteral("Respira y continúa"));
    EXPECT_EQ(s.phase(), Phase::show);
    EXPECT_EQ(s.secondsLeft(), 8);
    h.timers->advance(2000ms);
    s.ready();  // "Estoy listo": recall at once, no tick after it
    EXPECT_EQ(s.phase(), Phase::recall);
    const int seconds = s.secondsLeft();
    // After ready(), ten more seconds leave the countdown unchanged, so no tick is running.
    h.timers->advance(10000ms);
    EXPECT_EQ(s.secondsLeft(), seconds);
}

TEST(AnagramGameState, ChecksUpperCasedTextAndMovesOn)
{
    QStringList messages;
    // The callbacks are given directly. The change callback is empty and only messages are
    // recorded.
    AnagramGameState s(platform::Rng(1), {{}, [&](const QString& m) { messages << m; }});
    QSet<QString> answers;
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(AnagramBank::words().contains(s.answer()));
        QString a = s.scrambled();
        QString b = s.answer();
        // Sorting both strings checks that the scramble uses exactly the answer's letters.
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);
        answers.insert(s.answer());
        s.next();
    }
    // Forty draws must give more than five different words, so next() does not stay on a few.
    EXPECT_GT(answers.size(), 5);
    // Right, lower case and padded.
    while (s.answer() != QStringLiteral("CALMA")) {
        s.next();
    }
    EXPECT_TRUE(s.check(QStringLiteral(" calma ")));
    EXPECT_EQ(s.score(), 1);
    EXPECT_EQ(messages.last(), QStringLiteral("¡Correcto!"));
    while (s.answer() != QStringLiteral("ENERGIA")) {
        s.next();
    }
    EXPECT_FALSE(s.check(QStringLiteral("energía")));  // the accent stays after upper-casing
    EXPECT_EQ(messages.last(), QStringLiteral("Era ENERGIA"));
    EXPECT_EQ(s.score(), 1);
    const int shown = int(messages.size());
    // Skipping gives no message and does not change the score.
    s.next();  // "Saltar"
    EXPECT_EQ(int(messages.size()), shown);
}

}  // namespace
}  // namespace plenora::test
