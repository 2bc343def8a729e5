/*
 * Tests the flashcard repository: storing a lesson's cards once per session, live lists of due and
 * session cards, a due count that follows the signed-in user, and writing the schedule step when a
 * card is rated. Cards with chosen schedules are written straight to the table with putCard and
 * read back with cardsOf or storedCard, bypassing the repository. Flashcard writes are expected to
 * leave the sync queue empty. The clock is frozen at frozenNow(), and the last test alters a row
 * with raw SQL to check that unreadable rows are skipped and reported once.
 */
#include "data/repositories/flashcard_repository.h"

#include "repository_fixture.h"

#include "core/utils/spaced_repetition.h"
#include "platform/sql/row_reading.h"
#include "support/log_capture.h"

namespace plenora::test {
namespace {

using platform::Clock;

class FlashcardRepositoryTest : public RepositoryTest {
protected:
    FlashcardRepository& repo() { return *container->read(flashcardRepositoryProvider); }

    std::vector<Flashcard> cardsOf(const QString& session)
    {
        const auto& t = db().flashcards();
        auto q = db().select(t);
        q.where(t.studySessionId().equals(session)).orderBy({t.front().asc()});
        return await(q.get());
    }

    Flashcard storedCard(const QString& id)
    {
        // Dereferences the single result, so the id must exist; after a delete the test uses
        // cardsOf instead.
        const auto& t = db().flashcards();
        auto q = db().select(t);
        q.where(t.id().equals(id));
        return *await(q.getSingleOrNull());
    }

    // A card of the given user with the given schedule, written straight to the table.
    void putCard(const QString& id, const QString& user, const QString& session, const QString& front,
                 std::optional<QDateTime> nextReview, double ease = 2.5, int interval = 0, int reps = 0)
    {
        // Defaults ease 2.5, interval 0 and repetitions 0 match what saveCards gives a fresh card;
        // nextReview std::nullopt means the card was never scheduled.
        await(db().insert(db().flashcards(),
                          FlashcardsCompanion::insert(id, user, frozenNow(), QStringLiteral("pending"), session, front,
                                                      QStringLiteral("reverso"),
                                                      {.easeFactor = ease,
                                                       .intervalDays = qint64(interval),
                                                       .repetitions = qint64(reps),
                                                       .nextReview = nextReview})));
    }

