#pragma once

#include "features/study/study_api_service.h"
#include "features/study/study_page_stack.h"
#include "platform/async/lifetime_guard.h"
#include "platform/state/provider.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QPushButton>

#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace plenora {

class GlassCard;
class ProgressSpinner;
class ThemedLabel;

// The figures of a quiz: the progress stored after each question and at the end, and the nominal
// duration of a progress. nearest() rounds halves away from zero.
struct LessonScoring {
    // After question i (from 0) of n: nearest((i + 1) / n × 80).
    static int progressAfter(int i, int n);
    // nearest(correct / n × 100).
    static int score(int correct, int n);
    // The score held to 10..100.
    static int finalProgress(int score);
    // nearest(progress / 10) × 5 minutes.
    static int durationMinutes(int progress);
};

// An option of a quiz question: a rounded outline; once the question is answered the correct
// option fills mint, a wrong choice blush.
class LessonOptionTile : public QAbstractButton {
    Q_OBJECT

public:
    enum class Mark { none, correct, wrong };

    LessonOptionTile(const QString& text, QWidget* parent = nullptr);
    Mark mark() const { return mark_; }
    void setMark(Mark mark);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Mark mark_ = Mark::none;
    double fill_ = 0;  // the fill's opacity factor, moving over 200 ms
};

// A text shown on at most a number of lines, the last one cut with an ellipsis.
class ClampedText : public QWidget {
    Q_OBJECT

public:
    ClampedText(const QString& text, int maxLines, QWidget* parent = nullptr);
    QString text() const { return text_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // The lines drawn at a width (the last one ellipsized when the text goes on).
    QStringList lines(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;
    int maxLines_;
};

// The page of one study session: the article summary, the lesson's cards and the quiz. The
// cards are stored once per session; the session's progress and nominal duration are written
// after every question.
class StudyLessonScreen : public StudyPageFrame {
    Q_OBJECT

public:
    StudyLessonScreen(platform::ProviderContainer& container, QString sessionId, QString topic,
                      QWidget* parent = nullptr);

    const QString& sessionId() const { return sessionId_; }
    const QString& topic() const { return topic_; }

    // State.
    bool isLoading() const { return loading_; }
    const std::optional<StudyTopicInfo>& topicInfo() const { return info_; }
    const std::vector<StudyQuestion>& questions() const { return questions_; }
    const std::vector<LessonFlashcard>& flashcards() const { return cards_; }
    int questionIndex() const { return questionIndex_; }
    int cardIndex() const { return cardIndex_; }
    bool isCardFlipped() const { return flipped_; }
    int correctCount() const { return correct_; }
    bool isAnswered() const { return answered_; }
    const std::optional<QString>& selectedOption() const { return selected_; }

    QCoro::Task<void> loadContent();
    void answer(const QString& option);
    QCoro::Task<void> nextQuestion();
    QCoro::Task<void> updateProgress(int progress);

    // Views, for tests and screenshots.
    GlassCard* readingCard() const { return readingCard_; }
    QWidget* cardsSection() const { return cardsSection_; }
    GlassCard* flashcardCard() const { return flashcardCard_; }
    QLabel* flashcardText() const { return flashcardText_; }
    QLabel* cardPosition() const { return cardPosition_; }
    QPushButton* cardButton() const { return cardButton_; }
    QPushButton* reviewButton() const { return reviewButton_; }
    QLabel* quizHeading() const { return quizHeading_; }
    QLabel* promptLabel() const { return prompt_; }
    QList<LessonOptionTile*> optionTiles() const { return tiles_; }
    QPushButton* nextButton() const { return next_; }
    ThemedLabel* noQuestionsText() const { return noQuestions_; }

    void flipCard();
    void nextCard();
    void openReview();

private:
    void buildContent();
    void showQuestion();
    void showAnswer();
    void showCard();
    QCoro::Task<void> finish();

    platform::ProviderContainer& container_;
    QString sessionId_;
    QString topic_;

    std::optional<StudyTopicInfo> info_;
    std::vector<StudyQuestion> questions_;
    std::vector<LessonFlashcard> cards_;
    int questionIndex_ = 0;
    int cardIndex_ = 0;
    bool flipped_ = false;
    int correct_ = 0;
    bool loading_ = true;
    bool answered_ = false;
    std::optional<QString> selected_;

    QStackedWidget* stack_ = nullptr;
    ProgressSpinner* spinner_ = nullptr;
    GlassCard* readingCard_ = nullptr;
    QWidget* cardsSection_ = nullptr;
    GlassCard* flashcardCard_ = nullptr;
    QLabel* flashcardText_ = nullptr;
    QLabel* cardPosition_ = nullptr;
    QPushButton* cardButton_ = nullptr;
    QPushButton* reviewButton_ = nullptr;
    QWidget* quizBox_ = nullptr;
    QLabel* quizHeading_ = nullptr;
    QWidget* quizBar_ = nullptr;
    QLabel* prompt_ = nullptr;
    QVBoxLayout* tilesLayout_ = nullptr;
    QList<LessonOptionTile*> tiles_;
    QPushButton* next_ = nullptr;
    ThemedLabel* noQuestions_ = nullptr;
    bool finishing_ = false;
    platform::LifetimeGuard guard_;
};

}  // namespace plenora
