/*
 * Checks that the service keeps study topics and meal interests as trimmed, lower-cased lists in
 * prefs.json, newest first, with a repeat moved to the front instead of added twice. Each test
 * awaits every record before the next call, so the stored order is the call order. The study list
 * holds at most 20 entries, and the reads return a shorter head of each list: four topics, six
 * meal tags and four recommendations. With no meal tags the recommendations are the five defaults,
 * and the provider computes its value once per container.
 */
#include "features/recommendations/user_learning_service.h"

#include "platform/state/provider.h"
#include "platform/store/preference_store.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace plenora {
namespace {

using platform::PreferenceStore;

class UserLearningServiceTest : public test::AppTest {
protected:
    // Reads the key through a new PreferenceStore on the same file, so the check sees what reached
    // disk and not the service's own copy; a missing key comes back as the one-item "<absent>"
    // list so it can be told apart from an empty list.
    QStringList stored(const char* key)
    {
        PreferenceStore reread(dir.file(QStringLiteral("prefs.json")));
        return reread.getStringList(QString::fromLatin1(key)).value_or(QStringList{QStringLiteral("<absent>")});
    }

    UserLearningService service;
};

TEST_F(UserLearningServiceTest, RepeatMovesToFrontTrimmedAndLowerCased)
{
    test::await(service.recordStudyTopic(QStringLiteral("Historia")));
    test::await(service.recordStudyTopic(QStringLiteral("Ciencia")));
    // Trimmed and lowered, this matches the first entry, so it moves to the front and the list
    // stays at two.
    test::await(service.recordStudyTopic(QStringLiteral(" historia ")));
    EXPECT_EQ(stored(UserLearningService::kStudyTopicsKey),
              (QStringList{QStringLiteral("historia"), QStringLiteral("ciencia")}));
    // Non-ASCII capitals are lowered too.
    test::await(service.recordStudyTopic(QStringLiteral("ÁLGEBRA Ñ")));
    EXPECT_EQ(test::await(service.topStudyTopics()).first(), QStringLiteral("álgebra ñ"));
}

TEST_F(UserLearningServiceTest, BlankChangesNothing)
{
    test::await(service.recordStudyTopic(QStringLiteral("   \t")));
    test::await(service.recordMealInterest(QString()));
    // Blank or null input writes nothing at all: the keys stay absent rather than becoming empty
    // lists.
    EXPECT_EQ(stored(UserLearningService::kStudyTopicsKey), QStringList{QStringLiteral("<absent>")});
    EXPECT_EQ(stored(UserLearningService::kMealTagsKey), QStringList{QStringLiteral("<absent>")});
    test::await(service.recordStudyTopic(QStringLiteral("Música")));
    // A blank record after a real one leaves the stored list as it was.
    test::await(service.recordStudyTopic(QStringLiteral("  ")));
    EXPECT_EQ(stored(UserLearningService::kStudyTopicsKey), QStringList{QStringLiteral("música")});
}

TEST_F(UserLearningServiceTest, TwentyFirstEvictsOldestAndReadsAreCut)
{
    // Twenty-one topics against a limit of 20: the oldest, "tema 1", is evicted, leaving "tema 21"
    // down to "tema 2".
    for (int i = 1; i <= 21; ++i) {
        test::await(service.recordStudyTopic(QStringLiteral("Tema %1").arg(i)));
    }
    const QStringList list = stored(UserLearningService::kStudyTopicsKey);
    ASSERT_EQ(list.size(), 20);
    EXPECT_EQ(list.first(), QStringLiteral("tema 21"));
    EXPECT_EQ(list.last(), QStringLiteral("tema 2"));
    EXPECT_FALSE(list.contains(QStringLiteral("tema 1")));
    EXPECT_EQ(test::await(service.topStudyTopics()),
              (QStringList{QStringLiteral("tema 21"), QStringLiteral("tema 20"), QStringLiteral("tema 19"),
                           QStringLiteral("tema 18")}));
    // A repeat of an old entry moves it up without growing the list.
    test::await(service.recordStudyTopic(QStringLiteral("tema 5")));
    // "tema 5" is already stored, so it moves to the front and the list keeps 20 entries.
    EXPECT_EQ(stored(UserLearningService::kStudyTopicsKey).size(), 20);
    EXPECT_EQ(test::await(service.topStudyTopics()).first(), QStringLiteral("tema 5"));
}

TEST_F(UserLearningServiceTest, MealTagsAndRecommendations)
{
    EXPECT_EQ(test::await(service.mealRecommendations()), UserLearningService::defaultMealSuggestions());
    EXPECT_EQ(UserLearningService::defaultMealSuggestions(),
              (QStringList{QStringLiteral("ensalada"), QStringLiteral("pollo"), QStringLiteral("pasta"),
                           QStringLiteral("sopa"), QStringLiteral("pescado")}));
    // Seven terms are recorded; reads are newest first, so "arroz", the first one, falls outside
    // the six tags returned.
    for (const char* term : {"arroz", "tacos", "lentejas", "curry", "pizza", "sushi", "tortilla"}) {
        test::await(service.recordMealInterest(QString::fromUtf8(term)));
    }
    EXPECT_EQ(test::await(service.topMealTags()),
              (QStringList{QStringLiteral("tortilla"), QStringLiteral("sushi"), QStringLiteral("pizza"),
                           QStringLiteral("curry"), QStringLiteral("lentejas"), QStringLiteral("tacos")}));
    EXPECT_EQ(test::await(service.mealRecommendations()),
              (QStringList{QStringLiteral("tortilla"), QStringLiteral("sushi"), QStringLiteral("pizza"),
                           QStringLiteral("curry")}));
    // The two lists are independent.
    EXPECT_TRUE(test::await(service.topStudyTopics()).isEmpty());
}

TEST_F(UserLearningServiceTest, MealRecommendationsProviderIsComputedOnce)
{
    // The first read already holds a value, computed from the file as it was then.
    platform::ProviderContainer container;
    const AsyncValue<QStringList>& first = container.read(mealRecommendationsProvider);
    ASSERT_TRUE(first.hasValue());
    EXPECT_EQ(first.value(), UserLearningService::defaultMealSuggestions());
    test::await(container.read(userLearningServiceProvider)->recordMealInterest(QStringLiteral("Paella")));
    // The same container keeps its first value even after a new interest is stored.
    EXPECT_EQ(container.read(mealRecommendationsProvider).value(), UserLearningService::defaultMealSuggestions());

    // A new container reads the file again and gets the one stored tag in place of the defaults.
    platform::ProviderContainer nextRun;
    EXPECT_EQ(nextRun.read(mealRecommendationsProvider).value(), QStringList{QStringLiteral("paella")});
}

}  // namespace
}  // namespace plenora