    static std::vector<QString> fronts(const std::vector<Flashcard>& cards)
    {
        std::vector<QString> out;
        for (const auto& c : cards) {
            out.push_back(c.front());
        }
        return out;
    }
};

TEST_F(FlashcardRepositoryTest, SaveCardsStoresALessonOnceDueAtOnceAndQueuesNothing)
{
    const QString session = QStringLiteral("session-1");
    // An empty list stores nothing and must not count as the session's batch.
    await(repo().saveCards({}, session));
    EXPECT_TRUE(cardsOf(session).empty());

    await(repo().saveCards({{QStringLiteral("b"), QStringLiteral("B")}, {QStringLiteral("a"), QStringLiteral("A")}},
                           session));
    Clock::advance(std::chrono::minutes(5));
    // The session already holds cards, so this later batch is dropped and "c" never appears.
    await(repo().saveCards({{QStringLiteral("c"), QStringLiteral("C")}}, session));

    const std::vector<Flashcard> cards = cardsOf(session);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(fronts(cards), (std::vector<QString>{"a", "b"}));
    for (const Flashcard& c : cards) {
        EXPECT_EQ(c.userId(), kGuest);
        EXPECT_EQ(c.syncStatus(), "pending");
        // A new card is due at the moment it was saved.
        EXPECT_EQ(c.nextReview(), std::optional<QDateTime>(frozenNow()));
        EXPECT_EQ(c.updatedAt(), frozenNow());
        EXPECT_EQ(c.easeFactor(), 2.5);
        EXPECT_EQ(c.intervalDays(), 0);
        EXPECT_EQ(c.repetitions(), 0);
        EXPECT_FALSE(c.lastReviewed().has_value());
    }
    EXPECT_NE(cards[0].id(), cards[1].id());
    // Saving cards adds no sync queue entries.
    EXPECT_TRUE(queued().empty());
}

TEST_F(FlashcardRepositoryTest, OverlappingSavesOfOneSessionStoreOneBatchAndOtherUsersCardsDoNotCount)
{
    const QString session = QStringLiteral("session-2");
    // A card of another user in the same session must not make the guest's save look like a
    // repeat.
    putCard(QStringLiteral("theirs"), QStringLiteral("someone-else"), session, QStringLiteral("x"), std::nullopt);
    // The worker is held so all five saves overlap; exactly one batch, the first issued, must be
    // stored.
    WorkerHold hold(db());
    std::vector<QCoro::Task<void>> saves;
    for (int i = 0; i < 5; ++i) {
        saves.push_back(repo().saveCards(
            {{QStringLiteral("f%1").arg(i), QStringLiteral("1")}, {QStringLiteral("g%1").arg(i), QStringLiteral("2")}},
            session));
    }
    hold.release();
    awaitAll(saves);
    const auto live = repo().watchSessionCards(session);
    QObject context;
    std::vector<QString> listed;
    live->listen(&context, [&listed](const std::vector<Flashcard>& rows) { listed = fronts(rows); });
    ASSERT_TRUE(waitUntil([&] { return live->hasValue(); }));
    EXPECT_EQ(listed, (std::vector<QString>{"f0", "g0"}));
}

// Due means nextReview at or before the moment the list was made: never-scheduled cards come
// first, then by nextReview ascending, and "later" (60 seconds ahead) and the other user's card
// are left out.
TEST_F(FlashcardRepositoryTest, DueCardsKeepTheirMomentNeverScheduledFirstOfTheUserOnly)
{
    const QDateTime now = frozenNow();
    putCard(QStringLiteral("1"), kGuest, QStringLiteral("s"), QStringLiteral("later"), now.addSecs(60));
    putCard(QStringLiteral("2"), kGuest, QStringLiteral("s"), QStringLiteral("past"), now.addDays(-2));
    putCard(QStringLiteral("3"), kGuest, QStringLiteral("s"), QStringLiteral("never"), std::nullopt);
    putCard(QStringLiteral("4"), kGuest, QStringLiteral("s"), QStringLiteral("now"), now);
    putCard(QStringLiteral("5"), QStringLiteral("other"), QStringLiteral("s"), QStringLiteral("theirs"), std::nullopt);

    const auto live = repo().watchDueCards();
    QObject context;
    std::vector<QString> listed;
    int emissions = 0;
    live->listen(&context, [&](const std::vector<Flashcard>& rows) {
        listed = fronts(rows);
        ++emissions;
    });
    ASSERT_TRUE(waitUntil([&] { return emissions == 1; }));
    EXPECT_EQ(listed, (std::vector<QString>{"never", "past", "now"}));

    // Cards saved after the list was made are not due for it, though due for a new list.
    Clock::advance(std::chrono::minutes(2));
    await(repo().saveCards({{QStringLiteral("fresh"), QStringLiteral("F")}}, QStringLiteral("s2")));
    // The save makes the list emit again, yet its contents stay the same because the cutoff was
    // fixed when the list was made.
    ASSERT_TRUE(waitUntil([&] { return emissions == 2; }));
    EXPECT_EQ(listed, (std::vector<QString>{"never", "past", "now"}));

    const auto later = repo().watchDueCards();
    std::vector<QString> laterListed;
    later->listen(&context, [&](const std::vector<Flashcard>& rows) { laterListed = fronts(rows); });
    ASSERT_TRUE(waitUntil([&] { return later->hasValue(); }));
    // Two minutes on, "later" (now 60 seconds past) and "fresh" (due at the new now) join, after
    // "now" by their due times.
    EXPECT_EQ(laterListed, (std::vector<QString>{"never", "past", "now", "later", "fresh"}));
}

TEST_F(FlashcardRepositoryTest, DueCountFollowsTheRepositoryOfTheCurrentUser)
{
    putCard(QStringLiteral("1"), kGuest, QStringLiteral("s"), QStringLiteral("a"), std::nullopt);
    putCard(QStringLiteral("2"), QStringLiteral("ana"), QStringLiteral("s"), QStringLiteral("b"), std::nullopt);
    putCard(QStringLiteral("3"), QStringLiteral("ana"), QStringLiteral("s"), QStringLiteral("c"), frozenNow());
    // The count starts as loading before the query answers.
    EXPECT_TRUE(container->read(dueFlashcardsCountProvider).isLoading());
    ASSERT_TRUE(waitUntil([&] { return container->read(dueFlashcardsCountProvider).hasValue(); }));
    // Only the guest's never-scheduled card counts; ana's two cards do not.
    EXPECT_EQ(container->read(dueFlashcardsCountProvider).value(), 1);

    // After signIn the count follows ana's repository: her null-due and now-due cards give 2.
    signIn(QStringLiteral("ana"));
    ASSERT_TRUE(waitUntil([&] {
        const auto& v = container->read(dueFlashcardsCountProvider);
        return v.hasValue() && v.value() == 2;
    }));
}

TEST_F(FlashcardRepositoryTest, ReviewWritesTheScheduleStepToTheCard)
{
    struct Case {
        const char* name;
        int interval, rating, reps;
        double ease;
        double wantEase;
        int wantInterval, wantReps;
    };
    // Expected schedule steps: "again" resets interval and repetitions to 0 and keeps ease; hard
    // lowers ease by 0.14 (2.5 to 2.36) with a floor of 1.3 (1.35 to 1.3); easy adds 0.1; good
    // keeps it. Unknown ratings lower ease as hard does, yet rating 7 gives interval 14 where hard
    // gives 11.
    const Case cases[] = {
        {"new, again", 0, 0, 0, 2.5, 2.5, 0, 0},
        {"new, hard", 0, 1, 0, 2.5, 2.36, 1, 1},
        {"new, good", 0, 2, 0, 2.5, 2.5, 1, 1},
        {"new, easy", 0, 3, 0, 2.5, 2.6, 1, 1},
        {"second, hard", 1, 1, 1, 2.5, 2.36, 5, 2},
        {"second, good", 1, 2, 1, 2.5, 2.5, 6, 2},
        {"second, easy", 1, 3, 1, 2.5, 2.6, 8, 2},
        {"second, good, low ease", 1, 2, 1, 1.3, 1.3, 6, 2},
        {"third, hard", 6, 1, 2, 2.5, 2.36, 11, 3},
        {"third, good", 6, 2, 2, 2.5, 2.5, 15, 3},
        {"third, easy", 6, 3, 2, 2.5, 2.6, 21, 3},
        {"long, hard, held at 365", 300, 1, 5, 2.5, 2.36, 365, 6},
        {"long, good, no cap", 300, 2, 5, 2.5, 2.5, 750, 6},
        {"long, easy, no cap", 300, 3, 5, 2.5, 2.6, 1014, 6},
        {"hard at the floor", 10, 1, 5, 1.35, 1.3, 10, 6},
        {"hard, zero base, held at 1", 0, 1, 2, 2.5, 2.36, 1, 3},
        {"mature, again", 20, 0, 7, 1.9, 1.9, 0, 0},
        {"unknown rating 7", 6, 7, 2, 2.5, 2.36, 14, 3},
        {"unknown rating -1, new", 0, -1, 0, 2.5, 2.36, 1, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("card-%1").arg(++n);
        putCard(id, kGuest, QStringLiteral("s"), QStringLiteral("f"), frozenNow().addDays(-1), c.ease, c.interval, c.reps);
        // The clock moves an hour ahead before rating, so the rating time differs from the card's
        // insertion time and the stamps checked below show which one was used.
        Clock::setFixed(frozenNow().addSecs(3600));
        const QDateTime reviewedAt = Clock::now();
        await(repo().reviewCard(storedCard(id), c.rating));
        // Reset so the next case's putCard stamps frozenNow() again.
        Clock::setFixed(frozenNow());

        const Flashcard after = storedCard(id);
        // Exact equality when ease is unchanged; otherwise a tolerance, since 2.5 - 0.14 is not
        // exact in a double.
        if (c.wantEase == c.ease) {
            EXPECT_EQ(after.easeFactor(), c.ease);
        } else {
            EXPECT_NEAR(after.easeFactor(), c.wantEase, 1e-9);
        }
        EXPECT_EQ(after.intervalDays(), c.wantInterval);
        EXPECT_EQ(after.repetitions(), c.wantReps);
        // Next review is the rating time plus the new interval in whole days of 86400 seconds.
        EXPECT_EQ(after.nextReview(), std::optional<QDateTime>(reviewedAt.addSecs(qint64(c.wantInterval) * 86400)));
        EXPECT_EQ(after.lastReviewed(), std::optional<QDateTime>(reviewedAt));
        EXPECT_EQ(after.updatedAt(), reviewedAt);
        EXPECT_EQ(after.syncStatus(), "pending");
        EXPECT_EQ(after.front(), "f");
    }
    // Ratings add no sync queue entries either.
    EXPECT_TRUE(queued().empty());
}

TEST_F(FlashcardRepositoryTest, ReviewUsesTheCardAsGivenAndIgnoresAMissingRow)
{
    putCard(QStringLiteral("c"), kGuest, QStringLiteral("s"), QStringLiteral("f"), std::nullopt, 2.5, 1, 1);
    const Flashcard asShown = storedCard(QStringLiteral("c"));
    // The row moved on meanwhile; the review still starts from the card it was given.
    await(repo().reviewCard(asShown, 2));
    // Both ratings start from the same snapshot (interval 1, one repetition, good), so the row
    // ends at interval 6 and two repetitions, not a further step.
    await(repo().reviewCard(asShown, 2));
    EXPECT_EQ(storedCard(QStringLiteral("c")).intervalDays(), 6);
    EXPECT_EQ(storedCard(QStringLiteral("c")).repetitions(), 2);

    await(db().remove(db().flashcards(), db().flashcards().id().equals(QStringLiteral("c"))));
    // Rating a card whose row was deleted must not bring the row back.
    await(repo().reviewCard(asShown, 3));
    EXPECT_TRUE(cardsOf(QStringLiteral("s")).empty());
}

// Twenty easy ratings in a row must end at kMaxIntervalDays with the card still readable and still
// listed.
TEST_F(FlashcardRepositoryTest, EasyAfterEasyStaysReadableAndTheDueCountGoesOn)
{
    putCard(QStringLiteral("c"), kGuest, QStringLiteral("s"), QStringLiteral("a"), frozenNow());
    putCard(QStringLiteral("d"), kGuest, QStringLiteral("s"), QStringLiteral("b"), frozenNow());
    const auto& t = db().flashcards();
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        // Read as the review page reads it: a row that could not be read back would be missing.
        const std::vector<Flashcard> cards = await(db().select(t).where(t.id().equals(QStringLiteral("c"))).get());
        ASSERT_EQ(cards.size(), 1u);
        await(repo().reviewCard(cards.front(), 3));
    }
    const Flashcard card = storedCard(QStringLiteral("c"));
    EXPECT_EQ(card.intervalDays(), SpacedRepetition::kMaxIntervalDays);
    EXPECT_EQ(card.repetitions(), 20);
    EXPECT_EQ(card.nextReview(),
              std::optional<QDateTime>(Clock::now().addSecs(qint64(SpacedRepetition::kMaxIntervalDays) * 86400)));
    ASSERT_TRUE(waitUntil([&] { return container->read(dueFlashcardsCountProvider).hasValue(); }));
    // "c" is now far in the future, so only "b" is due.
    EXPECT_EQ(container->read(dueFlashcardsCountProvider).value(), 1);
    EXPECT_EQ(fronts(firstRows(repo().watchSessionCards(QStringLiteral("s")))),
              (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(FlashcardRepositoryTest, ACardStoredPastTheDateSpanIsLeftOutOnceSaidAndTheOthersStillCount)
{
    // The note counter is reset so "said once" is measured within this test only.
    platform::sql::resetUnreadableRowNotesForTesting();
    putCard(QStringLiteral("new"), kGuest, QStringLiteral("s"), QStringLiteral("a"), std::nullopt);
    putCard(QStringLiteral("far"), kGuest, QStringLiteral("s"), QStringLiteral("b"), frozenNow());
    putCard(QStringLiteral("due"), kGuest, QStringLiteral("s"), QStringLiteral("c"), frozenNow());
    // As a long run of "Fácil" left a card before intervals had a bound: due some 346 million
    // days from now, past what a date-time read back can hold.
    await(db().customStatement(
        QStringLiteral("UPDATE flashcards SET interval_days = 346000000, next_review = ? WHERE id = 'far'"),
        {qint64(frozenNow().toSecsSinceEpoch() + 346'000'000LL * 86400)}, {QStringLiteral("flashcards")}));
    // Capture starts after the write, so only messages from the reads below are counted.
    LogCapture log;

    ASSERT_TRUE(waitUntil([&] { return container->read(dueFlashcardsCountProvider).hasValue(); }));
    // "far" is skipped, so the never-scheduled "a" and the due "c" give 2.
    EXPECT_EQ(container->read(dueFlashcardsCountProvider).value(), 2);
    EXPECT_EQ(fronts(firstRows(repo().watchDueCards())), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(fronts(firstRows(repo().watchSessionCards(QStringLiteral("s")))),
              (std::vector<QString>{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(cardsOf(QStringLiteral("s")).size(), 2u);

    // Said once, without anything the row holds.
    EXPECT_GE(platform::sql::unreadableRowCount(), 3);
    int said = 0;
    for (const QString& line : log.lines()) {
        if (line.contains(QStringLiteral("no se puede leer"))) {
            ++said;
            EXPECT_TRUE(line.contains(QStringLiteral("flashcards"))) << line.toStdString();
            // The message names the table but must not show the stored value.
            EXPECT_FALSE(line.contains(QStringLiteral("346"))) << line.toStdString();
        }
    }
    EXPECT_EQ(said, 1);
}

}  // namespace
}  // namespace plenora::test
