#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace plenora {

namespace platform {
class HttpClient;
}

// The encyclopedia's title of an article (or the topic as typed when it has none) and its
// plain-text summary (may be empty).
struct StudyTopicInfo {
    QString title;
    QString extract;

    bool operator==(const StudyTopicInfo&) const = default;
};

// A multiple-choice question; the correct answer is one of the options, judged by equal text.
struct StudyQuestion {
    QString prompt;
    QStringList options;
    QString correctAnswer;

    bool operator==(const StudyQuestion&) const = default;
};

// A card of a lesson, before it is stored.
struct LessonFlashcard {
    QString front;
    QString back;

    bool operator==(const LessonFlashcard&) const = default;
};

// The material of a lesson: the article summary of the Spanish-language encyclopedia, cut into
// facts, multiple-choice questions and cards made from them by fixed Spanish templates, with
// generic questions and cards when the article gives too little. The fetches never fail: any
// trouble (no connection, 8 s without an answer, another status than 200, a body that is not
// the expected JSON) gives nothing. Holds no state of its own apart from its HTTP client.
class StudyApiService : public std::enable_shared_from_this<StudyApiService> {
public:
    using WrongTemplate = std::function<QString(const QString& title)>;

    static constexpr std::chrono::milliseconds kRequestTimeout{8000};
    // An extract shorter than this asks for the longer one.
    static constexpr int kShortExtract = 80;

    StudyApiService();
    ~StudyApiService();
    StudyApiService(const StudyApiService&) = delete;
    StudyApiService& operator=(const StudyApiService&) = delete;

    QCoro::Task<std::optional<StudyTopicInfo>> fetchTopicInfo(QString topic);
    QCoro::Task<std::optional<QString>> fetchExtendedExtract(QString topic);
    // 3 to 5 questions from the article's facts, else the 5 generic ones; never empty. Without
    // info the summary is fetched (once more) first.
    QCoro::Task<std::vector<StudyQuestion>> fetchQuestions(QString topic, std::optional<StudyTopicInfo> info);
    // 4 to 6 cards: one per fact (at most 6), filled up with the generic cards.
    static std::vector<LessonFlashcard> flashcardsFromSummary(const QString& extract, const QString& title);
    static QString randomCongrats();
    static QStringList congratsTexts();

    static QStringList extractFacts(const QString& text);
    static std::vector<StudyQuestion> questionsFromFacts(const QStringList& facts, const QString& title);
    static QString questionPromptForFact(const QString& fact, const QString& title, int k);
    static std::vector<StudyQuestion> genericSpanishQuestions(const QString& t);
    static QString flashcardFront(const QString& fact, const QString& title);
    static std::vector<LessonFlashcard> fallbackFlashcards(const QString& title, const QString& extract, int skip);
    static const std::vector<WrongTemplate>& wrongTemplates();

    // The first 117 UTF-16 units of a text longer than 120 followed by "…", never splitting a
    // surrogate pair; shorter texts whole.
    static QString shortened(const QString& text);

    // The two request addresses for a topic, under the configured base address (none when the
    // base is not an allowed service address).
    static std::optional<QUrl> summaryUrl(const QString& topic);
    static std::optional<QUrl> extendedExtractUrl(const QString& topic);

private:
    QCoro::Task<std::optional<QByteArray>> getBody(std::optional<QUrl> url);

    std::unique_ptr<platform::HttpClient> http_;
};

extern const platform::Provider<std::shared_ptr<StudyApiService>> studyApiServiceProvider;

}  // namespace plenora
