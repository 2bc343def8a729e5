#pragma once

#include "data/tables/flashcards.h"
#include "features/study/study_page_stack.h"
#include "platform/async/lifetime_guard.h"
#include "platform/sql/live_query.h"
#include "platform/state/provider.h"

#include <QColor>
#include <QCoroTask>
#include <QPushButton>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;

namespace plenora {

class GlassCard;
class ThemedLabel;

// A filled button of the review: its label in small ink text on its colour at 75 %.
class RatingButton : public QPushButton {
    Q_OBJECT

public:
    RatingButton(const QString& label, const QColor& color, int rating, QWidget* parent = nullptr);
    int rating() const { return rating_; }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    int rating_;
};

// Reviews stored cards one at a time: without a session id every due card of the user, with one
// every card of that lesson. A tap turns the card over; one of four ratings schedules it and
// moves on. The list is asked for afresh after every rating, so that the moment of "due" is the
// moment of the request. A rating applies to the card on screen, one at a time: from a press
// until the fresh list is shown, further presses and taps are ignored.
class FlashcardReviewScreen : public StudyPageFrame {
    Q_OBJECT

public:
    explicit FlashcardReviewScreen(platform::ProviderContainer& container,
                                   std::optional<QString> studySessionId = std::nullopt, QWidget* parent = nullptr);

    const std::optional<QString>& studySessionId() const { return sessionId_; }
    const std::vector<Flashcard>& cards() const { return cards_; }
    int cardIndex() const { return index_; }
    bool isFlipped() const { return flipped_; }
    // The card shown now, if any.
    std::optional<Flashcard> shownCard() const;
    // A rating is being stored, or the list after it has not arrived yet.
    bool isRating() const { return rating_; }

    void flip();
    QCoro::Task<void> rate(Flashcard card, int rating);

    // Views, for tests and screenshots.
    bool isEmptyShown() const;
    QLabel* positionLabel() const { return position_; }
    QLabel* cardText() const { return cardText_; }
    GlassCard* card() const { return card_; }
    QWidget* hint() const { return hint_; }
    QWidget* ratingRow() const { return ratings_; }
    QList<RatingButton*> ratingButtons() const { return ratingButtons_; }

signals:
    void cardsShown();

private:
    void watch();
    void accept(const std::vector<Flashcard>& rows);
    void present();

    platform::ProviderContainer& container_;
    std::optional<QString> sessionId_;
    std::vector<Flashcard> cards_;
    int index_ = 0;
    bool flipped_ = false;
    bool rating_ = false;
    // The card the page shows (what the rating buttons rate).
    std::optional<Flashcard> onScreen_;
    std::shared_ptr<platform::sql::LiveQuery<Flashcard>> query_;
    std::unique_ptr<QObject> queryContext_;

    QStackedWidget* stack_;
    QWidget* empty_;
    QWidget* review_;
    QLabel* position_;
    GlassCard* card_;
    QLabel* cardText_;
    QWidget* hint_;
    QWidget* ratings_;
    QList<RatingButton*> ratingButtons_;
    platform::LifetimeGuard guard_;
};

}  // namespace plenora
