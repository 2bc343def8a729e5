/*
 * Tests the service's ingredient search, category selection and daily suggestions against the
 * loopback recipe and translation servers, with the clock fixed for each test. Most tests check
 * the requests the fake servers recorded, in order: the search cascade from ingredient filter to
 * name search to dictionary suggestions, look-up concurrency, and which categories the day-based
 * choice asks for. Malformed answers, refused or reset connections and time-outs are expected to
 * surface as Failure, some with Spanish messages. The daily run instead falls back to a random
 * recipe or to fixed placeholders.
 */
#include "features/meals/daily_meal_random.h"
#include "features/meals/ingredient_translator.h"
#include "features/meals/meal_api_service.h"
#include "features/meals/recipe_translator.h"

#include "app/meals_services/fake_recipe_services.h"
#include "platform/system/clock.h"
#include "support/await.h"
#include "support/resetting_server.h"

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

using namespace std::chrono_literals;

QStringList ids(const std::vector<MealSuggestion>& meals)
{
    QStringList out;
    for (const MealSuggestion& m : meals) {
        out << m.id;
    }
    return out;
}

QStringList numbered(int from, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) {
        out << QString::number(from + i);
    }
    return out;
}

class MealApiServiceTest : public ::testing::Test {
protected:
    // The case comments in the category test rely on this fixed time giving day 31.
    void SetUp() override { platform::Clock::setFixed(QDateTime(QDate(2025, 1, 31), QTime(12, 0))); }
    void TearDown() override { platform::Clock::reset(); }

    // Recipes 100.. with names "Recipe <id>".
    void addRecipes(const QStringList& recipeIds, const QString& category = "Chicken")
    {
        for (const QString& id : recipeIds) {
            fake.addRecipe(recipeJson(id, "Recipe " + id, category));
        }
    }

    MealSearchResult search(const QString& q) { return await(service->searchByIngredient(q)); }

    FakeRecipeServices fake;
    // Declared after fake, so the servers and settings exist before the service is built. Tests
    // that later change RecipeApiUrl rely on the service reading the setting at request time.
    std::shared_ptr<MealApiService> service = std::make_shared<MealApiService>(
        std::make_shared<IngredientTranslator>(), std::make_shared<RecipeTranslator>());
};

TEST_F(MealApiServiceTest, AFoundIngredientGivesSixFullTranslatedRecipesInOrderWithAtMostSixLookupsAtOnce)
{
    // Eight recipes, "100" through "107", match the filter, but only the first six come back.
    const QStringList chicken = numbered(100, 8);
    addRecipes(chicken);
    fake.listFor("/filter.php?i=chicken", chicken);
    // Each look-up sleeps 150 ms, so parallel look-ups overlap and the peak can exceed one.
    fake.setLookupDelay(150ms);

    // The surrounding spaces are trimmed, and the Spanish word reaches the filter as the English
    // term chicken.
    const MealSearchResult result = search("  Pollo ");
    EXPECT_EQ(ids(result.meals), chicken.mid(0, 6));
    EXPECT_EQ(result.query, "Pollo");
    EXPECT_TRUE(result.suggestions.isEmpty());
    // The filter found them: no name search; six look-ups, overlapping but never more than six.
    EXPECT_EQ(fake.count("/search.php"), 0);
    EXPECT_EQ(fake.count("/lookup.php"), 6);
    EXPECT_LE(fake.maxConcurrentLookups(), 6);
    EXPECT_GT(fake.maxConcurrentLookups(), 1);
    // One translation request for each returned name.
    EXPECT_EQ(fake.translator.requestCount(), 6);

    const MealSuggestion& first = result.meals[0];
    EXPECT_EQ(first.name, "Recipe 100");
    EXPECT_EQ(first.translatedName, "ES Recipe 100");
    EXPECT_EQ(first.category, "Chicken");
    EXPECT_EQ(first.categoryLabel, "Pollo");
    EXPECT_EQ(first.areaLabel, "India");
    EXPECT_EQ(first.ingredients, QStringList({"1 lb Chicken", "2 tbsp Curry"}));  // lines stay English
    EXPECT_EQ(first.instructions, "Cook it.");
    EXPECT_FALSE(first.mealType);
}

