/*
 * The lesson page of one study session. The constructor shows a spinner and starts loadContent,
 * which gets the summary, questions and cards from the study service and stores the cards under
 * the session. If the page still exists afterwards, buildContent adds a scrolling page with the
 * summary, a card viewer and a quiz. The quiz keeps questionIndex_, answered_, selected_ and
 * correct_: answer() records a choice and showAnswer() marks the tiles. nextQuestion() moves on
 * and writes the session's progress. After the last question, finish() writes the final progress
 * and shows the result dialog. LessonScoring gives the figures, and LessonOptionTile and
 * ClampedText are the page's own widgets.
 */
#include "features/study/study_lesson_screen.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "data/database_provider.h"
#include "data/repositories/flashcard_repository.h"
#include "features/study/flashcard_review_screen.h"
#include "platform/async/log_failure.h"
#include "platform/system/clock.h"
#include "platform/ui/brightness.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/value_transition.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/progress_spinner.h"
#include "shared/widgets/scroll_column.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace plenora {

namespace {

int nearest(double x) { return static_cast<int>(std::round(x)); }

// The quiz's linear progress: lavender on lavender at 20 %.
class LessonProgressBar : public QWidget {
public:
    // A fixed 6 px height with corner radius 3 makes both the track and the fill fully rounded
    // ends.
    explicit LessonProgressBar(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(6); }
    void setValue(double v)
    {
        // Clamping keeps the fill's width between zero and the full track, whatever fraction the
        // caller passes.
        value_ = std::clamp(v, 0.0, 1.0);
        update();
    }
    double value() const { return value_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF r(rect());
        p.setBrush(AppColors::withAlpha(AppColors::lavender, 0.2));
        p.drawRoundedRect(r, 3, 3);
        p.setBrush(AppColors::lavender);
        // The fill is drawn over the track from the left edge, its width scaled by value_, so 0.4
        // covers the left 40 %.
        p.drawRoundedRect(QRectF(r.x(), r.y(), r.width() * value_, r.height()), 3, 3);
    }

private:
    double value_ = 0;
};

// Plain text format keeps titles, prompts and options from being read as rich text, so any markup
// in fetched text shows literally.
QLabel* plainLabel(const QString& text, ThemedLabel::StyleOf style, QWidget* parent = nullptr)
{
    auto* label = new ThemedLabel(text, std::move(style), parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The kind is stored as a dynamic property on the button; the button has no parent until a layout
// takes it.
QPushButton* button(const QString& text, const char* kind)
{
    auto* b = new QPushButton(text);
    b->setProperty("kind", QString::fromLatin1(kind));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

// Example: question i = 2 of n = 5 gives nearest(3 / 5 × 80) = 48. nextQuestion only stores this
// for questions before the last, so the value stays below 80 and the final result sets the rest.
int LessonScoring::progressAfter(int i, int n) { return n > 0 ? nearest(double(i + 1) / n * 80) : 0; }

// Example: 4 correct of 5 gives 80, and 2 of 3 gives nearest(66.7) = 67; with no questions the
// score is 0.
int LessonScoring::score(int correct, int n) { return n > 0 ? nearest(double(correct) / n * 100) : 0; }

// A score of 0 is still stored as progress 10.
int LessonScoring::finalProgress(int score) { return std::clamp(score, 10, 100); }

// Example: progress 48 gives nearest(4.8) = 5, so 25 minutes; progress 44 gives 4, so 20.
int LessonScoring::durationMinutes(int progress) { return nearest(progress / 10.0) * 5; }

// --- option tile ----------------------------------------------------------------------------

LessonOptionTile::LessonOptionTile(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    AppTypography::bodyMedium(platform::ui::brightnessOf(this)).applyTo(this);
}

// The early return keeps a repeated mark from restarting the fade. Each change runs a 200 ms
// transition of fill_ from 0 to 1. The transition is a child of the tile and deletes itself when
// finished. Once marked, the tile stops showing the hand cursor.
void LessonOptionTile::setMark(Mark mark)
{
    if (mark == mark_) {
        return;
    }
    mark_ = mark;
    auto* fade = new platform::ui::ValueTransition(0, this, std::chrono::milliseconds(200));
    connect(fade, &platform::ui::ValueTransition::valueChanged, this, [this](double v) {
        fill_ = v;
        update();
    });
    connect(fade, &platform::ui::ValueTransition::finished, fade, &QObject::deleteLater);
    fade->animateTo(1);
    setCursor(Qt::ArrowCursor);
}

int LessonOptionTile::heightForWidth(int width) const
{
    // 32 is the 16 px side padding of paintEvent and 28 its 14 px top and bottom padding, so the
    // measured wrapped text fits the drawn area; the width never drops below 40.
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, std::max(40, width - 32), 10000), Qt::TextWordWrap, text());
    return r.height() + 28;
}

QSize LessonOptionTile::sizeHint() const { return {320, heightForWidth(320)}; }

// The smallest height is one line of text plus the same vertical padding.
QSize LessonOptionTile::minimumSizeHint() const { return {120, fontMetrics().height() + 28}; }

void LessonOptionTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px outline on whole pixels inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const Brightness b = platform::ui::brightnessOf(this);
    const QColor muted = b == Brightness::dark ? AppColors::inkMutedDark : AppColors::inkMuted;
    // A marked tile's fill grows to 30 % opacity as the fade runs. The hover tint appears only
    // while unmarked and enabled. The outline and text are drawn in every case.
    if (mark_ != Mark::none) {
        const QColor base = mark_ == Mark::correct ? AppColors::mint : AppColors::blush;
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withAlpha(base, 0.3 * fill_));
        p.drawRoundedRect(r, 12, 12);
    } else if (underMouse() && isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withAlpha(muted, 0.08));
        p.drawRoundedRect(r, 12, 12);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(AppColors::withAlpha(muted, 0.3), 1));
    p.drawRoundedRect(r, 12, 12);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(QRectF(rect()).adjusted(16, 14, -16, -14), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());
}

