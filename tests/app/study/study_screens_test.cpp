/*
 * Widget tests for the study hub, the lesson quiz, the flashcard review screen and the page stack
 * that hosts them. They run against a fake HTTP server that serves article summaries and the test
 * database from RepositoryTest. The fixture seeds sessions and cards, registers articles and opens
 * screens inside one shown window. Each test then clicks through the screens and checks both
 * widget state and the stored rows. Async work is awaited with waitUntil and settle instead of
 * sleeps, and due times are set relative to frozenNow and moved with Clock::advance.
 */
#include "features/study/flashcard_review_screen.h"
#include "features/study/study_lesson_screen.h"
#include "features/study/study_page_stack.h"
#include "features/study/study_screen.h"

#include "app/repositories/repository_fixture.h"
#include "core/config/service_settings.h"
#include "core/theme/themed_label.h"
#include "data/repositories/flashcard_repository.h"
#include "features/auth/auth_notifier.h"
#include "features/recommendations/user_learning_service.h"
#include "platform/store/preference_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/snack_bar.h"
#include "router/app_router.h"
#include "shared/widgets/action_chip.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/progress_ring.h"
#include "shared/widgets/sub_page_scaffold.h"
#include "support/fake_http_server.h"
#include "support/settle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace plenora::test {
namespace {

using platform::Clock;

// Builds n sentences numbered from 1. article() joins them into a summary extract, so the fact
// count drives what a lesson builds. The tests expect 3, 4 and 5 facts to give that many
// questions, 6 and 8 facts to give 5 questions, and 8 facts to give 6 cards. An n of zero gives an
// empty list.
QStringList numberedFacts(int n)
{
    QStringList facts;
    for (int i = 1; i <= n; ++i) {
        facts.append(QStringLiteral("Dato número %1 sobre el tema de hoy.").arg(i));
    }
    return facts;
}

// Fixture shared by every test below. It owns the fake server and the window, and it keeps the
// last page stack opened by openLesson or openReview.
class StudyPagesTest : public RepositoryTest {
protected:
    // The encyclopedia URL is pointed at the fake server so every summary request lands there. The
    // window is shown and activated because the focus and key tests need an active window.
    void SetUp() override
    {
        RepositoryTest::SetUp();
        ServiceSettings::set(ServiceSettings::Key::EncyclopediaUrl, server.baseUrl().toString());
        window = std::make_unique<QWidget>();
        window->resize(700, 900);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The window goes first, so the screens, stacks and dialogs parented to it are deleted before
    // the base fixture tears down.
    void TearDown() override
    {
        window.reset();
        RepositoryTest::TearDown();
    }

    // The summary of a topic: an article of n facts.
    void article(const QString& topic, int facts)
    {
        // The route is the summary path with the topic appended verbatim, so letter case matters.
        // That is why the hub test registers both "Astronomía" and "astronomía".
        nlohmann::json body{{"title", topic.toStdString()},
                            {"extract", numberedFacts(facts).join(QLatin1Char(' ')).toStdString()}};
        server.on("GET", QStringLiteral("/api/rest_v1/page/summary/") + topic,
                  FakeHttpReply::json(QByteArray::fromStdString(body.dump())));
    }

    // Stores a pending session whose duration is progress / 2 in integer minutes. For example, 40
    // gives the "20 min" the hub shows and 100 gives "50 min". sessionDate equals updatedAt, which
    // sets where the session sorts.
    void putSession(const QString& id, const QString& topic, int progress, const QDateTime& updatedAt)
    {
        await(db().insert(db().studySessions(),
                          StudySessionsCompanion::insert(id, kGuest, updatedAt, QStringLiteral("pending"), topic,
                                                         {.durationMinutes = qint64(progress / 2),
                                                          .progress = qint64(progress),
                                                          .sessionDate = std::optional<QDateTime>(updatedAt)})));
    }
    // The back is always "reverso de " followed by the front, which the review tests compare
    // against after a flip. A null next leaves nextReview unset; the delete test shows such cards
    // still count as due.
    void putCard(const QString& id, const QString& session, const QString& front, std::optional<QDateTime> next)
    {
        await(db().insert(db().flashcards(),
                          FlashcardsCompanion::insert(id, kGuest, frozenNow(), QStringLiteral("pending"), session, front,
                                                      QStringLiteral("reverso de ") + front, {.nextReview = next})));
    }
    // Newest updatedAt first, the same order the hub is expected to list sessions in, so index 0
    // is the most recent.
    std::vector<StudySession> storedSessions()
    {
        const auto& t = db().studySessions();
        return await(db().select(t).orderBy({t.updatedAt().desc()}).get());
    }
    // Returns nullopt once the row is gone, which the delete test relies on.
    std::optional<StudySession> storedSession(const QString& id)
    {
        const auto& t = db().studySessions();
        return await(db().select(t).where(t.id().equals(id)).getSingleOrNull());
    }
    qint64 storedCards(const QString& session)
    {
        const auto& t = db().flashcards();
        return await(db().select(t).where(t.studySessionId().equals(session)).count());
    }

    // Waits until the hub lists as many sessions as are stored, then drains the database work it
    // started. The screen is parented to the window, so TearDown deletes it.
    StudyScreen* openHome()
    {
        auto* screen = new StudyScreen(*container, window.get());
        screen->resize(window->size());
        screen->show();
        EXPECT_TRUE(waitUntil([&] { return screen->sessions().size() == storedSessions().size(); }));
        settle(db());
        return screen;
    }

    // Any Dialog child of the window, or nullptr when none is open. press uses it to detect that a
    // dialog has closed.
    platform::ui::Dialog* dialog() { return window->findChild<platform::ui::Dialog*>(); }
    // Returns nullptr after a failed expectation, so callers follow it with ASSERT_TRUE.
    platform::ui::Dialog* waitDialog()
    {
        EXPECT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
        return dialog();
    }
    // Clicks the action button whose text equals label exactly, then waits for the dialog to
    // leave. ASSERT_TRUE here returns only from this helper, and a missing label is reported
    // through ADD_FAILURE.
    void press(platform::ui::Dialog* d, const QString& label)
    {
        ASSERT_TRUE(d);
        for (QPushButton* b : d->actionButtons()) {
            if (b->text() == label) {
                b->click();
                EXPECT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
                return;
            }
        }
        ADD_FAILURE() << "no button " << label.toStdString();
    }
    // The title is found by its object name. An empty string comes back when no label carries that
    // name.
    static QString dialogTitle(platform::ui::Dialog* d)
    {
        for (QLabel* l : d->findChildren<QLabel*>()) {
            if (l->objectName() == QStringLiteral("plenoraDialogTitle")) {
                return l->text();
            }
        }
        return {};
    }

    // First waits for a lesson to reach the top, then for its article loading to finish, with a
    // longer 10 s limit. It returns nullptr if no lesson appears.
    StudyLessonScreen* lessonOn(StudyPageStack* stack)
    {
        EXPECT_TRUE(waitUntil([&] { return qobject_cast<StudyLessonScreen*>(stack->top()) != nullptr; }));
        auto* lesson = qobject_cast<StudyLessonScreen*>(stack->top());
        EXPECT_TRUE(lesson && waitUntil([&] { return !lesson->isLoading(); }, std::chrono::seconds(10)));
        return lesson;
    }

    // A page stack in the window with a lesson of one stored session on top.
    StudyLessonScreen* openLesson(const QString& sessionId, const QString& topic)
    {
        stack = new StudyPageStack(new QWidget(), window.get());
        stack->resize(window->size());
        stack->show();
        stack->push(new StudyLessonScreen(*container, sessionId, topic));
        return lessonOn(stack);
    }

    // Returns once the review has either loaded cards or shown its empty state, so it serves both
    // outcomes.
    FlashcardReviewScreen* openReview(std::optional<QString> session)
    {
        stack = new StudyPageStack(new QWidget(), window.get());
        stack->resize(window->size());
        stack->show();
        auto* review = new FlashcardReviewScreen(*container, session);
        stack->push(review);
        EXPECT_TRUE(waitUntil([&] { return !review->cards().empty() || review->isEmptyShown(); }));
        settle(db());
        return review;
    }

    // Answers the current question by its tile: right or wrong.
    static void answerBy(StudyLessonScreen* lesson, bool right)
    {
        const StudyQuestion& q = lesson->questions()[size_t(lesson->questionIndex())];
        for (LessonOptionTile* tile : lesson->optionTiles()) {
            if ((tile->text() == q.correctAnswer) == right) {
                tile->click();
                return;
            }
        }
    }

    FakeHttpServer server;
    std::unique_ptr<QWidget> window;
    // Null until openLesson or openReview runs. Tests that delete it reopen a page before using it
    // again.
    StudyPageStack* stack = nullptr;
};

// Pins the scoring values the quiz test below relies on.
TEST_F(StudyPagesTest, ScoringTable)
{
    struct Case {
        int n;
        std::vector<int> during;
    };
    // progressAfter(i, n) gives the progress stored after answering question i (counted from 0)
    // while more remain. For example, with 4 questions it gives 20, 40 and 60. The loop stops
    // before the last question, which gets finalProgress instead.
    for (const Case& c : {Case{3, {27, 53}}, Case{4, {20, 40, 60}}, Case{5, {16, 32, 48, 64}}}) {
        for (int i = 0; i + 1 < c.n; ++i) {
            EXPECT_EQ(LessonScoring::progressAfter(i, c.n), c.during[size_t(i)]) << c.n << " " << i;
        }
    }
    struct Final {
        int correct, n, score, progress, minutes;
    };
    // Per the table, score rounds to the nearest percent (2/3 gives 67, 1/3 gives 33).
    // finalProgress equals the score except that 0 becomes 10. durationMinutes maps 100 to 50, 75
    // to 40, 33 to 15 and 10 to 5.
    for (const Final& f : {Final{5, 5, 100, 100, 50}, Final{4, 5, 80, 80, 40}, Final{0, 5, 0, 10, 5}, Final{3, 4, 75, 75, 40},
                           Final{1, 3, 33, 33, 15}, Final{2, 3, 67, 67, 35}, Final{1, 4, 25, 25, 15}}) {
        const int score = LessonScoring::score(f.correct, f.n);
        EXPECT_EQ(score, f.score) << f.correct << "/" << f.n;
        EXPECT_EQ(LessonScoring::finalProgress(score), f.progress);
        EXPECT_EQ(LessonScoring::durationMinutes(f.progress), f.minutes);
    }
    EXPECT_EQ(LessonScoring::durationMinutes(16), 10);
}

// Plays whole quizzes and checks the stored progress after each answer, the final minutes and the
// closing dialog.
TEST_F(StudyPagesTest, QuizWritesProgressAndEndsWithTheDialog)
{
    struct Case {
        int facts;
        int right;
        std::vector<int> progress;  // after each question, the last one final
        const char* title;
        int minutes;
    };
    // In each progress list, the entries before the last come from progressAfter and the last from
    // finalProgress. For example, 6 facts give 5 questions, and 4 right give score 80, so progress
    // 80 and 40 minutes.
    const std::vector<Case> cases{
        {5, 5, {16, 32, 48, 64, 100}, "¡Felicidades!", 50},
        {6, 4, {16, 32, 48, 64, 80}, "¡Felicidades!", 40},
        {5, 0, {16, 32, 48, 64, 10}, "Sesión terminada", 5},
        {4, 3, {20, 40, 60, 75}, "Sesión terminada", 40},
        {3, 3, {27, 53, 100}, "¡Felicidades!", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.facts) + " facts, " + std::to_string(c.right) + " right");
        // Ids differ per case because two cases share the topic Tema5 and reuse the same article.
        const QString id = QStringLiteral("s%1-%2").arg(c.facts).arg(c.right);
        const QString topic = QStringLiteral("Tema%1").arg(c.facts);
        article(topic, c.facts);
        putSession(id, topic, 0, frozenNow());
        StudyLessonScreen* lesson = openLesson(id, topic);
        ASSERT_TRUE(lesson);
        const int n = int(lesson->questions().size());
        // Ties the question count built from the article to the length of the expected progress
        // list.
        ASSERT_EQ(n, int(c.progress.size()));
        EXPECT_EQ(lesson->title(), QStringLiteral("Estudiando: ") + topic);
        ASSERT_TRUE(lesson->readingCard());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(lesson->quizHeading()->text(), QStringLiteral("Lección %1 de %2").arg(i + 1).arg(n));
            EXPECT_FALSE(lesson->nextButton()->isVisibleTo(lesson));
            // The first c.right questions are answered correctly and the rest wrongly.
            answerBy(lesson, i < c.right);
            EXPECT_TRUE(lesson->isAnswered());
            // A second tap changes nothing.
            answerBy(lesson, true);
            ASSERT_TRUE(lesson->nextButton()->isVisibleTo(lesson));
            EXPECT_EQ(lesson->nextButton()->text(), i + 1 < n ? QStringLiteral("Siguiente") : QStringLiteral("Ver resultados"));
            const auto marks = lesson->optionTiles();
            // Whatever tile was tapped, exactly one tile ends up marked correct. This also shows
            // that the second tap did not mark another.
            EXPECT_EQ(std::count_if(marks.begin(), marks.end(),
                                    [](LessonOptionTile* t) { return t->mark() == LessonOptionTile::Mark::correct; }),
                      1);
            lesson->nextButton()->click();
            const int want = c.progress[size_t(i)];
            // Progress is checked per question, which proves each Next click writes before the
            // next answer.
            ASSERT_TRUE(waitUntil([&] { return storedSession(id)->progress() == want; })) << i;
        }
        EXPECT_EQ(lesson->correctCount(), c.right);
        EXPECT_EQ(storedSession(id)->durationMinutes(), c.minutes);
        platform::ui::Dialog* d = waitDialog();
        ASSERT_TRUE(d);
        EXPECT_EQ(dialogTitle(d), QString::fromUtf8(c.title));
        auto* text = d->findChild<QLabel*>(QStringLiteral("lessonResultText"));
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->text().endsWith(QStringLiteral("\n\nRespondiste %1 de %2 correctamente.").arg(c.right).arg(n)));
        // Integer form of right / n < 80%, which avoids division. For example, 4 of 5 gives 400 <
        // 400, which is false, so the congratulations text is expected; 3 of 4 gives 300 < 320, so
        // the effort text is expected.
        if (c.right * 100 < 80 * n) {
            EXPECT_TRUE(text->text().startsWith(QStringLiteral("¡Buen esfuerzo! Repasa e intenta de nuevo para mejorar.")));
        } else {
            // The paragraph before the first blank line must be one of the service's
            // congratulation texts.
            EXPECT_TRUE(StudyApiService::congratsTexts().contains(text->text().section(QStringLiteral("\n\n"), 0, 0)));
        }
        press(d, QStringLiteral("Continuar"));
        // "Continuar" pops the lesson. The stack is then deleted so the next case builds a fresh
        // one.
        EXPECT_TRUE(waitUntil([&] { return stack->top() == nullptr; }));
        delete stack;
        stack = nullptr;
    }
}

