#pragma once

#include "data/app_database.h"
#include "data/repositories/live_notifier.h"
#include "data/repositories/write_lanes.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

namespace plenora {

// The two texts of a card to store.
struct FlashcardPair {
    QString front;
    QString back;
};

// The user's study cards. They stay on this machine: nothing here is queued for sync. Reads
// filter by the user; a review addresses the card by id alone.
class FlashcardRepository : public std::enable_shared_from_this<FlashcardRepository> {
public:
    FlashcardRepository(AppDatabase& db, QString userId,
                        std::shared_ptr<WriteLanes> lanes = std::make_shared<WriteLanes>());

    const QString& userId() const { return userId_; }

    // The user's cards due at the moment of this call (never scheduled first, then by
    // next_review, cards of one moment in the order they were saved); live, always against that
    // same moment.
    std::shared_ptr<platform::sql::LiveQuery<Flashcard>> watchDueCards();
    // The user's cards of one study session, by front text in byte order; live.
    std::shared_ptr<platform::sql::LiveQuery<Flashcard>> watchSessionCards(QString studySessionId);
    // Every card of the user, by next_review, then in the order they were saved; live.
    std::shared_ptr<platform::sql::LiveQuery<Flashcard>> watchCards();
    // How many of the cards are due at a moment (never scheduled, or not later than it).
    static int countDue(const std::vector<Flashcard>& cards, const QDateTime& at);

    // Stores a lesson's cards once: nothing when the user already has cards of that session.
    // The cards are due at once. Calls for one session run one after another.
    QCoro::Task<void> saveCards(std::vector<FlashcardPair> cards, QString studySessionId);
    // One spaced-repetition step on the card as given, written to the row with its id. The
    // interval written is at most SpacedRepetition::kMaxIntervalDays, so that the row can always
    // be read back.
    QCoro::Task<void> reviewCard(Flashcard card, int rating);

private:
    QCoro::Task<void> storeCards(std::vector<FlashcardPair> cards, QString studySessionId);

    QPointer<AppDatabase> db_;
    QString userId_;
    std::shared_ptr<WriteLanes> lanes_;
};

extern const platform::Provider<std::shared_ptr<FlashcardRepository>> flashcardRepositoryProvider;

// The number of due cards, live. The moment is taken at every change of the user's cards and
// once a minute, so that cards saved or rated since, and cards whose time has come, are counted.
class DueFlashcardsCount : public platform::Notifier<AsyncValue<int>> {
public:
    static constexpr int kRecountMs = 60'000;

    AsyncValue<int> build(platform::Ref& ref) override;

private:
    void recount();

    std::shared_ptr<platform::sql::LiveQuery<Flashcard>> query_;
    std::unique_ptr<QTimer> timer_;
    std::unique_ptr<QObject> context_;  // declared last: its connections go first
};

extern const platform::NotifierProvider<DueFlashcardsCount> dueFlashcardsCountProvider;

}  // namespace plenora