// --- clamped text ---------------------------------------------------------------------------

ClampedText::ClampedText(const QString& text, int maxLines, QWidget* parent)
    : QWidget(parent), text_(text), maxLines_(maxLines)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// A lone newline is treated by the layout as an ordinary character, so breaks come only from
// width. When the text is empty or the width is not positive, the result is empty, giving zero
// height.
QStringList ClampedText::lines(int width) const
{
    QStringList out;
    if (text_.isEmpty() || width <= 0) {
        return out;
    }
    QTextLayout layout(text_, font());
    QTextOption option;
    // Breaking anywhere as a last resort keeps a word wider than the widget from overflowing.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // Example with maxLines_ 8: seven lines come from the layout and the eighth is the whole
        // remaining text, elided. With maxLines_ 1 the very first line already takes this branch.
        if (out.size() == maxLines_ - 1) {
            // The last line holds the rest of the text, cut to the width with an ellipsis.
            QString rest = text_.mid(line.textStart());
            // Newlines become spaces so the elided tail is drawn as a single line.
            rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
            out.append(fontMetrics().elidedText(rest, Qt::ElideRight, width));
            break;
        }
        // Trimming drops the space left at the end of a line where it wrapped.
        out.append(text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return out;
}

int ClampedText::heightForWidth(int width) const
{
    // One lineSpacing per line, matching how paintEvent steps the baselines.
    return int(lines(width).size()) * fontMetrics().lineSpacing();
}

QSize ClampedText::sizeHint() const { return {320, heightForWidth(320)}; }

void ClampedText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    const QFontMetrics fm = fontMetrics();
    // The first baseline sits at the ascent, and each later line is one lineSpacing lower.
    int y = fm.ascent();
    for (const QString& line : lines(width())) {
        p.drawText(0, y, line);
        y += fm.lineSpacing();
    }
}

