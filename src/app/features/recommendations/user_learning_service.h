#pragma once

#include "data/repositories/async_load_notifier.h"
#include "data/repositories/async_value.h"
#include "platform/async/lifetime_guard.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace plenora {

// What the user studied and which meal terms the user searched for, kept as two newest-first
// lists in the preference store so that the study hub and the meals page can offer them again.
// Every entry is trimmed and lower-cased; no entry is empty or repeated; at most 20 are kept.
// A failed save raises a Failure.
class UserLearningService {
public:
    static constexpr const char* kStudyTopicsKey = "learn_study_topics";
    static constexpr const char* kMealTagsKey = "learn_meal_tags";
    static constexpr int kMaxEntries = 20;

    // Offered while no meal search has been recorded, in this order.
    static QStringList defaultMealSuggestions();

    QCoro::Task<void> recordStudyTopic(QString topic);
    QCoro::Task<void> recordMealInterest(QString searchText);
    // The first 4 study topics.
    QCoro::Task<QStringList> topStudyTopics();
    // The first 6 meal terms.
    QCoro::Task<QStringList> topMealTags();
    // The first 4 meal terms, or the default suggestions when none is stored.
    QCoro::Task<QStringList> mealRecommendations();

    // Moves the trimmed, lower-cased text to the front of the key's list; a blank does nothing.
    QCoro::Task<void> prepend(QString key, QString text);
    // The key's list (absent: empty) cut to its first count entries.
    QCoro::Task<QStringList> readList(QString key, int count);

    // The list with text at the front, its earlier copies removed and cut to 20 entries.
    static QStringList prepended(QStringList list, const QString& text);
    static QString normalized(const QString& text);
};

extern const platform::Provider<std::shared_ptr<UserLearningService>> userLearningServiceProvider;

// The meal suggestions, read once on first use and kept for the rest of the run.
class MealRecommendationsLoader : public AsyncLoadNotifier<QStringList> {
public:
    AsyncValue<QStringList> build(platform::Ref& ref) override;
};

extern const platform::NotifierProvider<MealRecommendationsLoader> mealRecommendationsProvider;

}  // namespace plenora
