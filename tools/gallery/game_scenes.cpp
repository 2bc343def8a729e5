// The mind-games pages, each in a state worth looking at.
#include "gallery/scenes.h"

#include "data/app_database.h"
#include "data/database_provider.h"
#include "data/repositories/goal_repository.h"
#include "data/repositories/habit_repository.h"
#include "features/habits/games/challenges/goals_quiz_game.h"
#include "features/habits/games/challenges/habit_streak_game.h"
#include "features/habits/games/games_hub_screen.h"
#include "features/habits/games/memory/color_sequence_game.h"
#include "features/habits/games/memory/order_memory_game.h"
#include "features/habits/games/memory/pairs_game.h"
#include "features/habits/games/puzzles/anagram_game.h"
#include "features/habits/games/puzzles/mini_crossword_screen.h"
#include "features/habits/games/puzzles/sudoku9_screen.h"
#include "features/habits/games/puzzles/sudoku_screen.h"
#include "features/habits/games/puzzles/word_of_day_game.h"
#include "features/habits/games/puzzles/word_search_screen.h"
#include "platform/state/provider.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>

namespace gallery {

using namespace plenora;

namespace {

// One container over a scratch database with a few goals and habits, for every scene.
platform::ProviderContainer& container() { return sceneContainer(); }

// Set before anything is added, so the habits and goals go into the shared container only once,
// however many scenes call page; the other scene files use that same container.
bool seeded = false;

void seed()
{
    if (seeded) {
        return;
    }
    seeded = true;
    // Four habits of kind checkbox, among them one with an emoji and one with a long title.
    for (const char* t : {"Beber agua 💧", "Leer 20 minutos", "Meditar", "Caminar al sol con un título bastante largo"}) {
        container().read(habitRepositoryProvider)->addHabit(QStringLiteral("checkbox"), QString::fromUtf8(t));
    }
    for (const char* t : {"Correr 10K", "Aprender francés", "Ahorrar"}) {
        container().read(goalRepositoryProvider)->addGoal(QString::fromUtf8(t));
    }
}

// The brightness is ignored here because main applies the theme before it calls build; the page is
// made over the seeded shared container.
template <typename Page>
QWidget* page(Brightness)
{
    seed();
    return new Page(container());
}

void selectSudoku(QWidget* w)
{
    auto* s = static_cast<SudokuBoardScreen*>(w);
    s->selectCell(1, 2);
}

void findAWord(QWidget* w)
{
    auto* s = static_cast<WordSearchScreen*>(w);
    // Tapping the first and last cell of the first placed word selects that whole word. A single
    // tap on the second word's first cell then leaves a selection half made. This needs the
    // generator to have placed at least two words.
    const PlacedWord& p = s->state().gen().placed()[0];
    s->tapCell(p.cells.front().first, p.cells.front().second);
    s->tapCell(p.cells.back().first, p.cells.back().second);
    const PlacedWord& q = s->state().gen().placed()[1];
    s->tapCell(q.cells.front().first, q.cells.front().second);
}

void typeCrossword(QWidget* w)
{
    auto* s = static_cast<MiniCrosswordScreen*>(w);
    s->selectCell(0, 1);
    for (const char* l : {"a", "g", "u", "e"}) {
        s->typeLetter(QString::fromLatin1(l));
    }
    s->selectCell(1, 3);
    s->selectCell(1, 3);
    // Down the second word to its crossing with the third: SUEÑO meets BAÑO at the "Ñ".
    for (const QString& l : {QStringLiteral("s"), QStringLiteral("u"), QStringLiteral("e"), QStringLiteral("ñ")}) {
        s->typeLetter(l);
    }
}

// Runs a nested event loop for ms milliseconds, so the game's own timers fire while this step
// waits; control comes back only when the single-shot timer quits the loop.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Two rounds right (4 and 5 items), then a wrong first pick in the round of 6: the row goes back
// to the 4 slots of the next round.
void loseOrderMemory(QWidget* w)
{
    auto* g = static_cast<OrderMemoryGame*>(w);
    OrderMemoryGameState& s = g->state();
    // Each round waits 3100 ms before picking. The sequence is copied first, so the loop keeps its
    // items even if a click changes the state's own sequence.
    for (int round = 0; round < 2; ++round) {
        wait(3100);
        for (int icon : std::vector<int>(s.sequence())) {
            g->picks()[icon]->click();
        }
    }
    wait(3100);
    // Adding one modulo 6 always names a different icon than the first expected one, so the first
    // pick is wrong; for example, 5 gives 0 and 2 gives 3.
    g->picks()[(s.sequence()[0] + 1) % 6]->click();
}

void turnTwo(QWidget* w)
{
    auto* s = static_cast<PairsGame*>(w);
    // Two taps go straight to the state, on cards 0 and 1, with no clicks on the widgets.
    s->state().onTap(0);
    s->state().onTap(1);
}

void recall(QWidget* w)
{
    auto* s = static_cast<WordOfDayGame*>(w);
    // The state is moved on with ready() before text goes into the field, and no answer is
    // submitted.
    s->state().ready();
    s->field()->setPlainText(QStringLiteral("Pequeños pasos"));
}

}  // namespace

QList<Scene> gameScenes()
{
    // Each entry holds a name, a window size, a builder, an optional step run after show, and the
    // milliseconds to settle before rendering. game_order_memory_playing settles for 3300 ms,
    // which is past the 3100 ms that loseOrderMemory waits before each round.
    return {
        {QStringLiteral("games_hub"), QSize(1280, 720), page<GamesHubScreen>, {}, 400},
        {QStringLiteral("games_hub_narrow"), QSize(500, 720), page<GamesHubScreen>, {}, 400},
        {QStringLiteral("game_sudoku4"), QSize(700, 720), page<SudokuScreen>, selectSudoku, 300},
        {QStringLiteral("game_sudoku9"), QSize(1280, 720), page<Sudoku9Screen>, selectSudoku, 300},
        {QStringLiteral("game_word_search"), QSize(700, 720), page<WordSearchScreen>, findAWord, 400},
        {QStringLiteral("game_crossword"), QSize(1280, 720), page<MiniCrosswordScreen>, typeCrossword, 300},
        {QStringLiteral("game_crossword_narrow"), QSize(500, 1100), page<MiniCrosswordScreen>, typeCrossword, 300},
        {QStringLiteral("game_color_sequence"), QSize(700, 720), page<ColorSequenceGame>, {}, 200},
        {QStringLiteral("game_order_memory"), QSize(700, 600), page<OrderMemoryGame>, {}, 300},
        {QStringLiteral("game_order_memory_playing"), QSize(700, 600), page<OrderMemoryGame>, {}, 3300},
        {QStringLiteral("game_order_memory_lost"), QSize(1280, 600), page<OrderMemoryGame>, loseOrderMemory, 300},
        {QStringLiteral("game_order_memory_lost_narrow"), QSize(700, 600), page<OrderMemoryGame>, loseOrderMemory, 300},
        {QStringLiteral("game_pairs"), QSize(700, 720), page<PairsGame>, turnTwo, 350},
        {QStringLiteral("game_word_of_day"), QSize(700, 600), page<WordOfDayGame>, {}, 300},
        {QStringLiteral("game_word_of_day_recall"), QSize(700, 600), page<WordOfDayGame>, recall, 300},
        {QStringLiteral("game_anagram"), QSize(700, 600), page<AnagramGame>, {}, 300},
        {QStringLiteral("game_habit_streak"), QSize(700, 720), page<HabitStreakGame>, {}, 800},
        {QStringLiteral("game_goals_quiz"), QSize(700, 600), page<GoalsQuizGame>, {}, 800},
    };
}

}  // namespace gallery