void ClampedText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new font changes line widths and spacing, so the layout must ask heightForWidth again.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
}

// --- lesson page ----------------------------------------------------------------------------

StudyLessonScreen::StudyLessonScreen(platform::ProviderContainer& container, QString sessionId, QString topic,
                                     QWidget* parent)
    : StudyPageFrame(QStringLiteral("Estudiando: ") + topic, parent), container_(container),
      sessionId_(std::move(sessionId)), topic_(std::move(topic))
{
    setObjectName(QStringLiteral("StudyLessonScreen"));
    // The stack's first page is the spinner, which stays until buildContent adds and shows the
    // content page.
    stack_ = new QStackedWidget();
    auto* wait = new QWidget();
    auto* waitLayout = new QVBoxLayout(wait);
    spinner_ = new ProgressSpinner(wait);
    waitLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    stack_->addWidget(wait);
    setBody(stack_);
    // The load runs as a task not awaited here; its failure goes to logFailure under the lesson's
    // name.
    platform::logFailure(loadContent(), QStringLiteral("Lección"));
}

QCoro::Task<void> StudyLessonScreen::loadContent()
{
    // The page may be destroyed while fetching, so members are copied into locals before any
    // await. `this` is only touched again after checking the token.
    const platform::LifetimeGuard::Token alive = guard_.token();
    const std::shared_ptr<StudyApiService> api = container_.read(studyApiServiceProvider);
    const std::shared_ptr<FlashcardRepository> cards = container_.read(flashcardRepositoryProvider);
    const QString topic = topic_;
    const QString sessionId = sessionId_;
    std::optional<StudyTopicInfo> info = co_await api->fetchTopicInfo(topic);
    // The summary already fetched is passed on, so the questions need no second request unless it
    // is empty.
    std::vector<StudyQuestion> questions = co_await api->fetchQuestions(topic, info);
    std::vector<LessonFlashcard> lessonCards;
    // Without a summary there are no cards, so nothing is saved and no card section is built.
    if (info) {
        lessonCards = StudyApiService::flashcardsFromSummary(info->extract, info->title);
    }
    bool saved = true;
    if (!lessonCards.empty()) {
        std::vector<FlashcardPair> pairs;
        for (const LessonFlashcard& c : lessonCards) {
            pairs.push_back({c.front, c.back});
        }
        // A failed save does not stop the lesson: the cards are still shown and a snack bar
        // reports it after the page is built.
        try {
            co_await cards->saveCards(std::move(pairs), sessionId);
        } catch (...) {
            saved = false;
        }
    }
    if (!alive) {
        co_return;
    }
    info_ = std::move(info);
    questions_ = std::move(questions);
    cards_ = std::move(lessonCards);
    loading_ = false;
    buildContent();
    if (!saved) {
        platform::ui::SnackBar::show(this, QStringLiteral("No se pudieron guardar las tarjetas de repaso."));
    }
}

