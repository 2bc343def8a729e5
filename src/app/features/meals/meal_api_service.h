#pragma once

#include "data/repositories/async_load_notifier.h"
#include "data/repositories/async_value.h"
#include "features/meals/meal_suggestion.h"
#include "platform/async/lifetime_guard.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plenora::platform {
class HttpClient;
}

namespace plenora {

class DailyMealRandom;
class IngredientTranslator;
class RecipeTranslator;

// The client of the recipe database ("RECIPE_API_URL", ending in "api/json/v1/<key>"): recipes by
// main ingredient, by name and by category, a recipe by id and a random one; on top of it the
// search behind the meals page and the day's suggestions per meal type. Recipe names come back
// translated to Spanish, categories and cuisines with Spanish labels.
//
// A failed request (no connection, its 8 s time-out, a body that is not a JSON object, "meals"
// that is neither a list nor null, a value of another type under a key read as text, a missing
// "idMeal" or "strMeal") makes the operation that sent it fail. A status other than 200 is no
// failure: an empty list for the searches, no recipe for the look-ups.
class MealApiService : public std::enable_shared_from_this<MealApiService> {
public:
    MealApiService(std::shared_ptr<IngredientTranslator> ingredients, std::shared_ptr<RecipeTranslator> recipes);
    ~MealApiService();
    MealApiService(const MealApiService&) = delete;
    MealApiService& operator=(const MealApiService&) = delete;

    // Light records of the recipes whose main ingredient is the term.
    QCoro::Task<std::vector<MealSuggestion>> searchApi(QString term);
    // Light records of the recipes whose name holds the term.
    QCoro::Task<std::vector<MealSuggestion>> searchByName(QString term);
    // Up to two full recipes of the category, picked by today's day of the month.
    QCoro::Task<std::vector<MealSuggestion>> fetchByCategory(QString category);
    // The full recipe, or none. An id that is not all digits is not looked up (none).
    QCoro::Task<std::optional<MealSuggestion>> getMealById(QString id);
    QCoro::Task<std::optional<MealSuggestion>> fetchRandom();

    // A full recipe from one item of "meals"; fails on a missing id or name or a value of
    // another type.
    static MealSuggestion parseMeal(const nlohmann::json& item);
    // The recipe with its Spanish name and labels and the given meal type.
    QCoro::Task<MealSuggestion> translateMealLight(MealSuggestion meal, std::optional<QString> mealType = std::nullopt);

    // The search of the meals page, bounded by 18 s (on expiry it fails).
    QCoro::Task<MealSearchResult> searchByIngredient(QString query);
    // Two suggestions per meal type from day-dependent categories; the placeholders when the
    // database cannot be reached or the run takes longer than 20 s. Never fails.
    QCoro::Task<DailyMeals> dailyByMealType();
    static DailyMeals fallbackDailySuggestions();

    // The seed of the day's draw: whole days from local midnight of 1 January 2024 to now.
    static std::int64_t daySeed(const QDateTime& now);
    // The positions a category list of n recipes offers on day d of the month.
    static std::vector<int> categoryPositions(int n, int day);

    // The meal types with their categories, in order.
    static const std::vector<std::pair<QString, QStringList>>& mealTypeCategories();
    static std::optional<QString> categoryLabelOf(const QString& english);
    static std::optional<QString> areaLabelOf(const QString& english);

    static constexpr std::chrono::milliseconds kRequestTimeout{8000};
    static constexpr std::chrono::milliseconds kSearchBound{18000};
    static constexpr std::chrono::milliseconds kDailyBound{20000};
    static constexpr int kMaxResults = 6;

private:
    QCoro::Task<std::optional<nlohmann::json>> fetchList(QString pathAndQuery);
    QCoro::Task<std::vector<MealSuggestion>> fetchLight(QString pathAndQuery);
    QCoro::Task<MealSearchResult> runSearch(QString query);
    QCoro::Task<MealSuggestion> lookUpAndTranslate(MealSuggestion light);
    QCoro::Task<DailyMeals> runDaily();
    QCoro::Task<MealTypeSuggestions> dailyForType(QString mealType, QStringList categories,
                                                  std::shared_ptr<DailyMealRandom> random);

    std::shared_ptr<IngredientTranslator> ingredients_;
    std::shared_ptr<RecipeTranslator> recipes_;
    std::unique_ptr<platform::HttpClient> http_;
};

// Calls the function and fails with a time-out error when its task has not ended after 18 s.
// The work is not cancelled: it runs on and its result is dropped.
template <typename T>
QCoro::Task<T> run(QCoro::Task<T> task, std::chrono::milliseconds bound = MealApiService::kSearchBound);

extern const platform::Provider<std::shared_ptr<MealApiService>> mealApiServiceProvider;

// The day's suggestions, computed once on first use and kept for the run.
class DailyMealsLoader : public AsyncLoadNotifier<DailyMeals> {
public:
    AsyncValue<DailyMeals> build(platform::Ref& ref) override;
};

extern const platform::NotifierProvider<DailyMealsLoader> dailyMealsByTypeProvider;

}  // namespace plenora

#include "platform/async/deadline.h"
#include "platform/system/failure.h"

namespace plenora {

template <typename T>
QCoro::Task<T> run(QCoro::Task<T> task, std::chrono::milliseconds bound)
{
    std::optional<T> result = co_await platform::withDeadline(std::move(task), bound);
    if (!result) {
        throw Failure(QStringLiteral("Tiempo de espera agotado: la búsqueda de recetas no terminó en %1 s.")
                          .arg(bound.count() / 1000));
    }
    co_return std::move(*result);
}

}  // namespace plenora