// A 404 summary leaves the lesson with no reading card and no card section. It shows 5 generic
// questions that name the topic and stores no cards.
TEST_F(StudyPagesTest, FailedFetchShowsOnlyTheGenericQuiz)
{
    putSession(QStringLiteral("s"), QStringLiteral("Nada"), 0, frozenNow());
    server.on("GET", QStringLiteral("/api/rest_v1/page/summary/Nada"), FakeHttpReply::withStatus(404));
    StudyLessonScreen* lesson = openLesson(QStringLiteral("s"), QStringLiteral("Nada"));
    ASSERT_TRUE(lesson);
    EXPECT_FALSE(lesson->readingCard());
    EXPECT_FALSE(lesson->cardsSection());
    ASSERT_EQ(lesson->questions().size(), 5u);
    EXPECT_EQ(lesson->promptLabel()->text(), QStringLiteral("¿Cuál es el propósito principal de Nada?"));
    EXPECT_EQ(storedCards(QStringLiteral("s")), 0);
    // The summary was asked twice: by the page and once more for the questions.
    EXPECT_EQ(server.requests().size(), 2);
}

// The first visit with 4 facts stores 4 cards. The second visit with 8 facts shows 6 on the page
// but keeps the 4 stored ones.
TEST_F(StudyPagesTest, ContinuedSessionKeepsItsFirstCardsAndTheCardButtonCycles)
{
    putSession(QStringLiteral("s"), QStringLiteral("Luna"), 40, frozenNow());
    article(QStringLiteral("Luna"), 4);
    StudyLessonScreen* first = openLesson(QStringLiteral("s"), QStringLiteral("Luna"));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->flashcards().size(), 4u);
    EXPECT_EQ(storedCards(QStringLiteral("s")), 4);
    // The card: a tap turns it over; the button goes through the cards and back to the first.
    EXPECT_EQ(first->flashcardText()->text(), first->flashcards()[0].front);
    // A click on the card turns it over, so the text switches to the back.
    QTest::mouseClick(first->flashcardCard(), Qt::LeftButton);
    EXPECT_EQ(first->flashcardText()->text(), first->flashcards()[0].back);
    QStringList labels;
    for (int i = 0; i < 4; ++i) {
        labels << first->cardPosition()->text() + QStringLiteral(" ") + first->cardButton()->text();
        first->cardButton()->click();
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("1/4 Siguiente tarjeta"), QStringLiteral("2/4 Siguiente tarjeta"),
                                   QStringLiteral("3/4 Siguiente tarjeta"), QStringLiteral("4/4 Volver al inicio")}));
    // After the fourth click the index wraps to 0 and the card is face up again.
    EXPECT_EQ(first->cardIndex(), 0);
    EXPECT_FALSE(first->isCardFlipped());
    // This also deletes the first lesson. openLesson below installs a new stack.
    delete stack;

    // Reopened with another article: the page shows the new cards, the stored ones stay.
    article(QStringLiteral("Luna"), 8);
    StudyLessonScreen* again = openLesson(QStringLiteral("s"), QStringLiteral("Luna"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->flashcards().size(), 6u);
    EXPECT_EQ(storedCards(QStringLiteral("s")), 4);
    // The first answer overwrites the stored progress.
    answerBy(again, true);
    again->nextButton()->click();
    // 16 is progressAfter(0, 5), so the 8-fact article gave 5 questions. The stored 40 is
    // replaced, not raised.
    EXPECT_TRUE(waitUntil([&] { return storedSession(QStringLiteral("s"))->progress() == 16; }));

    // "Repasar" opens the review of this lesson's cards over the lesson.
    again->reviewButton()->click();
    auto* review = qobject_cast<FlashcardReviewScreen*>(stack->top());
    ASSERT_TRUE(review);
    EXPECT_EQ(review->title(), QStringLiteral("Repasar lección"));
    // The review loads the 4 stored cards, not the 6 on the page.
    ASSERT_TRUE(waitUntil([&] { return review->cards().size() == 4; }));
    review->backButton()->click();
    // Back pops only the review and leaves the lesson on top.
    EXPECT_TRUE(waitUntil([&] { return stack->top() == again; }));
}