// Runs once, after loading. The reading card appears only with a non-empty extract, and the card
// section only with cards. The quiz area is always added, as a message when there are no
// questions.
void StudyLessonScreen::buildContent()
{
    const auto [scroll, page, column] = makeScrollColumn(QMargins(16, 8, 16, 24), 16);

    if (info_ && !info_->extract.isEmpty()) {
        auto* box = new QWidget();
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        layout->addWidget(plainLabel(info_->title, &AppTypography::titleMedium));
        // The summary shows at most 8 lines; the rest is elided.
        auto* extract = new ClampedText(info_->extract, 8);
        extract->setObjectName(QStringLiteral("lessonExtract"));
        AppTypography::bodyMedium(platform::ui::brightnessOf(this)).applyTo(extract);
        layout->addWidget(extract);
        readingCard_ = new GlassCard(box, {.borderRadius = 16, .shadow = true, .blur = false});
        column->addWidget(readingCard_);
    }

    if (!cards_.empty()) {
        cardsSection_ = new QWidget();
        auto* section = new QVBoxLayout(cardsSection_);
        section->setContentsMargins(0, 0, 0, 0);
        section->setSpacing(8);
        auto* head = new QWidget();
        auto* headRow = new QHBoxLayout(head);
        headRow->setContentsMargins(0, 0, 0, 0);
        headRow->addWidget(plainLabel(QStringLiteral("Tarjetas"), &AppTypography::titleMedium), 1);
        reviewButton_ = button(QStringLiteral("Repasar"), "text");
        reviewButton_->setIcon(platform::ui::IconLoader::icon(QStringLiteral("replay"), AppColors::lavender.darker(140), 18));
        connect(reviewButton_, &QPushButton::clicked, this, [this] { openReview(); });
        headRow->addWidget(reviewButton_);
        section->addWidget(head);

        auto* cardBox = new QWidget();
        auto* cardLayout = new QVBoxLayout(cardBox);
        cardLayout->setContentsMargins(4, 12, 4, 4);
        cardLayout->setSpacing(12);
        flashcardText_ = plainLabel(QString(), [](Brightness b) { return AppTypography::bodyLarge(b).withSize(17); });
        flashcardText_->setAlignment(Qt::AlignCenter);
        flashcardText_->setMinimumHeight(72);
        cardLayout->addWidget(flashcardText_);
        auto* footer = new QWidget();
        auto* footerRow = new QHBoxLayout(footer);
        footerRow->setContentsMargins(0, 0, 0, 0);
        cardPosition_ = plainLabel(QString(), &AppTypography::bodySmall);
        cardPosition_->setWordWrap(false);
        footerRow->addWidget(cardPosition_, 1);
        cardButton_ = button(QString(), "text");
        connect(cardButton_, &QPushButton::clicked, this, [this] { nextCard(); });
        footerRow->addWidget(cardButton_);
        cardLayout->addWidget(footer);
        // Tapping anywhere on the card flips it between front and back.
        flashcardCard_ = new GlassCard(cardBox, {.onTap = [this] { flipCard(); }, .borderRadius = 20});
        section->addWidget(flashcardCard_);
        column->addWidget(cardsSection_);
        // Fills the viewer with the first card's front.
        showCard();
    }

    quizBox_ = new QWidget();
    auto* quiz = new QVBoxLayout(quizBox_);
    quiz->setContentsMargins(0, 0, 0, 0);
    quiz->setSpacing(12);
    if (questions_.empty()) {
        noQuestions_ = new ThemedLabel(
            QStringLiteral("No encontramos preguntas para este tema. Prueba con: historia, ciencia, geografía, música…"),
            &AppTypography::bodyMedium);
        noQuestions_->setWordWrap(true);
        quiz->addWidget(new GlassCard(noQuestions_, {.borderRadius = 16, .shadow = true, .blur = false}));
    } else {
        quizHeading_ = plainLabel(QString(), &AppTypography::titleMedium);
        quiz->addWidget(quizHeading_);
        auto* bar = new LessonProgressBar();
        quizBar_ = bar;
        quiz->addWidget(bar);
        auto* questionBox = new QWidget();
        auto* questionLayout = new QVBoxLayout(questionBox);
        questionLayout->setContentsMargins(0, 0, 0, 0);
        questionLayout->setSpacing(12);
        prompt_ = plainLabel(QString(), [](Brightness b) { return AppTypography::bodyLarge(b).withWeight(600); });
        questionLayout->addWidget(prompt_);
        auto* tiles = new QWidget();
        tilesLayout_ = new QVBoxLayout(tiles);
        tilesLayout_->setContentsMargins(0, 0, 0, 0);
        tilesLayout_->setSpacing(8);
        questionLayout->addWidget(tiles);
        quiz->addWidget(new GlassCard(questionBox, {.borderRadius = 20, .shadow = true, .blur = false}));
        next_ = button(QString(), "filled");
        next_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Each click starts a new nextQuestion task.
        connect(next_, &QPushButton::clicked, this, [this] { platform::logFailure(nextQuestion(), QStringLiteral("Lección")); });
        quiz->addWidget(next_);
        showQuestion();
    }
    column->addWidget(quizBox_);
    column->addStretch(1);

    stack_->addWidget(scroll);
    stack_->setCurrentWidget(scroll);
}

