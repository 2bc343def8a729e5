/*
 * Keeps the user's study cards in the local database and counts the ones that are due. Three live
 * queries read the cards, `saveCards` stores a lesson's cards once per study session, and
 * `reviewCard` applies one spaced-repetition step to a card. `saveCards` goes through a write lane
 * keyed by user and session. The lane job then reads and inserts in one transaction.
 * `DueFlashcardsCount` watches every card of the user and recounts with `countDue` on each change
 * and on a timer, because a card becomes due through time alone, with no row changing.
 */
#include "data/repositories/flashcard_repository.h"

#include "core/utils/spaced_repetition.h"
#include "data/current_user.h"
#include "data/database_provider.h"
#include "data/repositories/repository_support.h"
#include "platform/system/clock.h"
#include "platform/system/uuid.h"

#include <algorithm>
#include <limits>

namespace plenora {

FlashcardRepository::FlashcardRepository(AppDatabase& db, QString userId, std::shared_ptr<WriteLanes> lanes)
    : db_(&db), userId_(std::move(userId)), lanes_(std::move(lanes))
{
}

std::shared_ptr<platform::sql::LiveQuery<Flashcard>> FlashcardRepository::watchDueCards()
{
    // The moment is taken once, here. The live query keeps comparing against it, so a card whose
    // time comes later joins the list only when `watchDueCards` is called again.
    const QDateTime instant = platform::Clock::now();
    AppDatabase& db = requireDatabase(db_);
    const FlashcardsTable& t = db.flashcards();
    auto q = db.select(t);
    // A null `next_review` counts as due. `rowIdAsc` breaks ties between cards of one moment, such
    // as a lesson's cards that all share one `savedAt`.
    q.where(t.userId().equals(userId_) && (t.nextReview().isNull() || t.nextReview().isSmallerOrEqual(instant)))
        .orderBy({t.nextReview().asc(), t.rowIdAsc()});
    return q.watch();
}

std::shared_ptr<platform::sql::LiveQuery<Flashcard>> FlashcardRepository::watchSessionCards(QString studySessionId)
{
    AppDatabase& db = requireDatabase(db_);
    const FlashcardsTable& t = db.flashcards();
    auto q = db.select(t);
    q.where(t.userId().equals(userId_) && t.studySessionId().equals(studySessionId)).orderBy({t.front().asc()});
    return q.watch();
}

std::shared_ptr<platform::sql::LiveQuery<Flashcard>> FlashcardRepository::watchCards()
{
    AppDatabase& db = requireDatabase(db_);
    const FlashcardsTable& t = db.flashcards();
    auto q = db.select(t);
    // This query has no time filter, so `DueFlashcardsCount` can count the same rows against a
    // fresh moment each time.
    q.where(t.userId().equals(userId_)).orderBy({t.nextReview().asc(), t.rowIdAsc()});
    return q.watch();
}

int FlashcardRepository::countDue(const std::vector<Flashcard>& cards, const QDateTime& at)
{
    int due = 0;
    for (const Flashcard& card : cards) {
        const std::optional<QDateTime>& next = card.nextReview();
        // Example: at 10:00, cards due at 09:00, never scheduled, and 11:00 give a count of 2; a
        // card due at exactly 10:00 also counts.
        if (!next || *next <= at) {
            ++due;
        }
    }
    return due;
}

QCoro::Task<void> FlashcardRepository::saveCards(std::vector<FlashcardPair> cards, QString studySessionId)
{
    // Two saves of one session share this key and run in turn, so the second one's count finds the
    // first one's rows and it inserts nothing.
    const QString key = laneKey({QStringLiteral("flashcards"), userId_, studySessionId});
    // The cards and the session id are captured by value, since the job may run after `saveCards`
    // returns.
    return lanes_->run<void>(key, [self = keepAlive(*this), cards, studySessionId]() {
        return self->storeCards(cards, studySessionId);
    });
}

QCoro::Task<void> FlashcardRepository::storeCards(std::vector<FlashcardPair> cards, QString studySessionId)
{
    AppDatabase& db = requireDatabase(db_);
    const FlashcardsTable& t = db.flashcards();
    // The query is only built here; it is counted inside the write job, on the job's own
    // connection.
    auto stored = db.select(t);
    stored.where(t.userId().equals(userId_) && t.studySessionId().equals(studySessionId));
    const QDateTime savedAt = platform::Clock::now();
    std::vector<platform::sql::SqlStatement> inserts;
    inserts.reserve(cards.size());
    for (const FlashcardPair& card : cards) {
        // Each card gets a fresh id, status "pending" and a `nextReview` of `savedAt`, so all of a
        // lesson's cards are due at once and share one moment.
        inserts.push_back(AppDatabase::insertStatement(
            t,
            FlashcardsCompanion::insert(platform::uuidV4(), userId_, savedAt, QStringLiteral("pending"), studySessionId,
                                        card.front, card.back, {.nextReview = std::optional<QDateTime>(savedAt)})));
    }
    // A lesson whose cards are stored keeps them; one without gets these, all at once: read and
    // written in one job and one transaction.
    co_await db.writeAfterReading(
        [stored, inserts](platform::sql::Connection& c) {
            // If even one card of the session is stored, the whole list is dropped. Example: five
            // new cards for a session that already has one means nothing is written.
            return stored.countOn(c) > 0 ? std::vector<platform::sql::SqlStatement>() : inserts;
        },
        {QStringLiteral("flashcards")});
}

QCoro::Task<void> FlashcardRepository::reviewCard(Flashcard card, int rating)
{
    // `self` holds the repository across the suspension at the update below.
    const auto self = keepAlive(*this);
    // The stored counts as ints, held to what the step takes (a row written before the interval
    // had its bound may hold more).
    const auto asInt = [](qint64 v, qint64 high) { return static_cast<int>(std::clamp<qint64>(v, 0, high)); };
    // The stored interval and repetitions are clamped before the step. Example: an interval of -3
    // becomes 0, and a stored interval above `kMaxIntervalDays` is cut down to it.
    const SrsResult next = SpacedRepetition::review(asInt(card.intervalDays(), SpacedRepetition::kMaxIntervalDays),
                                                    rating, asInt(card.repetitions(), std::numeric_limits<int>::max()),
                                                    card.easeFactor());
    const QDateTime now = platform::Clock::now();
    // Only the fields set below are written; the card's front, back, owner and session stay as
    // stored.
    FlashcardsCompanion c;
    c.updatedAt = now;
    c.syncStatus = QStringLiteral("pending");
    c.easeFactor = next.easeFactor;
    c.intervalDays = qint64(next.intervalDays);
    c.repetitions = qint64(next.repetitions);
    c.nextReview = std::optional<QDateTime>(next.nextReview);
    c.lastReviewed = std::optional<QDateTime>(now);
    AppDatabase& db = requireDatabase(db_);
    const FlashcardsTable& t = db.flashcards();
    // An update whose id matches no row writes nothing.
    co_await db.update(t, c, t.id().equals(card.id()));
}

const platform::Provider<std::shared_ptr<FlashcardRepository>> flashcardRepositoryProvider{
    "flashcardRepositoryProvider", [](platform::Ref& ref) {
        AppDatabase* db = ref.watch(databaseProvider);
        const QString userId = ref.watch(currentUserIdProvider);
        // Watching the database and the user rebuilds the repository when either changes. The
        // lanes are only read, so a rebuild keeps the same lanes object.
        return std::make_shared<FlashcardRepository>(*db, userId, ref.read(writeLanesProvider));
    }};

AsyncValue<int> DueFlashcardsCount::build(platform::Ref& ref)
{
    const std::shared_ptr<FlashcardRepository>& repository = ref.watch(flashcardRepositoryProvider);
    // A new context on each build replaces the old one, dropping the previous build's listener and
    // timer connections.
    context_ = std::make_unique<QObject>();
    query_ = repository->watchCards();
    query_->listen(
        context_.get(), [this](const std::vector<Flashcard>&) { recount(); },
        [this](std::exception_ptr error) { setState(AsyncValue<int>::failure(error)); });
    timer_ = std::make_unique<QTimer>();
    timer_->setInterval(kRecountMs);
    // The timer's connection uses `context_` as its context, so it ends with that object.
    QObject::connect(timer_.get(), &QTimer::timeout, context_.get(), [this] { recount(); });
    timer_->start();
    // The first count arrives through the listener once the query has rows.
    return AsyncValue<int>::loading();
}

void DueFlashcardsCount::recount()
{
    // With no rows yet, or with an error, the state is left as it is, whether loading or failure.
    if (query_ && query_->hasValue() && !query_->error()) {
        setState(AsyncValue<int>::data(FlashcardRepository::countDue(query_->rows(), platform::Clock::now())));
    }
}

const platform::NotifierProvider<DueFlashcardsCount> dueFlashcardsCountProvider{"dueFlashcardsCountProvider"};

}  // namespace plenora
