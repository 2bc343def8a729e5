/*
 * Keeps two newest-first lists of strings in the shared preference store, one of study topics and
 * one of meal searches. The record methods normalise the text and pass it to prepend, which reads
 * the list, moves the entry to the front with prepended and writes it back; the readers take a
 * prefix through readList. The provider makes the service, and MealRecommendationsLoader loads
 * mealRecommendations through it.
 */
#include "features/recommendations/user_learning_service.h"

#include "platform/store/preference_store.h"
#include "platform/system/failure.h"

namespace plenora {

QStringList UserLearningService::defaultMealSuggestions()
{
    return {QStringLiteral("ensalada"), QStringLiteral("pollo"), QStringLiteral("pasta"), QStringLiteral("sopa"),
            QStringLiteral("pescado")};
}

QString UserLearningService::normalized(const QString& text)
{
    return text.trimmed().toLower();
}

// removeAll drops earlier copies, so an entry appears once: ["b","a","c"] with "a" becomes
// ["a","b","c"]. A new entry in a full list of 20 pushes the last, oldest one out.
QStringList UserLearningService::prepended(QStringList list, const QString& text)
{
    list.removeAll(text);
    list.prepend(text);
    if (list.size() > kMaxEntries) {
        list.erase(list.begin() + kMaxEntries, list.end());
    }
    return list;
}

QCoro::Task<void> UserLearningService::recordStudyTopic(QString topic)
{
    co_await prepend(QString::fromLatin1(kStudyTopicsKey), normalized(topic));
}

QCoro::Task<void> UserLearningService::recordMealInterest(QString searchText)
{
    co_await prepend(QString::fromLatin1(kMealTagsKey), normalized(searchText));
}

QCoro::Task<QStringList> UserLearningService::topStudyTopics()
{
    co_return co_await readList(QString::fromLatin1(kStudyTopicsKey), 4);
}

QCoro::Task<QStringList> UserLearningService::topMealTags()
{
    co_return co_await readList(QString::fromLatin1(kMealTagsKey), 6);
}

QCoro::Task<QStringList> UserLearningService::mealRecommendations()
{
    QStringList tags = co_await topMealTags();
    // With stored terms only those are offered, up to four: two stored terms give two, not filled
    // up from the defaults.
    if (tags.isEmpty()) {
        co_return defaultMealSuggestions();
    }
    co_return tags.mid(0, 4);
}

QCoro::Task<void> UserLearningService::prepend(QString key, QString text)
{
    // Text that is empty after trimming writes nothing.
    if (text.isEmpty()) {
        co_return;
    }
    platform::PreferenceStore& store = platform::PreferenceStore::shared();
    const QStringList next = prepended(store.getStringList(key).value_or(QStringList()), text);
    // A failed write raises a Failure naming the key.
    if (!store.setStringList(key, next)) {
        throw Failure(QStringLiteral("No se pudo guardar la preferencia %1").arg(key));
    }
}

QCoro::Task<QStringList> UserLearningService::readList(QString key, int count)
{
    const QStringList list = platform::PreferenceStore::shared().getStringList(key).value_or(QStringList());
    // A missing key reads as empty, and a count past the list's end gives the whole list.
    co_return list.mid(0, count);
}

const platform::Provider<std::shared_ptr<UserLearningService>> userLearningServiceProvider{
    "userLearningServiceProvider", [](platform::Ref&) { return std::make_shared<UserLearningService>(); }};

AsyncValue<QStringList> MealRecommendationsLoader::build(platform::Ref& ref)
{
    return startLoad(ref.watch(userLearningServiceProvider), &UserLearningService::mealRecommendations);
}

const platform::NotifierProvider<MealRecommendationsLoader> mealRecommendationsProvider{
    "mealRecommendationsProvider"};

}  // namespace plenora
