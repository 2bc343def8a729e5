/*
 * Builds the review page as a stack of two views, an empty state and the review itself, and keeps
 * them in step with a live card list. Lists arrive from the query started by watch and pass
 * through accept, which stores them, keeps index_ in range and drops the turned-over state when
 * another card takes the turned one's place. accept then calls present, which draws shownCard and
 * records it as onScreen_. A rating press calls rate, which stores the review, moves index_ on and
 * calls watch again. From the press until accept, or the query's error handler, clears rating_,
 * flips and further presses are ignored.
 */
#include "features/study/flashcard_review_screen.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "data/repositories/flashcard_repository.h"
#include "platform/async/log_failure.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/single_flight.h"
#include "shared/widgets/glass_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace plenora {

// The font comes from the light typography at size 11 whatever the theme. The horizontal Expanding
// policy lets the four buttons share the row's width equally, since each is added with stretch 1.
RatingButton::RatingButton(const QString& label, const QColor& color, int rating, QWidget* parent)
    : QPushButton(label, parent), color_(color), rating_(rating)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = AppTypography::labelLarge(Brightness::light).withSize(11).font();
    setFont(f);
}

// Pressed is tested before hovered, so a held button under the mouse takes the stronger darkening.
// darker(108) divides the brightness by 1.08 and darker(104) by 1.04. At the minimum height of 40,
// a corner radius of 20 gives fully round ends.
void RatingButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fill = AppColors::withAlpha(color_, 0.75);
    if (isDown()) {
        fill = fill.darker(108);
    } else if (underMouse()) {
        fill = fill.darker(104);
    }
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 20, 20);
    p.setPen(AppColors::ink);
    p.setFont(font());
    // The 4-pixel inset on each side keeps long labels off the rounded ends.
    p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter, text());
}

// The page title depends only on whether a session id was given.
FlashcardReviewScreen::FlashcardReviewScreen(platform::ProviderContainer& container,
                                             std::optional<QString> studySessionId, QWidget* parent)
    : StudyPageFrame(studySessionId ? QStringLiteral("Repasar lección") : QStringLiteral("Repaso del día"), parent),
      container_(container), sessionId_(std::move(studySessionId))
{
    setObjectName(QStringLiteral("FlashcardReviewScreen"));
    stack_ = new QStackedWidget();

    empty_ = new QWidget();
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    auto* check = new QLabel();
    check->setPixmap(platform::ui::IconLoader::pixmap(QStringLiteral("check_circle"), AppColors::mint, 64, devicePixelRatioF()));
    check->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(check);
    emptyColumn->addSpacing(12);
    auto* done = new ThemedLabel(QStringLiteral("¡Al día! No hay tarjetas pendientes."), &AppTypography::titleMedium);
    done->setObjectName(QStringLiteral("reviewEmptyText"));
    done->setAlignment(Qt::AlignCenter);
    done->setWordWrap(true);
    emptyColumn->addWidget(done);
    emptyColumn->addStretch(1);
    stack_->addWidget(empty_);

    review_ = new QWidget();
    auto* column = new QVBoxLayout(review_);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(16);
    position_ = new ThemedLabel(QString(), &AppTypography::labelLarge);
    position_->setAlignment(Qt::AlignCenter);
    column->addWidget(position_);
    cardText_ = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::titleLarge(b).withSize(22); });
    // Plain text, so card contents are never read as rich text.
    cardText_->setTextFormat(Qt::PlainText);
    cardText_->setWordWrap(true);
    cardText_->setAlignment(Qt::AlignCenter);
    // Tapping the card turns it over through flip, which does nothing while a rating is pending.
    card_ = new GlassCard(cardText_, {.padding = QMarginsF(24, 24, 24, 24), .onTap = [this] { flip(); }, .borderRadius = 24});
    card_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(card_, 1);

    auto* hint = new ThemedLabel(QStringLiteral("Toca la tarjeta para voltear"), &AppTypography::bodySmall);
    hint->setAlignment(Qt::AlignCenter);
    hint_ = hint;
    column->addWidget(hint_);

    ratings_ = new QWidget();
    auto* ratingColumn = new QVBoxLayout(ratings_);
    ratingColumn->setContentsMargins(0, 0, 0, 0);
    ratingColumn->setSpacing(12);
    auto* question = new ThemedLabel(QStringLiteral("¿Qué tan bien la recordaste?"), &AppTypography::bodyMedium);
    question->setAlignment(Qt::AlignCenter);
    ratingColumn->addWidget(question);
    auto* buttons = new QWidget();
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // A label's position in this list is the rating value passed to rate: 0 for "Otra vez" up to 3
    // for "Fácil".
    const std::vector<std::pair<QString, QColor>> kinds{{QStringLiteral("Otra vez"), AppColors::blush},
                                                        {QStringLiteral("Difícil"), AppColors::peach},
                                                        {QStringLiteral("Bien"), AppColors::mint},
                                                        {QStringLiteral("Fácil"), AppColors::lavender}};
    for (int rating = 0; rating < int(kinds.size()); ++rating) {
        auto* b = new RatingButton(kinds[size_t(rating)].first, kinds[size_t(rating)].second, rating, buttons);
        // rate gets its own copy of the card on screen, so a list that arrives while the rating is
        // stored does not change which card is rated.
        connect(b, &QPushButton::clicked, this, [this, rating] {
            // The card on screen, turned over: a press that comes before the next card is shown
            // rates nothing.
            if (onScreen_ && flipped_ && !rating_) {
                platform::logFailure(rate(*onScreen_, rating), QStringLiteral("Repaso"));
            }
        });
        row->addWidget(b, 1);
        ratingButtons_.append(b);
    }
    ratingColumn->addWidget(buttons);
    column->addWidget(ratings_);
    stack_->addWidget(review_);
    setBody(stack_);

    // No list has arrived yet, so cards_ is empty and present shows the empty view and clears
    // onScreen_.
    present();
    watch();
}

