/*
 * Fetches recipes from a configured HTTPS recipe service and turns them into MealSuggestion
 * values. fetchList does the GET and checks the body's "meals" field, while fetchLight and
 * parseMeal read the items; any malformed shape throws one Spanish Failure. runSearch translates
 * the query, falls back through name searches and dictionary suggestions, then looks up and
 * translates the matches. runDaily seeds a SplitMix generator with a day number, so each meal
 * type's category shuffle and pick stay the same for one day. dailyByMealType swaps any failure
 * for offline placeholders.
 */
#include "features/meals/meal_api_service.h"

#include "core/config/service_settings.h"
#include "features/meals/daily_meal_random.h"
#include "features/meals/ingredient_translator.h"
#include "features/meals/recipe_translator.h"
#include "platform/net/http_client.h"
#include "platform/net/uri_encoding.h"
#include "platform/async/parsed_json.h"
#include "platform/system/bounded_json.h"
#include "platform/system/clock.h"

#include <array>

namespace plenora {

namespace {

using nlohmann::json;

// The English name as the service sends it, with the Spanish text shown for it.
struct Label {
    const char* english;
    const char* spanish;
};

constexpr std::array<Label, 14> kCategoryLabels{{
    {"Beef", "Carne"},          {"Breakfast", "Desayuno"}, {"Chicken", "Pollo"},     {"Dessert", "Postre"},
    {"Goat", "Cabra"},          {"Lamb", "Cordero"},       {"Miscellaneous", "Varios"}, {"Pasta", "Pasta"},
    {"Pork", "Cerdo"},          {"Seafood", "Mariscos"},   {"Side", "Guarnición"},   {"Starter", "Entrada"},
    {"Vegan", "Vegano"},        {"Vegetarian", "Vegetariano"},
}};

constexpr std::array<Label, 19> kAreaLabels{{
    {"British", "Británica"},   {"Chinese", "China"},      {"French", "Francesa"},   {"Greek", "Griega"},
    {"Indian", "India"},        {"Italian", "Italiana"},   {"Japanese", "Japonesa"}, {"Mexican", "Mexicana"},
    {"Spanish", "Española"},    {"Thai", "Tailandesa"},    {"Turkish", "Turca"},     {"American", "Estadounidense"},
    {"Irish", "Irlandesa"},     {"Jamaican", "Jamaicana"}, {"Moroccan", "Marroquí"}, {"Polish", "Polaca"},
    {"Portuguese", "Portuguesa"}, {"Russian", "Rusa"},     {"Vietnamese", "Vietnamita"},
}};

// A linear, exact, case-sensitive comparison against the English name. None for an unknown name,
// and callers then fall back to the English text.
template <size_t N>
std::optional<QString> lookUp(const std::array<Label, N>& table, const QString& english)
{
    for (const Label& l : table) {
        if (english == QLatin1String(l.english)) {
            return QString::fromUtf8(l.spanish);
        }
    }
    return std::nullopt;
}

// Marked noreturn, so the readers below can dereference their results after a check. Every
// malformed shape reports this same message.
[[noreturn]] void badAnswer()
{
    throw Failure(QStringLiteral("El recetario respondió con datos que no se pueden leer."));
}

// A text value of the recipe object: none when absent or null (a required one fails then).
std::optional<QString> textOf(const json& item, const char* key, bool required)
{
    // Only an absent or null value gives none. A present value that is not a string, such as a
    // number, fails even for an optional field.
    const auto it = item.find(key);
    if (it == item.end() || it->is_null()) {
        if (required) {
            badAnswer();
        }
        return std::nullopt;
    }
    if (!it->is_string()) {
        badAnswer();
    }
    return QString::fromStdString(it->get<std::string>());
}

// json::at throws for an index past the end, and an item that is not an object fails through
// badAnswer.
const json& objectAt(const json& list, size_t index)
{
    const json& item = list.at(index);
    if (!item.is_object()) {
        badAnswer();
    }
    return item;
}

// True only for a non-empty run of ASCII digits. getMealById relies on this before putting the id
// unencoded into its query.
bool allDigits(const QString& id)
{
    if (id.isEmpty()) {
        return false;
    }
    for (QChar c : id) {
        if (c.unicode() < '0' || c.unicode() > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

// Each service owns its own HttpClient.
MealApiService::MealApiService(std::shared_ptr<IngredientTranslator> ingredients, std::shared_ptr<RecipeTranslator> recipes)
    : ingredients_(std::move(ingredients)), recipes_(std::move(recipes)), http_(std::make_unique<platform::HttpClient>())
{
}

MealApiService::~MealApiService() = default;

// Each Spanish meal type lists the English categories it draws from. The table's order fixes both
// the order of the daily output and the order in which the shuffles draw.
const std::vector<std::pair<QString, QStringList>>& MealApiService::mealTypeCategories()
{
    static const std::vector<std::pair<QString, QStringList>> table{
        {QStringLiteral("Desayuno"), {QStringLiteral("Breakfast"), QStringLiteral("Starter"), QStringLiteral("Dessert")}},
        {QStringLiteral("Almuerzo"),
         {QStringLiteral("Chicken"), QStringLiteral("Beef"), QStringLiteral("Pasta"), QStringLiteral("Vegetarian"),
          QStringLiteral("Miscellaneous")}},
        {QStringLiteral("Cena"),
         {QStringLiteral("Seafood"), QStringLiteral("Lamb"), QStringLiteral("Vegetarian"), QStringLiteral("Chicken"),
          QStringLiteral("Pork")}},
        {QStringLiteral("Snack"), {QStringLiteral("Dessert"), QStringLiteral("Starter"), QStringLiteral("Miscellaneous")}},
    };
    return table;
}

std::optional<QString> MealApiService::categoryLabelOf(const QString& english) { return lookUp(kCategoryLabels, english); }

std::optional<QString> MealApiService::areaLabelOf(const QString& english) { return lookUp(kAreaLabels, english); }

// A setting that is not an allowed https address throws, while a non-200 status gives none, which
// callers treat like an empty list. self keeps the service, and with it http_, alive while the
// request is pending.
QCoro::Task<std::optional<json>> MealApiService::fetchList(QString pathAndQuery)
{
    const auto self = shared_from_this();
    const QUrl url = serviceUrl(ServiceSettings::value(ServiceSettings::Key::RecipeApiUrl), pathAndQuery);
    if (!ServiceSettings::isAllowedServiceUrl(url)) {
        throw Failure(QStringLiteral("La dirección del recetario no es válida: se necesita una dirección https."));
    }
    const platform::HttpResponse response = co_await http_->get(url, {}, {.total = kRequestTimeout});
    if (response.statusCode != 200) {
        co_return std::nullopt;
    }
    json body = co_await platform::parseJsonAside<json>(response.body);
    if (!body.is_object()) {
        badAnswer();
    }
    const auto meals = body.find("meals");
    // Only an array or null passes; callers treat null as no results.
    if (meals == body.end() || !(meals->is_array() || meals->is_null())) {
        badAnswer();
    }
    co_return json(std::move(*meals));
}

QCoro::Task<std::vector<MealSuggestion>> MealApiService::fetchLight(QString pathAndQuery)
{
    const std::optional<json> list = co_await fetchList(pathAndQuery);
    std::vector<MealSuggestion> out;
    if (!list || list->is_null()) {
        co_return out;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const json& item = objectAt(*list, i);
        MealSuggestion light;
        // The id and the name are required, so one item missing either fails the whole list.
        light.id = *textOf(item, "idMeal", true);
        light.name = *textOf(item, "strMeal", true);
        light.thumbnailUrl = textOf(item, "strMealThumb", false);
        out.push_back(std::move(light));
    }
    co_return out;
}

QCoro::Task<std::vector<MealSuggestion>> MealApiService::searchApi(QString term)
{
    // The term is percent-encoded before it joins the query.
    return fetchLight(QStringLiteral("/filter.php?i=") + platform::encodeUriComponent(term));
}

QCoro::Task<std::vector<MealSuggestion>> MealApiService::searchByName(QString term)
{
    return fetchLight(QStringLiteral("/search.php?s=") + platform::encodeUriComponent(term));
}

// One or two list positions for the day. With n = 10 and day = 14 this gives 4 and 17 % 10 = 7;
// with n = 1 only position 0 is used.
std::vector<int> MealApiService::categoryPositions(int n, int day)
{
    if (n <= 0) {
        return {};
    }
    std::vector<int> positions{day % n};
    if (n > 1) {
        positions.push_back((day + 3) % n);
    }
    return positions;
}

QCoro::Task<std::vector<MealSuggestion>> MealApiService::fetchByCategory(QString category)
{
    const auto self = shared_from_this();
    const std::optional<json> list =
        co_await fetchList(QStringLiteral("/filter.php?c=") + platform::encodeUriComponent(category));
    std::vector<MealSuggestion> out;
    if (!list || list->is_null() || list->empty()) {
        co_return out;
    }
    // The day of the month, 1 to 31, so the picks change daily and repeat from one month to the
    // next.
    const int day = platform::Clock::now().date().day();
    // Every lookup task is made first and then awaited in order, so the results keep the
    // positions' order.
    std::vector<QCoro::Task<std::optional<MealSuggestion>>> lookups;
    for (int position : categoryPositions(int(list->size()), day)) {
        lookups.push_back(getMealById(*textOf(objectAt(*list, size_t(position)), "idMeal", true)));
    }
    for (auto& lookup : lookups) {
        std::optional<MealSuggestion> full = co_await std::move(lookup);
        // A lookup that found nothing is dropped.
        if (full) {
            out.push_back(std::move(*full));
        }
    }
    co_return out;
}

QCoro::Task<std::optional<MealSuggestion>> MealApiService::getMealById(QString id)
{
    // A non-numeric id gives none without any request.
    if (!allDigits(id)) {
        co_return std::nullopt;
    }
    const std::optional<json> list = co_await fetchList(QStringLiteral("/lookup.php?i=") + id);
    if (!list || list->is_null() || list->empty()) {
        co_return std::nullopt;
    }
    // Only the list's first item is used.
    co_return parseMeal(objectAt(*list, 0));
}

QCoro::Task<std::optional<MealSuggestion>> MealApiService::fetchRandom()
{
    const std::optional<json> list = co_await fetchList(QStringLiteral("/random.php"));
    if (!list || list->is_null() || list->empty()) {
        co_return std::nullopt;
    }
    co_return parseMeal(objectAt(*list, 0));
}

// Reads up to 20 numbered ingredient and measure fields, skips blank ingredients and puts the
// measure in front. strMeasure3 "2 cups" with strIngredient3 "Rice" gives "2 cups Rice".
MealSuggestion MealApiService::parseMeal(const json& item)
{
    if (!item.is_object()) {
        badAnswer();
    }
    MealSuggestion meal;
    for (int n = 1; n <= 20; ++n) {
        // The measure is read before the ingredient is checked, so a measure that is not a string
        // fails the meal even when its ingredient is blank.
        const std::optional<QString> ingredient = textOf(item, ("strIngredient" + std::to_string(n)).c_str(), false);
        const std::optional<QString> measure = textOf(item, ("strMeasure" + std::to_string(n)).c_str(), false);
        if (!ingredient || ingredient->trimmed().isEmpty()) {
            continue;
        }
        if (measure && !measure->trimmed().isEmpty()) {
            meal.ingredients << *measure + QLatin1Char(' ') + *ingredient;
        } else {
            meal.ingredients << *ingredient;
        }
    }
    meal.id = *textOf(item, "idMeal", true);
    meal.name = *textOf(item, "strMeal", true);
    meal.thumbnailUrl = textOf(item, "strMealThumb", false);
    meal.category = textOf(item, "strCategory", false);
    meal.area = textOf(item, "strArea", false);
    meal.instructions = textOf(item, "strInstructions", false);
    return meal;
}

QCoro::Task<MealSuggestion> MealApiService::translateMealLight(MealSuggestion meal, std::optional<QString> mealType)
{
    const auto self = shared_from_this();
    meal.translatedName = co_await recipes_->translateText(meal.name);
    // The Spanish label, or the English name when there is none; a missing category stays missing.
    meal.categoryLabel = meal.category ? categoryLabelOf(*meal.category).value_or(*meal.category) : meal.category;
    meal.areaLabel = meal.area ? areaLabelOf(*meal.area).value_or(*meal.area) : meal.area;
    meal.mealType = std::move(mealType);
    co_return meal;
}

QCoro::Task<MealSearchResult> MealApiService::searchByIngredient(QString query)
{
    return run(runSearch(std::move(query)), kSearchBound);
}

QCoro::Task<MealSuggestion> MealApiService::lookUpAndTranslate(MealSuggestion light)
{
    const auto self = shared_from_this();
    std::optional<MealSuggestion> full = co_await getMealById(light.id);
    // When the lookup finds nothing, the light item is translated as it is, so it carries no
    // ingredients or instructions.
    co_return co_await translateMealLight(full ? std::move(*full) : std::move(light));
}

QCoro::Task<MealSearchResult> MealApiService::runSearch(QString query)
{
    const auto self = shared_from_this();
    const QString q = query.trimmed();
    // The dictionary term, or the trimmed query itself when no key matches.
    const QString t = ingredients_->translate(q).value_or(q);

    // Attempts, in order: the ingredient filter with t, a name search with q, then a name search
    // with t when it differs. "pollo" is first filtered as "chicken".
    std::vector<MealSuggestion> found = co_await searchApi(t);
    if (found.empty()) {
        found = co_await searchByName(q);
    }
    if (found.empty() && t != q) {
        found = co_await searchByName(t);
    }
    QStringList suggestions;
    // Next the dictionary suggestions, nearest first. Each is tried as an ingredient, then as a
    // name, stopping at the first that finds meals.
    if (found.empty()) {
        suggestions = ingredients_->suggest(q);
        for (const QString& key : suggestions) {
            found = co_await searchApi(ingredients_->translate(key).value_or(key));
            if (found.empty()) {
                found = co_await searchByName(key);
            }
            if (!found.empty()) {
                break;
            }
        }
    }

    std::vector<QCoro::Task<MealSuggestion>> pending;
    // At most kMaxResults matches are looked up and translated, and awaited in order so the
    // results keep the found order.
    for (size_t i = 0; i < found.size() && i < size_t(kMaxResults); ++i) {
        pending.push_back(lookUpAndTranslate(found[i]));
    }
    MealSearchResult result;
    for (auto& task : pending) {
        result.meals.push_back(co_await std::move(task));
    }
    // Suggestions are returned only when nothing was found, and the query only when something was.
    // A hit through a suggestion therefore reports the original trimmed query.
    if (found.empty()) {
        result.suggestions = suggestions;
    } else {
        result.query = q;
    }
    co_return result;
}

// Counts whole 24-hour periods since a fixed local midnight, so every instant within one such
// period gives the same seed. An instant 36 hours after the start gives 1.
std::int64_t MealApiService::daySeed(const QDateTime& now)
{
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime);
    return (now.toMSecsSinceEpoch() - start.toMSecsSinceEpoch()) / 86'400'000;
}

QCoro::Task<DailyMeals> MealApiService::dailyByMealType()
{
    const auto self = shared_from_this();
    // Any exception, and an empty result from withDeadline, falls through to the placeholders, so
    // this coroutine does not throw.
    try {
        std::optional<DailyMeals> meals = co_await platform::withDeadline(runDaily(), kDailyBound);
        if (meals) {
            co_return std::move(*meals);
        }
    } catch (...) {
    }
    co_return fallbackDailySuggestions();
}

QCoro::Task<DailyMeals> MealApiService::runDaily()
{
    const auto self = shared_from_this();
    // One generator is shared by every meal type's task, so their draws come from one sequence.
    auto random = std::make_shared<DailyMealRandom>(daySeed(platform::Clock::now()));
    // Each task shuffles its categories before its first request, so the shuffles draw from the
    // generator in table order.
    std::vector<QCoro::Task<MealTypeSuggestions>> tasks;
    for (const auto& [mealType, categories] : mealTypeCategories()) {
        tasks.push_back(dailyForType(mealType, categories, random));
    }
    DailyMeals out;
    for (auto& task : tasks) {
        out.push_back(co_await std::move(task));
    }
    co_return out;
}

QCoro::Task<MealTypeSuggestions> MealApiService::dailyForType(QString mealType, QStringList categories,
                                                              std::shared_ptr<DailyMealRandom> random)
{
    const auto self = shared_from_this();
    // Copied into a std::vector so that the generator's shuffle can reorder it.
    std::vector<QString> shuffled(categories.begin(), categories.end());
    random->shuffle(shuffled);

    std::vector<MealSuggestion> added;
    // Only the first two shuffled categories are fetched.
    for (size_t i = 0; i < shuffled.size() && i < 2; ++i) {
        std::vector<MealSuggestion> picks = co_await fetchByCategory(shuffled[i]);
        if (!picks.empty()) {
            // One random meal from each category that returned any.
            added.push_back(std::move(picks[size_t(random->nextInt(int(picks.size())))]));
        }
    }
    // When both categories came back empty, a single random meal stands in.
    if (added.empty()) {
        std::optional<MealSuggestion> any = co_await fetchRandom();
        if (any) {
            added.push_back(std::move(*any));
        }
    }
    std::vector<QCoro::Task<MealSuggestion>> translations;
    for (MealSuggestion& meal : added) {
        translations.push_back(translateMealLight(std::move(meal), mealType));
    }
    MealTypeSuggestions entry{mealType, {}};
    for (auto& t : translations) {
        entry.meals.push_back(co_await std::move(t));
    }
    co_return entry;
}

// One placeholder per meal type, in table order, with an id such as "offline-Cena" and a prompt
// naming the type.
DailyMeals MealApiService::fallbackDailySuggestions()
{
    DailyMeals out;
    for (const auto& [mealType, categories] : mealTypeCategories()) {
        MealSuggestion placeholder;
        placeholder.id = QStringLiteral("offline-") + mealType;
        placeholder.name = QStringLiteral("Receta sugerida");
        placeholder.translatedName = QStringLiteral("Planifica tu ") + mealType;
        placeholder.mealType = mealType;
        out.push_back({mealType, {placeholder}});
    }
    return out;
}

const platform::Provider<std::shared_ptr<MealApiService>> mealApiServiceProvider{
    "mealApiServiceProvider", [](platform::Ref& ref) {
        // The service is built from both translator providers.
        return std::make_shared<MealApiService>(ref.read(ingredientTranslatorProvider), ref.read(recipeTranslatorProvider));
    }};

AsyncValue<DailyMeals> DailyMealsLoader::build(platform::Ref& ref)
{
    // Hands the service and its dailyByMealType member to startLoad.
    return startLoad(ref.read(mealApiServiceProvider), &MealApiService::dailyByMealType);
}

const platform::NotifierProvider<DailyMealsLoader> dailyMealsByTypeProvider{"dailyMealsByTypeProvider"};

}  // namespace plenora