// Three cards are overdue by 300, 200 and 100 seconds, and D is due in three days, so the daily
// review holds A, B and C.
TEST_F(StudyPagesTest, DueReviewGoodOnEachShowsACThenBThenEmpty)
{
    putCard(QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("A"), frozenNow().addSecs(-300));
    putCard(QStringLiteral("b"), QStringLiteral("s"), QStringLiteral("B"), frozenNow().addSecs(-200));
    putCard(QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("C"), frozenNow().addSecs(-100));
    putCard(QStringLiteral("d"), QStringLiteral("s"), QStringLiteral("D"), frozenNow().addDays(3));
    FlashcardReviewScreen* review = openReview(std::nullopt);
    EXPECT_EQ(review->title(), QStringLiteral("Repaso del día"));
    QStringList shown;
    // Each pass reads the front, flips, rates with button 2 and waits for the queue to shrink by
    // one. The loop stops early if the empty state appears.
    for (int i = 0; i < 3 && !review->isEmptyShown(); ++i) {
        shown << review->cardText()->text();
        // The hint shows and the rating row stays hidden until the card is flipped.
        EXPECT_TRUE(review->hint()->isVisibleTo(review));
        EXPECT_FALSE(review->ratingRow()->isVisibleTo(review));
        QTest::mouseClick(review->card(), Qt::LeftButton);
        EXPECT_EQ(review->cardText()->text(), QStringLiteral("reverso de ") + shown.last());
        ASSERT_TRUE(review->ratingRow()->isVisibleTo(review));
        const int before = int(review->cards().size());
        review->ratingButtons()[2]->click();
        ASSERT_TRUE(waitUntil([&] { return int(review->cards().size()) == before - 1; }));
        settle(db());
    }
    // The expected order is A, C, B, not the due order A, B, C.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")}));
    EXPECT_TRUE(review->isEmptyShown());
}