// Example with 5 cards at index 1: "2/5" and "Siguiente tarjeta". On the last card the button
// reads "Volver al inicio" because nextCard wraps to the start. A single card disables the button.
void StudyLessonScreen::showCard()
{
    if (cards_.empty() || !flashcardText_) {
        return;
    }
    const int count = int(cards_.size());
    // The clamp keeps the index inside the card list.
    const LessonFlashcard& card = cards_[size_t(std::clamp(cardIndex_, 0, count - 1))];
    flashcardText_->setText(flipped_ ? card.back : card.front);
    cardPosition_->setText(QString::number(cardIndex_ + 1) + QStringLiteral("/") + QString::number(count));
    if (count < 2) {
        cardButton_->setEnabled(false);
        cardButton_->setText(QStringLiteral("Una tarjeta"));
    } else {
        cardButton_->setEnabled(true);
        cardButton_->setText(cardIndex_ + 1 < count ? QStringLiteral("Siguiente tarjeta") : QStringLiteral("Volver al inicio"));
    }
}

void StudyLessonScreen::flipCard()
{
    flipped_ = !flipped_;
    showCard();
}

void StudyLessonScreen::nextCard()
{
    if (cards_.size() < 2) {
        return;
    }
    flipped_ = false;
    // Example with 5 cards: index 4 wraps to 0, and the new card shows its front.
    cardIndex_ = (cardIndex_ + 1) % int(cards_.size());
    showCard();
}

void StudyLessonScreen::openReview()
{
    // Nothing happens when the page is not inside a study page stack. The review screen gets this
    // session's id, so it reviews the cards saved here.
    if (StudyPageStack* stack = StudyPageStack::of(this)) {
        stack->push(new FlashcardReviewScreen(container_, sessionId_));
    }
}

// Example: index 1 of 5 shows "Lección 2 de 5" and fills the bar to 0.4.
void StudyLessonScreen::showQuestion()
{
    if (questions_.empty() || !prompt_) {
        return;
    }
    const int n = int(questions_.size());
    const StudyQuestion& q = questions_[size_t(questionIndex_)];
    quizHeading_->setText(QStringLiteral("Lección ") + QString::number(questionIndex_ + 1) + QStringLiteral(" de ") +
                          QString::number(n));
    static_cast<LessonProgressBar*>(quizBar_)->setValue(double(questionIndex_ + 1) / n);
    prompt_->setText(q.prompt);
    // Old tiles are hidden at once so they leave the layout, and deleted later once control
    // returns to the event loop.
    for (LessonOptionTile* tile : tiles_) {
        tile->hide();
        tile->deleteLater();
    }
    tiles_.clear();
    for (const QString& option : q.options) {
        auto* tile = new LessonOptionTile(option);
        // Each tile keeps its own option text, which answer() compares with the correct answer.
        connect(tile, &QAbstractButton::clicked, this, [this, option] { answer(option); });
        tilesLayout_->addWidget(tile);
        tiles_.append(tile);
    }
    // answered_ is false at this point, so this clears all marks and hides the next button.
    showAnswer();
}

void StudyLessonScreen::showAnswer()
{
    if (questions_.empty() || !next_) {
        return;
    }
    const StudyQuestion& q = questions_[size_t(questionIndex_)];
    // Tiles are matched by text, so options with equal text get the same mark. The chosen tile is
    // marked wrong only when it is not the correct one, and other tiles stay unmarked.
    for (LessonOptionTile* tile : tiles_) {
        if (!answered_) {
            tile->setMark(LessonOptionTile::Mark::none);
            continue;
        }
        if (tile->text() == q.correctAnswer) {
            tile->setMark(LessonOptionTile::Mark::correct);
        } else if (selected_ && tile->text() == *selected_) {
            tile->setMark(LessonOptionTile::Mark::wrong);
        }
    }
    next_->setVisible(answered_);
    // On the last question the button leads to the results instead of another question.
    next_->setText(questionIndex_ + 1 < int(questions_.size()) ? QStringLiteral("Siguiente") : QStringLiteral("Ver resultados"));
}

