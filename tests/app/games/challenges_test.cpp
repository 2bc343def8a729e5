/*
 * Covers the habit challenge games: how quiz questions are built from goal and habit rows (two
 * fixed questions when there are none, and fallback options when too few titles exist), how the
 * quiz state scores a pass, and the streak and quiz pages on a temporary database. The pure
 * functions run with a seeded platform::Rng, so the shuffles repeat from run to run. Page tests go
 * through ChallengeTest. It inserts habits straight into the table, reads habit logs back in time
 * order, counts queued habit_logs inserts, and drops a table to make a page's read or write fail.
 */
#include "app/repositories/repository_fixture.h"

#include "core/theme/themed_label.h"
#include "data/repositories/goal_repository.h"
#include "data/repositories/habit_repository.h"
#include "features/habits/games/challenges/challenge_rules.h"
#include "features/habits/games/challenges/goals_quiz_game.h"
#include "features/habits/games/challenges/habit_streak_game.h"
#include "features/habits/games/game_kit.h"
#include "features/habits/week_start.h"
#include "platform/sql/connection.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/progress_ring.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QApplication>
#include <QSet>
#include <QTest>

namespace plenora::test {
namespace {

// --- quiz questions ------------------------------------------------------------------------------

std::vector<QuizRow> rows(const QString& prefix, int n)
{
    // Builds n rows. Each id is prefix plus index and each title is prefix, a space and the index,
    // so rows("Meta", 2) gives ("Meta0", "Meta 0") and ("Meta1", "Meta 1"). Answers are titles, as
    // checked further down.
    std::vector<QuizRow> out;
    for (int i = 0; i < n; ++i) {
        out.emplace_back(prefix + QString::number(i), prefix + QStringLiteral(" ") + QString::number(i));
    }
    return out;
}

TEST(BuildQuizQuestions, OptionsFallbacksAndCounts)
{
    // Seed 3 makes every buildQuizQuestions call below repeatable. Option order is still compared
    // as a set wherever it is shuffled.
    platform::Rng rng(3);
    // None: the two fixed questions, options as they stand.
    std::vector<QuizQuestion> qs = buildQuizQuestions({}, {}, rng);
    ASSERT_EQ(qs.size(), 2u);
    // The order of the two fixed questions is not checked, only which two appear.
    QSet<QString> texts{qs[0].question, qs[1].question};
    EXPECT_EQ(texts, QSet<QString>({QStringLiteral("¿Qué te ayuda a mantener constancia?"),
                                    QStringLiteral("¿Cuál es un buen hábito matutino?")}));
    for (const QuizQuestion& q : qs) {
        // The two fixed questions are told apart by their answer. Each one keeps its options in
        // the listed order.
        if (q.answer == QStringLiteral("Rutina diaria")) {
            EXPECT_EQ(q.options, QStringList({"Rutina diaria", "Azar", "Olvidar metas", "No planificar"}));
        } else {
            EXPECT_EQ(q.options, QStringList({"Ejercicio suave", "Saltar desayuno", "Pantallas 2h", "Ninguno"}));
        }
    }
    // One goal: its title and the three goal fallbacks.
    qs = buildQuizQuestions({{QStringLiteral("g"), QStringLiteral("Correr")}}, {}, rng);
    ASSERT_EQ(qs.size(), 1u);
    EXPECT_EQ(qs[0].question, QStringLiteral("¿Cuál es una de tus metas registradas?"));
    // The goal's own title plus the three goal fallbacks, in any order.
    EXPECT_EQ(QSet<QString>(qs[0].options.begin(), qs[0].options.end()),
              QSet<QString>({"Correr", "Descanso", "Organización", "Creatividad"}));
    EXPECT_EQ(qs[0].answer, QStringLiteral("Correr"));

    struct Case {
        int goals;
        int habits;
        size_t questions;
        std::vector<int> optionCounts;  // the same for every question
    };
    // The option count is not always four. With three goals each question gets its title and the
    // two other titles (three options) and no fallback, while with two goals the single other
    // title is topped up with two fallbacks.
    const Case cases[] = {
        {2, 0, 2, {4}},   // one other + two fallbacks
        {3, 0, 3, {3}},   // two others, no fallbacks
        {4, 0, 4, {4}},
        {0, 1, 1, {4}},
        {7, 7, 10, {4}},  // the first five of each
    };
    for (const Case& c : cases) {
        qs = buildQuizQuestions(rows(QStringLiteral("Meta"), c.goals), rows(QStringLiteral("Hábito"), c.habits), rng);
        EXPECT_EQ(qs.size(), c.questions) << c.goals << '/' << c.habits;
        QSet<QString> answers;
        for (const QuizQuestion& q : qs) {
            // Only optionCounts[0] is read. It holds for every question of the case.
            EXPECT_EQ(q.options.size(), c.optionCounts[0]) << c.goals << '/' << c.habits;
            EXPECT_TRUE(q.options.contains(q.answer));
            answers.insert(q.answer);
        }
        // With seven goals and seven habits the answers cover titles 0 to 4 of each list but not
        // "Meta 5", so rows past the fifth are not asked about.
        if (c.goals == 7) {
            for (int i = 0; i < 5; ++i) {
                EXPECT_TRUE(answers.contains(QStringLiteral("Meta ") + QString::number(i)));
                EXPECT_TRUE(answers.contains(QStringLiteral("Hábito ") + QString::number(i)));
            }
            EXPECT_FALSE(answers.contains(QStringLiteral("Meta 5")));
        }
    }
    // Habit questions use the habit fallbacks.
    qs = buildQuizQuestions({}, {{QStringLiteral("h"), QStringLiteral("Yoga")}}, rng);
    EXPECT_EQ(QSet<QString>(qs[0].options.begin(), qs[0].options.end()), QSet<QString>({"Yoga", "Meditar", "Leer", "Caminar"}));
}

TEST(GoalsQuizGameState, APassEndsWithTheRunningScoreOnlyWhenAboveZero)
{
    GoalsQuizGameState s;
    // With no questions loaded, an answer yields no message and the call returns normally.
    EXPECT_FALSE(s.answer(QStringLiteral("x")).has_value());  // no questions
    platform::Rng rng(1);
    s.setQuestions(buildQuizQuestions(rows(QStringLiteral("Meta"), 3), {}, rng));
    // An all-wrong pass: no message.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(s.answer(QStringLiteral("nada")).has_value());
    }
    EXPECT_EQ(s.index(), 0);
    EXPECT_EQ(s.score(), 0);
    // Two right answers in the next pass; the message names the running total.
    s.answer(s.questions()[0].answer);
    s.answer(s.questions()[1].answer);
    EXPECT_EQ(s.answer(QStringLiteral("nada")), QStringLiteral("Ronda completa · 2 aciertos"));
    // The score is not reset between passes. One more right answer in the next pass makes the
    // message count 3.
    s.answer(s.questions()[0].answer);
    s.answer(QStringLiteral("nada"));
    EXPECT_EQ(s.answer(QStringLiteral("nada")), QStringLiteral("Ronda completa · 3 aciertos"));
}

// --- pages on a temp database --------------------------------------------------------------------

class ChallengeTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        // The window is shown only by open(), after the page has been built.
        window = std::make_unique<QWidget>();
        window->resize(700, 800);
    }
    void TearDown() override
    {
        window.reset();
        RepositoryTest::TearDown();
    }
    // The repository from the container. putHabit uses its userId so that the inserted habits
    // belong to the same user the pages read for.
    HabitRepository& habits() { return *container->read(habitRepositoryProvider); }

    void putHabit(const QString& id, const QString& title)
    {
        // Written straight into the habits table, status "pending", stamped with frozenNow().
        await(db().insert(db().habits(), HabitsCompanion::insert(id, habits().userId(), frozenNow(),
                                                                 QStringLiteral("pending"), title, {})));
    }
    std::vector<HabitLog> logs()
    {
        const auto& t = db().habitLogs();
        // Ordered by loggedAt, so the logs come back in the order they are dated.
        return await(db().select(t).orderBy({t.loggedAt().asc()}).get());
    }
    int queuedLogInserts()
    {
        int n = 0;
        for (const Queued& q : queued()) {
            // Only queued habit_logs inserts count. Each mark that writes a log adds one, and a
            // mark that writes nothing adds none.
            n += q.entity == QStringLiteral("habit_logs") && q.operation == QStringLiteral("insert") ? 1 : 0;
        }
        return n;
    }
    void breakTable(const char* table)
    {
        // Dropping the table makes every later read or write of it fail.
        const QString sql = QStringLiteral("DROP TABLE ") + QString::fromLatin1(table);
        QFuture<bool> done = db().onWorker([sql](platform::sql::Connection& c) {
            c.execute(sql);
            return true;
        });
        // Blocks until the drop has run, so the test goes on only once the table is gone.
        done.waitForFinished();
    }
    template <typename Page>
    Page* open()
    {
        // Owned by the window, and sized to it so the page lays out as it would on screen.
        auto* page = new Page(*container, window.get());
        page->resize(window->size());
        window->show();
        return page;
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(ChallengeTest, StreakMarksWriteTodaysLogAndCountTowardThree)
{
    putHabit(QStringLiteral("h1"), QStringLiteral("Agua"));
    putHabit(QStringLiteral("h2"), QStringLiteral("Leer"));
    putHabit(QStringLiteral("h3"), QStringLiteral("Meditar"));
    putHabit(QStringLiteral("h4"), QStringLiteral("Yoga"));
    auto* page = open<HabitStreakGame>();
    QStringList messages;
    QObject::connect(platform::ui::SnackBar::of(page), &platform::ui::SnackBar::messageShown,
                     [&](const QString& t) { messages << t; });
    // The cards come from an asynchronous read, so the test waits until all four habits are shown.
    ASSERT_TRUE(waitUntil([&] { return page->habitCards().size() == 4; }));
    EXPECT_FALSE(page->isEmptyHintShown());
    struct Step {
        const char* id;
        const char* percent;
        const char* counter;
        int messages;
    };
    // Three marks fill the ring. Done/3 gives 33% and 67%, a fourth shows 100% while the counter
    // reads 4/3, the third mark brings the completion message, and the fourth brings a second
    // message.
    const Step steps[] = {
        {"h1", "33%", "1/3 · refuerza tu constancia", 0},
        {"h1", "33%", "1/3 · refuerza tu constancia", 0},  // already marked: nothing written
        {"h2", "67%", "2/3 · refuerza tu constancia", 0},
        {"h3", "100%", "3/3 · refuerza tu constancia", 1},
        {"h4", "100%", "4/3 · refuerza tu constancia", 2},
    };
    EXPECT_EQ(page->ring()->percentageText(), QStringLiteral("0%"));
    EXPECT_EQ(page->counter()->text(), QStringLiteral("0/3 · refuerza tu constancia"));
    int written = 0;
    for (const Step& s : steps) {
        // Checked before the mark: marking a habit that is already done writes nothing, so written
        // is not bumped.
        const bool again = page->state().isDone(QString::fromLatin1(s.id));
        await(page->mark(QString::fromLatin1(s.id)));
        written += again ? 0 : 1;
        EXPECT_EQ(page->ring()->percentageText(), QString::fromLatin1(s.percent)) << s.id;
        EXPECT_EQ(page->counter()->text(), QString::fromUtf8(s.counter)) << s.id;
        // A second message may still be waiting behind the first, so shown and waiting messages
        // are counted together.
        EXPECT_EQ(messages.size() + platform::ui::SnackBar::of(page)->waiting(), s.messages) << s.id;  // shown or waiting
        // Each mark that writes queues exactly one habit_logs insert.
        EXPECT_EQ(queuedLogInserts(), written);
    }
    EXPECT_EQ(messages.value(0), QStringLiteral("¡Reto del día completado! 🎉"));
    // Wednesday: day 2, two whole days after the week start, as the habits page ticks it.
    for (const HabitLog& log : logs()) {
        EXPECT_EQ(log.dayOfWeek(), 2);
        // 2 × 86,400,000 ms puts the log at the start of its day, two whole days after
        // weekStart().
        EXPECT_EQ(log.loggedAt(), weekStart().addMSecs(2LL * 86'400'000));
        EXPECT_TRUE(log.completed());
    }
    EXPECT_EQ(logs().size(), 4u);

    // Reopening starts the count again; the logs stay.
    delete page;
    auto* again = open<HabitStreakGame>();
    // The done count belongs to the page instance and is not rebuilt from the stored logs. A fresh
    // page starts at 0 while the four logs remain.
    EXPECT_EQ(again->state().doneCount(), 0);
    EXPECT_EQ(again->counter()->text(), QStringLiteral("0/3 · refuerza tu constancia"));
    EXPECT_EQ(logs().size(), 4u);
}

TEST_F(ChallengeTest, StreakDayIndexFollowsTheWeekdayAndADoubleTapWritesOnce)
{
    putHabit(QStringLiteral("h1"), QStringLiteral("Agua"));
    struct Case {
        QDate date;
        int day;
    };
    const Case cases[] = {{QDate(2025, 6, 22), 6}, {QDate(2025, 6, 16), 0}};  // a Sunday, a Monday
    for (const Case& c : cases) {
        // 21:00 on each date. The day index comes from the fixed clock.
        platform::Clock::setFixed(QDateTime(c.date, QTime(21, 0)));
        auto* page = open<HabitStreakGame>();
        // Both marks start before either is awaited, so the second one arrives while the first
        // write is still in flight.
        QCoro::Task<void> first = page->mark(QStringLiteral("h1"));
        QCoro::Task<void> second = page->mark(QStringLiteral("h1"));  // while the first is written
        await(std::move(first));
        await(std::move(second));
        const std::vector<HabitLog> all = logs();
        const auto it = std::find_if(all.begin(), all.end(), [&](const HabitLog& l) { return l.dayOfWeek() == c.day; });
        ASSERT_NE(it, all.end()) << c.day;
        // Monday logs at weekStart() itself and Sunday six days later, so the week these logs
        // count from starts on Monday.
        EXPECT_EQ(it->loggedAt(), weekStart().addMSecs(qint64(c.day) * 86'400'000));
        EXPECT_EQ(page->state().doneCount(), 1);
        delete page;
    }
    // One insert for each of the two dates, even though each page was marked twice.
    EXPECT_EQ(queuedLogInserts(), 2);  // one write per visit
}

TEST_F(ChallengeTest, StreakWithoutHabitsShowsTheHintAndAFailedWriteCountsNothing)
{
    auto* page = open<HabitStreakGame>();
    // No habits: the page shows its hint instead of cards.
    ASSERT_TRUE(waitUntil([&] { return page->isEmptyHintShown(); }));
    EXPECT_EQ(page->ring()->percentageText(), QStringLiteral("0%"));
    breakTable("habit_logs");
    // "ghost" is no shown habit. With habit_logs dropped the write fails and the task rethrows.
    EXPECT_ANY_THROW(await(page->mark(QStringLiteral("ghost"))));
    // A failed write neither counts toward the goal nor leaves the habit marked busy, so it could
    // be tapped again.
    EXPECT_EQ(page->state().doneCount(), 0);
    EXPECT_FALSE(page->state().isBusy(QStringLiteral("ghost")));
}

TEST_F(ChallengeTest, QuizBuildsFromTheFirstListsAndAnswersByText)
{
    await(container->read(goalRepositoryProvider)->addGoal(QStringLiteral("Correr")));
    auto* page = open<GoalsQuizGame>();
    // The back button exists before loading ends, so the page can be left while it waits.
    EXPECT_NE(page->scaffold()->backButton(), nullptr);  // a way back while it loads
    ASSERT_TRUE(waitUntil([&] { return page->state().loaded(); }));
    EXPECT_FALSE(page->isLoading());
    ASSERT_EQ(page->state().questions().size(), 1u);
    // One goal gives one question with its title and three fallbacks, so four buttons.
    ASSERT_EQ(page->optionButtons().size(), 4);
    EXPECT_EQ(page->scaffold()->titleLabel()->text(), QStringLiteral("Quiz de metas · 0"));
    QStringList messages;
    QObject::connect(platform::ui::SnackBar::of(page), &platform::ui::SnackBar::messageShown,
                     [&](const QString& t) { messages << t; });
    for (games::PadButton* b : page->optionButtons()) {
        if (b->text() == QStringLiteral("Correr")) {
            b->click();
        }
    }
    // The click's effects on the title and the snack bar are delivered by the event loop.
    QApplication::processEvents();
    EXPECT_EQ(page->scaffold()->titleLabel()->text(), QStringLiteral("Quiz de metas · 1"));
    // With one question, a single right answer ends the pass, and the running score is 1.
    EXPECT_EQ(messages, QStringList({QStringLiteral("Ronda completa · 1 aciertos")}));
    // Goals added later are not followed.
    await(container->read(goalRepositoryProvider)->addGoal(QStringLiteral("Nadar")));
    QApplication::processEvents();
    EXPECT_EQ(page->state().questions().size(), 1u);
}

TEST_F(ChallengeTest, AFailedReadSaysSoAndKeepsTheWayBack)
{
    // Dropped before the page opens, so its first read fails.
    breakTable("goals");
    auto* page = open<GoalsQuizGame>();
    ASSERT_TRUE(waitUntil([&] { return page->isFailureShown(); }));
    EXPECT_FALSE(page->state().loaded());
    EXPECT_TRUE(page->scaffold()->backButton()->isVisible());
    const auto labels = page->findChildren<ThemedLabel*>();
    // The failure text must be both present and visible, next to the visible back button.
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](ThemedLabel* l) {
        return l->text() == QStringLiteral("No se pudieron leer tus metas y hábitos.") && l->isVisible();
    }));
}

}  // namespace
}  // namespace plenora::test