// Rating 0 on the only due card after one minute keeps it in the queue, face up again, with
// repetitions reset and due now.
TEST_F(StudyPagesTest, AgainComesBackUnflippedAndSessionReviewCycles)
{
    putCard(QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("A"), frozenNow().addSecs(-60));
    FlashcardReviewScreen* review = openReview(std::nullopt);
    ASSERT_EQ(review->positionLabel()->text(), QStringLiteral("1 / 1"));
    review->flip();
    Clock::advance(std::chrono::minutes(1));
    const int emissionsBefore = 0;
    int emissions = emissionsBefore;
    // cardsShown is counted so the wait ends only after the screen has redrawn its queue following
    // the rating.
    QObject::connect(review, &FlashcardReviewScreen::cardsShown, review, [&] { ++emissions; });
    review->ratingButtons()[0]->click();
    ASSERT_TRUE(waitUntil([&] { return emissions > 0; }));
    EXPECT_FALSE(review->isEmptyShown());
    EXPECT_EQ(review->cardText()->text(), QStringLiteral("A"));
    EXPECT_FALSE(review->isFlipped());
    ASSERT_EQ(review->cards().size(), 1u);
    EXPECT_EQ(review->cards()[0].repetitions(), 0);
    // Clock::now() is frozenNow plus the one minute advanced above.
    EXPECT_EQ(*review->cards()[0].nextReview(), Clock::now());
    delete stack;

    // A lesson's review goes round its cards, due or not, by front text.
    putCard(QStringLiteral("y"), QStringLiteral("t"), QStringLiteral("Y"), frozenNow().addDays(4));
    putCard(QStringLiteral("x"), QStringLiteral("t"), QStringLiteral("X"), std::nullopt);
    putCard(QStringLiteral("z"), QStringLiteral("t"), QStringLiteral("Z"), frozenNow().addDays(-1));
    review = openReview(QStringLiteral("t"));
    QStringList shown;
    // Four ratings with button 3 pass through all three cards and start over. The fronts come in
    // X, Y, Z order, not due order.
    for (int i = 0; i < 4; ++i) {
        shown << review->cardText()->text();
        review->flip();
        emissions = 0;
        QObject::connect(review, &FlashcardReviewScreen::cardsShown, review, [&] { ++emissions; });
        review->ratingButtons()[3]->click();
        ASSERT_TRUE(waitUntil([&] { return emissions > 0; }));
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("X")}));

    // Without cards: the empty state.
    delete stack;
    // No card belongs to session "none", so the review opens straight into its empty state.
    review = openReview(QStringLiteral("none"));
    EXPECT_TRUE(review->isEmptyShown());
}