TEST_F(MealApiServiceTest, TheCascadeFallsBackToNameSearchesAndThenToNearDictionaryWords)
{
    // "pescado": no dictionary term; filter and name search use it once each.
    MealSearchResult result = search("pescado");
    // Both steps miss, and with no dictionary term there is no third request.
    EXPECT_EQ(fake.asked(), QStringList({"/filter.php?i=pescado", "/search.php?s=pescado"}));
    EXPECT_TRUE(result.meals.empty());
    EXPECT_TRUE(result.suggestions.isEmpty());
    EXPECT_FALSE(result.query);

    // "polo": the suggestions are tried in order until "pollo" finds recipes.
    fake.db.clearRequests();
    addRecipes({"52"});
    fake.listFor("/filter.php?i=chicken", {"52"});
    // The first suggestion already finds recipe 52, so no other suggestion is tried, and
    // result.query keeps the typed word.
    result = search("polo");
    EXPECT_EQ(fake.asked(), QStringList({"/filter.php?i=polo", "/search.php?s=polo", "/filter.php?i=chicken",
                                         "/lookup.php?i=52"}));
    EXPECT_EQ(ids(result.meals), QStringList({"52"}));
    EXPECT_TRUE(result.suggestions.isEmpty());
    EXPECT_EQ(result.query, "polo");

    // A term the dictionary knows and the filter misses: name search by the query, then by the term.
    fake.db.clearRequests();
    fake.listFor("/search.php?s=salmon", {"77"});
    fake.addRecipe(recipeJson("77", "Baked salmon", "Seafood", "Norwegian"));
    result = search("salmón");
    // The filter uses the term salmon, and the name search tries the typed word first. Only the
    // second name search hits, and its light item 77 is then looked up.
    EXPECT_EQ(fake.asked(), QStringList({"/filter.php?i=salmon", "/search.php?s=salmón", "/search.php?s=salmon",
                                         "/lookup.php?i=77"}));
    ASSERT_EQ(result.meals.size(), 1u);
    EXPECT_EQ(result.meals[0].categoryLabel, "Mariscos");
    EXPECT_EQ(result.meals[0].areaLabel, "Norwegian");  // no label: the English name

    // Nothing anywhere: the dictionary suggestions come back, after each was tried.
    fake.db.clearRequests();
    result = search("arros");
    EXPECT_EQ(result.suggestions, QStringList({"arroz", "ajo", "res"}));
    EXPECT_TRUE(result.meals.empty());
    // Four of each: the typed word and the three suggestions, each tried by filter and by name.
    EXPECT_EQ(fake.count("/filter.php"), 4);
    EXPECT_EQ(fake.count("/search.php"), 4);
}

// A connection reset before the answer fails the search with the ingredient filter sent once.
TEST_F(MealApiServiceTest, AResetConnectionSendsTheFilterOnce)
{
    ResettingServer resetting;
    // Only the recipe database moves to the resetting server; the translator stays on the fake.
    ServiceSettings::set(ServiceSettings::Key::RecipeApiUrl, resetting.url(FakeRecipeServices::kBase).toString());
    EXPECT_THROW(search("pollo"), Failure);
    EXPECT_EQ(resetting.requestLines(), QList<QByteArray>{"GET /api/json/v1/1/filter.php?i=chicken HTTP/1.1"});
}