// index_ is clamped into the list. For example, index_ 5 with 3 cards shows the card at index 2.
std::optional<Flashcard> FlashcardReviewScreen::shownCard() const
{
    if (cards_.empty()) {
        return std::nullopt;
    }
    return cards_[size_t(std::clamp(index_, 0, int(cards_.size()) - 1))];
}

bool FlashcardReviewScreen::isEmptyShown() const { return stack_->currentWidget() == empty_; }

// Replacing queryContext_ destroys the object the previous listener was tied to.
void FlashcardReviewScreen::watch()
{
    // A new list for the moment of this request; the old one stops here.
    queryContext_ = std::make_unique<QObject>();
    std::shared_ptr<FlashcardRepository> repository = container_.read(flashcardRepositoryProvider);
    // A session id selects every card of that session; otherwise the due cards are used.
    query_ = sessionId_ ? repository->watchSessionCards(*sessionId_) : repository->watchDueCards();
    // Both callbacks are bound to the new context, so only this query's results reach accept.
    query_->listen(
        queryContext_.get(), [this](const std::vector<Flashcard>& rows) { accept(rows); },
        [this](std::exception_ptr) {
            // No fresh list: the page stays on what it shows, and can be rated again.
            if (rating_) {
                rating_ = false;
                present();
            }
        });
}

void FlashcardReviewScreen::accept(const std::vector<Flashcard>& rows)
{
    cards_ = rows;
    // A shorter list can leave index_ past its end. For example, index_ 4 with 3 rows restarts at
    // the first card.
    if (index_ >= int(cards_.size())) {
        index_ = 0;
    }
    // The list after a rating has arrived: the next card shows and can be rated.
    rating_ = false;
    // A list that puts another card where the turned one was shows the new card's front.
    const std::optional<Flashcard> next = shownCard();
    if (flipped_ && (!next || !onScreen_ || next->id() != onScreen_->id())) {
        flipped_ = false;
    }
    // cardsShown is emitted after present, so listeners see the views already updated.
    present();
    emit cardsShown();
}

void FlashcardReviewScreen::present()
{
    const std::optional<Flashcard> shown = shownCard();
    onScreen_ = shown;
    // onScreen_ is set even when there is no card, so a later rating press finds nothing to rate.
    if (!shown) {
        stack_->setCurrentWidget(empty_);
        return;
    }
    stack_->setCurrentWidget(review_);
    // The position counts from 1. For example, index_ 0 of 5 cards reads "1 / 5".
    position_->setText(QString::number(std::clamp(index_, 0, int(cards_.size()) - 1) + 1) + QStringLiteral(" / ") +
                       QString::number(cards_.size()));
    cardText_->setText(flipped_ ? shown->back() : shown->front());
    // The hint shows only on the front and the ratings only on the back.
    hint_->setVisible(!flipped_);
    ratings_->setVisible(flipped_);
}

void FlashcardReviewScreen::flip()
{
    // With no cards there is nothing to turn over, and during a rating the card must stay as
    // rated.
    if (cards_.empty() || rating_) {
        return;
    }
    flipped_ = !flipped_;
    present();
}

QCoro::Task<void> FlashcardReviewScreen::rate(Flashcard card, int rating)
{
    if (rating_) {
        co_return;
    }
    // rating_ is set before the first await, so a second press arriving while the review is stored
    // returns early.
    rating_ = true;
    // The token reports whether the page still exists once the await resumes. If it does not, no
    // member may be touched.
    const platform::LifetimeGuard::Token alive = guard_.token();
    std::shared_ptr<FlashcardRepository> repository = container_.read(flashcardRepositoryProvider);
    try {
        co_await repository->reviewCard(card, rating);
    } catch (...) {
        // The card stays shown and turned over, and the user is told it was not stored.
        if (alive) {
            rating_ = false;
        }
        // The failure is reported to the user and then rethrown, so the caller's logFailure
        // records it too.
        platform::ui::SingleFlight::reportFailure(std::current_exception());
        throw;
    }
    if (!alive) {
        co_return;
    }
    flipped_ = false;
    // The index wraps. For example, rating the last card (index 2 of 3) moves to index 0.
    index_ = index_ + 1 < int(cards_.size()) ? index_ + 1 : 0;
    // The next card shows with the fresh list (the rated one may have left it); until then the
    // rated card stays on screen and presses are ignored (rating_ stays set).
    watch();
}

}  // namespace plenora