// Historia was updated a day ago with 40 progress, so the hub shows one card reading "20 min". No
// recommendations or due banner appear yet.
TEST_F(StudyPagesTest, HomeStartsATopicListsItFirstAndOffersItAgain)
{
    putSession(QStringLiteral("old"), QStringLiteral("Historia"), 40, frozenNow().addDays(-1));
    // Both casings are served. The typed topic keeps its case, while the recommendation chip uses
    // the lowercase form returned by topStudyTopics.
    article(QStringLiteral("Astronomía"), 5);
    article(QStringLiteral("astronomía"), 5);
    StudyScreen* home = openHome();
    EXPECT_EQ(home->scaffold()->title(), QStringLiteral("Estudio"));
    EXPECT_EQ(home->scaffold()->fallbackPath(), QStringLiteral("/"));
    EXPECT_FALSE(home->isEmptyShown());
    EXPECT_FALSE(home->recommendations()->isVisibleTo(home));
    EXPECT_FALSE(home->dueBanner()->isVisibleTo(home));
    ASSERT_EQ(home->sessionCards().size(), 1u);
    EXPECT_EQ(home->sessionCards()[0].line->text(), QStringLiteral("20 min · En progreso"));

    // Each new session is started a minute later, so its updatedAt is newer and it sorts first
    // both in the hub and in storedSessions.
    Clock::advance(std::chrono::minutes(1));
    QTest::mouseClick(home->newTopicCard(), Qt::LeftButton);
    platform::ui::Dialog* d = waitDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(dialogTitle(d), QStringLiteral("¿Qué quieres estudiar?"));
    QLineEdit* field = d->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Ej. astronomía, francés, historia de México…"));
    // The surrounding spaces are dropped: the lesson's topic is "Astronomía".
    field->insert(QStringLiteral("  Astronomía  "));
    press(d, QStringLiteral("Empezar"));

    StudyLessonScreen* lesson = lessonOn(home->pageStack());
    ASSERT_TRUE(lesson);
    EXPECT_EQ(lesson->topic(), QStringLiteral("Astronomía"));
    ASSERT_TRUE(waitUntil([&] { return home->sessionCards().size() == 2; }));
    EXPECT_EQ(home->sessionCards()[0].title->text(), QStringLiteral("Astronomía"));
    EXPECT_EQ(home->sessionCards()[0].line->text(), QStringLiteral("0 min · En progreso"));
    // The ring is read as a ProgressRing to check its label.
    EXPECT_EQ(static_cast<ProgressRing*>(home->sessionCards()[0].ring)->label(), QStringLiteral("0%"));
    EXPECT_EQ(home->sessionCards()[0].endIcon, QStringLiteral("play_arrow"));
    EXPECT_EQ(test::await(container->read(userLearningServiceProvider)->topStudyTopics()),
              QStringList{QStringLiteral("astronomía")});

    // Back to the hub by Escape: the recent topic is offered; two taps make two sessions.
    QTest::keyClick(lesson, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return home->pageStack()->top() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return home->recommendations()->chips().size() == 1; }));
    EXPECT_TRUE(home->recommendations()->isVisibleTo(home));
    // Two chip taps create two sessions with distinct ids even though the topic is the same.
    for (int i = 0; i < 2; ++i) {
        Clock::advance(std::chrono::minutes(1));
        home->recommendations()->chips()[0]->click();
        StudyLessonScreen* chipLesson = lessonOn(home->pageStack());
        ASSERT_TRUE(chipLesson);
        EXPECT_EQ(chipLesson->topic(), QStringLiteral("astronomía"));
        chipLesson->backButton()->click();
        ASSERT_TRUE(waitUntil([&] { return home->pageStack()->top() == nullptr; }));
    }
    // The sessions are Historia, Astronomía and the two chip sessions, four in all.
    ASSERT_TRUE(waitUntil([&] { return home->sessionCards().size() == 4; }));
    const std::vector<StudySession> stored = storedSessions();
    EXPECT_EQ(stored[0].topic(), QStringLiteral("astronomía"));
    EXPECT_EQ(stored[1].topic(), QStringLiteral("astronomía"));
    EXPECT_NE(stored[0].id(), stored[1].id());
    EXPECT_EQ(stored[2].topic(), QStringLiteral("Astronomía"));
    EXPECT_EQ(stored[3].topic(), QStringLiteral("Historia"));
}