TEST_F(MealApiServiceTest, LookupsReadIngredientLinesAndALostLookupLeavesTheRecordLight)
{
    // The pairs are Salt with "", a blank ingredient with "1", Water with a blank measure, and Egg
    // with "2". Slot 5 then gets a measure but a null ingredient.
    nlohmann::json odd = recipeJson("10", "Odd", "Beef", "British", {"Salt", " ", "Water", "Egg"}, {"", "1", "  ", "2"});
    odd["strIngredient5"] = nullptr;
    odd["strMeasure5"] = "3 cups";
    odd["strCategory"] = nullptr;
    odd.erase("strArea");
    fake.addRecipe(odd);
    fake.listFor("/filter.php?i=beef", {"10", "11", "abc"});
    // The fixed 404 overrides the list only for id 11; id 10 is served from the added recipe.
    fake.fixed("/lookup.php?i=11", "not found", 404);

    const MealSearchResult result = search("res");
    ASSERT_EQ(result.meals.size(), 3u);
    // Blank or null ingredients are skipped; a blank measure leaves the ingredient alone.
    EXPECT_EQ(result.meals[0].ingredients, QStringList({"Salt", "Water", "2 Egg"}));
    EXPECT_FALSE(result.meals[0].category);
    EXPECT_FALSE(result.meals[0].categoryLabel);
    EXPECT_FALSE(result.meals[0].areaLabel);
    // 404: the light record, its English name translated.
    EXPECT_EQ(result.meals[1].translatedName, "ES Recipe 11");
    EXPECT_TRUE(result.meals[1].ingredients.isEmpty());
    EXPECT_FALSE(result.meals[1].category);
    // An id that is not all digits is never put into a look-up address.
    EXPECT_EQ(result.meals[2].id, "abc");
    // Only 10 and 11 reach the server, so abc keeps its light record.
    EXPECT_EQ(fake.count("/lookup.php"), 2);
}

TEST_F(MealApiServiceTest, UnreadableAnswersFailTheSearchWhileANullListOrAnotherStatusIsEmpty)
{
    // Each body is served to the tuna filter in turn; true means the search must throw. Of these
    // bodies, only a null meals list reads as no recipes.
    const std::vector<std::pair<QByteArray, bool>> filterAnswers{
        {R"({"meals":"x"})", true},
        {R"({"meals":[{"idMeal":5,"strMeal":"A"}]})", true},
        {R"({"meals":[{"strMeal":"A"}]})", true},
        {R"({"meals":[7]})", true},
        {R"([])", true},
        {"<html>", true},
        {R"({"other":[]})", true},
        {R"({"meals":null})", false},
        // Nested far too deep to be read safely.
        {R"({"meals":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}", true},
    };
    // Each round overwrites the same key, so each search sees only that round's body.
    for (const auto& [body, fails] : filterAnswers) {
        fake.fixed("/filter.php?i=tuna", body);
        if (fails) {
            EXPECT_THROW(search("atún"), Failure) << body.toStdString();
        } else {
            EXPECT_TRUE(search("atún").meals.empty()) << body.toStdString();
        }
    }
    // A 500 with an empty body gives no recipes rather than a failure.
    fake.fixed("/filter.php?i=tuna", "", 500);
    EXPECT_TRUE(search("atún").meals.empty());

    // A look-up that cannot be read fails the whole search.
    fake.listFor("/filter.php?i=egg", {"9"});
    // strIngredient1 is a number where a string is expected.
    fake.fixed("/lookup.php?i=9", R"({"meals":[{"idMeal":"9","strMeal":"E","strIngredient1":3}]})");
    EXPECT_THROW(search("huevo"), Failure);

    // Nothing listens at this address, so the connection is refused.
    ServiceSettings::set(ServiceSettings::Key::RecipeApiUrl, FakeHttpServer::refusingUrl("/api/json/v1/1").toString());
    try {
        search("huevo");
        ADD_FAILURE() << "a refused connection must fail the search";
    } catch (const Failure& f) {
        EXPECT_TRUE(f.message().contains("conexión rechazada")) << f.message().toStdString();
    }
}

TEST_F(MealApiServiceTest, ASearchLongerThanItsBoundFailsWithATimeOutAndItsWorkRunsOn)
{
    // The headers arrive after 400 ms while the bound is 100 ms, so run gives up first.
    fake.db.on("GET", FakeRecipeServices::kBase + "/filter.php", FakeHttpReply::json(R"({"meals":null})").withHeadersDelay(400ms));
    try {
        await(run(service->searchApi("slow"), 100ms));
        ADD_FAILURE() << "expected a time-out";
    } catch (const Failure& f) {
        EXPECT_TRUE(f.message().startsWith("Tiempo de espera agotado")) << f.message().toStdString();
    }
    // Not cancelled: the request still reaches its end in the background.
    EXPECT_TRUE(waitUntil([&] { return fake.db.requestCount() == 1; }));
    // With a wide bound, the null meals list gives an empty result.
    EXPECT_EQ(await(run(service->searchApi("slow"), 2000ms)).size(), 0u);
}