void StudyLessonScreen::answer(const QString& option)
{
    // Clicks after the first answer are ignored, so correct_ counts each question once.
    if (answered_ || questionIndex_ < 0 || questionIndex_ >= int(questions_.size())) {
        return;
    }
    selected_ = option;
    answered_ = true;
    if (option == questions_[size_t(questionIndex_)].correctAnswer) {
        ++correct_;
    }
    showAnswer();
}

// Only an answered question can be left. The screen moves on before the progress write, and the
// stored value is for the question just finished: i = 0 of 5 stores 16. After the last question
// finish() runs instead.
QCoro::Task<void> StudyLessonScreen::nextQuestion()
{
    const int n = int(questions_.size());
    const int i = questionIndex_;
    if (n == 0 || !answered_) {
        co_return;
    }
    if (i + 1 < n) {
        questionIndex_ = i + 1;
        answered_ = false;
        selected_.reset();
        showQuestion();
        co_await updateProgress(LessonScoring::progressAfter(i, n));
        co_return;
    }
    co_await finish();
}

QCoro::Task<void> StudyLessonScreen::finish()
{
    // finishing_ blocks a second finish while the final write or dialog is pending; it is cleared
    // only after the dialog, and only if the page still exists.
    if (finishing_) {
        co_return;
    }
    finishing_ = true;
    const platform::LifetimeGuard::Token alive = guard_.token();
    const int n = int(questions_.size());
    const int correct = correct_;
    const int score = LessonScoring::score(correct, n);
    co_await updateProgress(LessonScoring::finalProgress(score));
    if (!alive) {
        co_return;
    }
    // Example: 4 of 5 scores 80 and gets a congratulation, while 3 of 5 scores 60 and gets the
    // encouragement text.
    const bool great = score >= 80;
    const QString message = great ? StudyApiService::randomCongrats()
                                  : QStringLiteral("¡Buen esfuerzo! Repasa e intenta de nuevo para mejorar.");
    auto* text = new QLabel(message + QStringLiteral("\n\nRespondiste ") + QString::number(correct) +
                            QStringLiteral(" de ") + QString::number(n) + QStringLiteral(" correctamente."));
    text->setObjectName(QStringLiteral("lessonResultText"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    const platform::ui::ModalResult result = co_await platform::ui::Dialog::show(
        this, great ? QStringLiteral("¡Felicidades!") : QStringLiteral("Sesión terminada"), text,
        {{QStringLiteral("Continuar"), true}});
    if (!alive) {
        co_return;
    }
    finishing_ = false;
    // Only a true result closes the page; otherwise the quiz stays on its answered last question.
    if (result) {
        closePage();
    }
}

// Writes the progress, its nominal duration, the current time and a pending sync status to the
// session row whose id is sessionId_.
QCoro::Task<void> StudyLessonScreen::updateProgress(int progress)
{
    const platform::LifetimeGuard::Token alive = guard_.token();
    AppDatabase* db = container_.read(databaseProvider);
    StudySessionsCompanion c;
    c.progress = qint64(progress);
    c.durationMinutes = qint64(LessonScoring::durationMinutes(progress));
    c.updatedAt = platform::Clock::now();
    c.syncStatus = QStringLiteral("pending");
    const StudySessionsTable& t = db->studySessions();
    try {
        co_await db->update(t, c, t.id().equals(sessionId_));
    } catch (...) {
        if (alive) {
            platform::ui::SnackBar::show(this, QStringLiteral("No se pudo guardar el progreso de la lección."));
        }
    }
}

}  // namespace plenora