// The hub starts empty, with no banner.
TEST_F(StudyPagesTest, DueCountRisesWhenALessonSavesCardsWhileTheHubIsOpen)
{
    article(QStringLiteral("Sol"), 5);
    StudyScreen* home = openHome();
    EXPECT_TRUE(home->isEmptyShown());
    EXPECT_FALSE(home->dueBanner()->isVisibleTo(home));
    // Time passes with the hub open; the lesson's cards are due at the moment they are saved.
    Clock::advance(std::chrono::minutes(5));
    test::await(home->createAndLaunchSession(QStringLiteral("Sol")));
    ASSERT_TRUE(lessonOn(home->pageStack()));
    // The count reaches 5 without reopening the hub, so the banner follows cards saved by the
    // lesson.
    ASSERT_TRUE(waitUntil([&] { return home->dueBanner()->shownCount() == 5; }));
    EXPECT_FALSE(home->dueBanner()->isHidden());
    EXPECT_EQ(home->dueBanner()->countLabel()->text(), QStringLiteral("5 tarjetas pendientes hoy"));
}

// Session s1 has two cards, one with no date and one overdue by five seconds. Session s2 has one
// dateless card. The banner count of 3 shows that dateless cards count as due.
TEST_F(StudyPagesTest, DeleteAsksFirstAndRemovesTheCardsToo)
{
    putSession(QStringLiteral("s1"), QStringLiteral("Química"), 60, frozenNow());
    putSession(QStringLiteral("s2"), QStringLiteral("Física"), 20, frozenNow().addDays(-1));
    putCard(QStringLiteral("c1"), QStringLiteral("s1"), QStringLiteral("H2O"), std::nullopt);
    putCard(QStringLiteral("c2"), QStringLiteral("s1"), QStringLiteral("NaCl"), frozenNow().addSecs(-5));
    putCard(QStringLiteral("c3"), QStringLiteral("s2"), QStringLiteral("F=ma"), std::nullopt);
    StudyScreen* home = openHome();
    ASSERT_TRUE(waitUntil([&] { return home->dueBanner()->shownCount() == 3; }));
    // Química is the newest session, so it is the first card.
    ASSERT_EQ(home->sessionCards()[0].title->text(), QStringLiteral("Química"));

    // Cancel, then dismissing the dialog, must each leave both sessions and s1's cards stored.
    // Only "Eliminar" deletes. "dismiss" is not a button label and is handled by Dialog::dismiss.
    for (const char* choice : {"Cancelar", "dismiss", "Eliminar"}) {
        SCOPED_TRACE(choice);
        home->sessionCards()[0].deleteButton->click();
        platform::ui::Dialog* d = waitDialog();
        ASSERT_TRUE(d);
        EXPECT_EQ(dialogTitle(d), QStringLiteral("Eliminar lección"));
        if (QString::fromUtf8(choice) == QStringLiteral("dismiss")) {
            d->dismiss();
            ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
        } else {
            press(d, QString::fromUtf8(choice));
        }
        if (QString::fromUtf8(choice) != QStringLiteral("Eliminar")) {
            settle(db());
            EXPECT_EQ(storedSessions().size(), 2u);
            EXPECT_EQ(storedCards(QStringLiteral("s1")), 2);
        }
    }
    // Deleting s1 takes its cards with it and leaves s2's card. The banner drops to 1 and a snack
    // bar names the topic.
    ASSERT_TRUE(waitUntil([&] { return home->sessionCards().size() == 1; }));
    EXPECT_EQ(storedCards(QStringLiteral("s1")), 0);
    EXPECT_EQ(storedCards(QStringLiteral("s2")), 1);
    EXPECT_FALSE(storedSession(QStringLiteral("s1")));
    EXPECT_TRUE(waitUntil([&] { return home->dueBanner()->shownCount() == 1; }));
    EXPECT_TRUE(waitUntil([&] {
        return platform::ui::SnackBar::of(window.get())->currentText() == QStringLiteral("Lección «Química» eliminada");
    }));
}