TEST_F(MealApiServiceTest, ACategoryOffersTheRecipesAtTheDayAndThreeDaysOnOnDay31)
{
    struct Case {
        int size;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {1, {"200"}},
        {3, {"201", "201"}},   // 31 mod 3 and 34 mod 3 name the same recipe
        {10, {"201", "204"}},  // positions 1 and 4
    };
    for (const Case& c : cases) {
        const QStringList list = numbered(200, c.size);
        addRecipes(list);
        fake.listFor("/filter.php?c=Beef", list);
        // Clearing the requests keeps the look-up count to this round. For size 3, recipe 201 is
        // looked up twice.
        fake.db.clearRequests();
        EXPECT_EQ(ids(await(service->fetchByCategory("Beef"))), c.expected) << c.size;
        EXPECT_EQ(fake.count("/lookup.php"), c.expected.size());
    }
    EXPECT_EQ(MealApiService::categoryPositions(10, 31), std::vector<int>({1, 4}));
    // An empty array counts as no recipes, just as null does.
    fake.fixed("/filter.php?c=Beef", R"({"meals":[]})");
    EXPECT_TRUE(await(service->fetchByCategory("Beef")).empty());
}

TEST_F(MealApiServiceTest, TheDaySeedCountsWholeDaysAndTheGeneratorIsTheSameEverywhere)
{
    // These are whole days since 2024-01-01: 23:59 on the first day still gives 0, and the first
    // day of the next month gives 31.
    EXPECT_EQ(MealApiService::daySeed(QDateTime(QDate(2024, 1, 1), QTime(0, 0))), 0);
    EXPECT_EQ(MealApiService::daySeed(QDateTime(QDate(2024, 1, 1), QTime(23, 59))), 0);
    EXPECT_EQ(MealApiService::daySeed(QDateTime(QDate(2024, 1, 2), QTime(0, 0))), 1);
    EXPECT_EQ(MealApiService::daySeed(QDateTime(QDate(2024, 2, 1), QTime(12, 0))), 31);

    // SplitMix64 from 0: the published first outputs.
    DailyMealRandom random(0);
    EXPECT_EQ(random.next(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(random.next(), 0x6E789E6AA1B965F4ULL);
    // Two generators from the same seed must shuffle alike, and the sort shows that the shuffle
    // only reorders.
    DailyMealRandom a(7);
    DailyMealRandom b(7);
    std::vector<int> x{1, 2, 3, 4, 5};
    std::vector<int> y = x;
    a.shuffle(x);
    b.shuffle(y);
    EXPECT_EQ(x, y);
    std::sort(x.begin(), x.end());
    EXPECT_EQ(x, std::vector<int>({1, 2, 3, 4, 5}));
}

TEST_F(MealApiServiceTest, TheDailyRunGivesAtMostTwoPerMealTypeInTableOrderFromTheSameCategoriesEachTime)
{
    // Eleven categories get five recipes each, ids 300 to 354, so every category the service may
    // pick has answers.
    int next = 300;
    for (const QString& category : {"Breakfast", "Starter", "Dessert", "Chicken", "Beef", "Pasta", "Vegetarian",
                                    "Miscellaneous", "Seafood", "Lamb", "Pork"}) {
        const QStringList list = numbered(next, 5);
        next += 5;
        addRecipes(list, category);
        fake.listFor("/filter.php?c=" + category, list);
    }
    // A short delay lets look-ups from different categories interleave.
    fake.setLookupDelay(20ms);
    const DailyMeals first = await(service->dailyByMealType());
    ASSERT_EQ(first.size(), 4u);
    QStringList types;
    for (const MealTypeSuggestions& entry : first) {
        types << entry.mealType;
        EXPECT_EQ(entry.meals.size(), 2u) << entry.mealType.toStdString();
        for (const MealSuggestion& m : entry.meals) {
            EXPECT_EQ(m.mealType, entry.mealType);
            EXPECT_TRUE(m.translatedName->startsWith("ES "));
            const QString category = *m.category;
            // The recipe's category must belong to the table entry at the same position as its
            // meal type.
            EXPECT_TRUE(MealApiService::mealTypeCategories()[size_t(types.size() - 1)].second.contains(category));
        }
    }
    EXPECT_EQ(types, QStringList({"Desayuno", "Almuerzo", "Cena", "Snack"}));
    // Two categories per meal type, two look-ups per category, no random recipe.
    EXPECT_EQ(fake.count("/filter.php?c="), 8);
    EXPECT_LE(fake.count("/lookup.php"), 16);
    EXPECT_EQ(fake.count("/random.php"), 0);
    // At most eight names: two per meal type.
    EXPECT_LE(fake.translator.requestCount(), 8);

    // The same day shuffles the same way: the same categories are asked again. (Which of a
    // category's two recipes is taken depends on the order the answers arrive in.)
    QStringList categories = fake.asked().filter("/filter.php?c=");
    fake.db.clearRequests();
    await(service->dailyByMealType());
    QStringList again = fake.asked().filter("/filter.php?c=");
    categories.sort();
    again.sort();
    EXPECT_EQ(again, categories);
}

TEST_F(MealApiServiceTest, EmptyCategoriesFallBackToARandomRecipeAndNoConnectionGivesThePlaceholders)
{
    // No lists are set, so every category filter returns null meals and each meal type falls back
    // to the random recipe.
    fake.setRandom(recipeJson("900", "Random dish", "Side", "Thai"));
    const DailyMeals meals = await(service->dailyByMealType());
    ASSERT_EQ(meals.size(), 4u);
    for (const MealTypeSuggestions& entry : meals) {
        ASSERT_EQ(entry.meals.size(), 1u);
        EXPECT_EQ(entry.meals[0].id, "900");
        EXPECT_EQ(entry.meals[0].categoryLabel, "Guarnición");
        EXPECT_EQ(entry.meals[0].areaLabel, "Tailandesa");
    }
    EXPECT_EQ(fake.count("/random.php"), 4);

    // Nothing at all: an empty list for each meal type, no failure.
    fake.setRandom(std::nullopt);
    for (const MealTypeSuggestions& entry : await(service->dailyByMealType())) {
        EXPECT_TRUE(entry.meals.empty());
    }

    // With the database refused, the daily run returns the placeholders instead of throwing.
    ServiceSettings::set(ServiceSettings::Key::RecipeApiUrl, FakeHttpServer::refusingUrl("/api/json/v1/1").toString());
    const DailyMeals offline = await(service->dailyByMealType());
    EXPECT_EQ(offline, MealApiService::fallbackDailySuggestions());
    QStringList shown;
    for (const MealTypeSuggestions& entry : offline) {
        ASSERT_EQ(entry.meals.size(), 1u);
        const MealSuggestion& p = entry.meals[0];
        shown << entry.mealType + ": " + p.id + " " + p.name + " / " + p.shownName() + " / " + *p.mealType;
        EXPECT_TRUE(p.ingredients.isEmpty());
        EXPECT_FALSE(p.thumbnailUrl);
    }
    EXPECT_EQ(shown, QStringList({"Desayuno: offline-Desayuno Receta sugerida / Planifica tu Desayuno / Desayuno",
                                  "Almuerzo: offline-Almuerzo Receta sugerida / Planifica tu Almuerzo / Almuerzo",
                                  "Cena: offline-Cena Receta sugerida / Planifica tu Cena / Cena",
                                  "Snack: offline-Snack Receta sugerida / Planifica tu Snack / Snack"}));

    // A broken answer of one category also gives the placeholders.
    ServiceSettings::set(ServiceSettings::Key::RecipeApiUrl, fake.db.url(FakeRecipeServices::kBase).toString());
    for (const QString& c : {"Breakfast", "Starter", "Dessert"}) {
        // A string in meals is an unreadable list answer.
        fake.fixed("/filter.php?c=" + c, R"({"meals":"x"})");
    }
    EXPECT_EQ(await(service->dailyByMealType()), MealApiService::fallbackDailySuggestions());
    // The other meal types run on in the background and end by themselves.
    EXPECT_TRUE(waitUntil([&] { return service.use_count() == 1; }));
}

}  // namespace
}  // namespace plenora::test