// A session at 100 progress shows "50 min · Completado" with a trophy. Tapping it opens only a
// congratulations dialog, pushes no page and sends no request.
TEST_F(StudyPagesTest, CompletedSessionOnlyCongratulates)
{
    putSession(QStringLiteral("done"), QStringLiteral("Arte"), 100, frozenNow());
    StudyScreen* home = openHome();
    ASSERT_EQ(home->sessionCards().size(), 1u);
    EXPECT_EQ(home->sessionCards()[0].line->text(), QStringLiteral("50 min · Completado"));
    EXPECT_EQ(home->sessionCards()[0].endIcon, QStringLiteral("trophy"));
    QTest::mouseClick(home->sessionCards()[0].card, Qt::LeftButton);
    platform::ui::Dialog* d = waitDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(dialogTitle(d), QStringLiteral("¡Lección completada!"));
    auto* text = d->findChild<QLabel*>(QStringLiteral("studyCongratsText"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(StudyApiService::congratsTexts().contains(text->text()));
    EXPECT_EQ(home->pageStack()->top(), nullptr);
    press(d, QStringLiteral("Gracias"));
    EXPECT_EQ(home->pageStack()->top(), nullptr);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(StudyPagesTest, EscapeStillClosesTheLessonAfterItsAnsweredControlsGo)
{
    putSession(QStringLiteral("s"), QStringLiteral("Luna"), 0, frozenNow());
    article(QStringLiteral("Luna"), 5);
    StudyLessonScreen* lesson = openLesson(QStringLiteral("s"), QStringLiteral("Luna"));
    ASSERT_TRUE(lesson);
    // Any tile will do. Answering makes Next visible so it can take the focus.
    QTest::mouseClick(lesson->optionTiles().first(), Qt::LeftButton);
    lesson->nextButton()->setFocus();
    QTest::mouseClick(lesson->nextButton(), Qt::LeftButton);
    ASSERT_EQ(lesson->questionIndex(), 1);
    // The control that had the focus is gone, and the focus went to a view outside the page.
    auto* outside = new QPushButton(QStringLiteral("fuera"), window.get());
    outside->show();
    outside->setFocus();
    settle();  // the focus change and what the page does with it
    QWidget* focused = QApplication::focusWidget();
    // The lesson must take the focus back from the outside button so that Escape still reaches it.
    ASSERT_TRUE(focused == lesson || lesson->isAncestorOf(focused));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return stack->top() == nullptr; }));
}

// The hub is reached through the router as a guest. "/" is visited first so the push has a page
// beneath it.
TEST_F(StudyPagesTest, ARatingGoesToTheCardOnScreenAndPressesBeforeTheNextOneRateNothing)
{
    putCard(QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("A"), frozenNow().addSecs(-300));
    putCard(QStringLiteral("b"), QStringLiteral("s"), QStringLiteral("B"), frozenNow().addSecs(-200));
    putCard(QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("C"), frozenNow().addSecs(-100));
    container->notifier(authProvider).setAuthState(AppAuthState::guest());
    platform::RouterView* view = buildRouterView(*container, window.get());
    view->resize(window->size());
    view->show();
    platform::RouterModel& router = *container->read(routerProvider);
    router.go(QStringLiteral("/"));
    router.push(QStringLiteral("/estudio"));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<StudyScreen*>(view->currentPageWidget()) != nullptr; }));
    auto* home = qobject_cast<StudyScreen*>(view->currentPageWidget());
    home->openReview();
    auto* review = qobject_cast<FlashcardReviewScreen*>(home->pageStack()->top());
    ASSERT_TRUE(review);
    ASSERT_TRUE(waitUntil([&] { return review->cards().size() == 3u; }));
    settle(db());
    // A is shown first, as the due order gives, and is flipped before rating.
    QTest::mouseClick(review->card(), Qt::LeftButton);
    ASSERT_EQ(review->cardText()->text(), QStringLiteral("reverso de A"));

    // Button 2 rates A.
    QTest::mouseClick(review->ratingButtons()[2], Qt::LeftButton);
    {
        // The rating is stored; the list after it waits behind this hold.
        WorkerHold hold(db());
        // While the database worker is held, the index has already moved to 1 but the three-card
        // list is not reloaded, so A's back still shows.
        ASSERT_TRUE(waitUntil([&] { return review->cardIndex() == 1; }));
        // A second press and a tap before the next card is on screen: A is still what shows.
        QTest::mouseClick(review->ratingButtons()[3], Qt::LeftButton);
        QTest::mouseClick(review->card(), Qt::LeftButton);
        EXPECT_EQ(review->cardText()->text(), QStringLiteral("reverso de A"));
        settle();  // the presses' work, had it started (the worker is held)
    }
    // After the hold is released, the list reloads to two cards and rating ends. C then shows face
    // up.
    ASSERT_TRUE(waitUntil([&] { return review->cards().size() == 2u && !review->isRating(); }));
    EXPECT_EQ(review->cardText()->text(), QStringLiteral("C"));
    EXPECT_FALSE(review->isFlipped());

    // Only A was rated.
    const auto& t = db().flashcards();
    // Sorted by front only so the trace names come in a fixed order. A alone has one repetition
    // and a lastReviewed time.
    for (const Flashcard& card : await(db().select(t).orderBy({t.front().asc()}).get())) {
        SCOPED_TRACE(card.front().toStdString());
        EXPECT_EQ(card.repetitions(), card.id() == QStringLiteral("a") ? 1 : 0);
        EXPECT_EQ(card.lastReviewed().has_value(), card.id() == QStringLiteral("a"));
    }
}

// The hub opens from its route and shows its empty state because no sessions or cards are stored.
TEST_F(StudyPagesTest, RouteOpensTheHubAndEveryPageHasAWayBack)
{
    container->notifier(authProvider).setAuthState(AppAuthState::guest());
    platform::RouterView* view = buildRouterView(*container, window.get());
    view->resize(window->size());
    view->show();
    platform::RouterModel& router = *container->read(routerProvider);
    router.go(QStringLiteral("/"));
    router.push(QStringLiteral("/estudio"));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<StudyScreen*>(view->currentPageWidget()) != nullptr; }));
    auto* home = qobject_cast<StudyScreen*>(view->currentPageWidget());
    ASSERT_TRUE(waitUntil([&] { return home->isEmptyShown(); }));

    // A pushed page closes by Alt+Left, its back arrow or Escape, back to the hub.
    for (int way = 0; way < 3; ++way) {
        home->openReview();
        auto* review = qobject_cast<FlashcardReviewScreen*>(home->pageStack()->top());
        ASSERT_TRUE(review);
        ASSERT_TRUE(waitUntil([&] { return review->isEmptyShown(); }));
        EXPECT_TRUE(review->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == review)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        if (way == 0) {
            QTest::keyClick(review, Qt::Key_Left, Qt::AltModifier);
        } else if (way == 1) {
            review->backButton()->click();
        } else {
            QTest::keyClick(review, Qt::Key_Escape);
        }
        ASSERT_TRUE(waitUntil([&] { return home->pageStack()->top() == nullptr; })) << way;
        // Pages pushed on the hub's own stack never change the router location.
        EXPECT_EQ(router.currentLocation(), QStringLiteral("/estudio"));
    }
    // The hub itself goes back to where it was opened from.
    QTest::keyClick(home->scaffold(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return router.currentLocation() == QStringLiteral("/"); }));
}

}  // namespace
}  // namespace plenora::test
