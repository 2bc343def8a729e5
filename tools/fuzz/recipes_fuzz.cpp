// The recipe database's answers: search by name and by ingredient, a meal by id, a random meal.
#include "fuzz_support.h"

#include "features/meals/ingredient_translator.h"
#include "features/meals/meal_api_service.h"
#include "features/meals/recipe_translator.h"

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no byte to pick the call, so it is skipped.
    if (size == 0) {
        return 0;
    }
    // The first byte picks the request and the rest is the answer. For example, a first byte of 6
    // gives 6 % 4 = 2, which is getMealById, and the remaining bytes give both the status and the
    // body.
    const int call = data[0] % 4;
    ++data;
    --size;
    const int status = fuzz::statusFrom(data, size);
    fuzz::answerWith(status, fuzz::bytes(data, size));
    // Each input builds its own service and translators.
    auto service = std::make_shared<MealApiService>(std::make_shared<IngredientTranslator>(),
                                                    std::make_shared<RecipeTranslator>());
    switch (call) {
    case 0:
        fuzz::run(service->searchByName(QStringLiteral("pollo")));
        break;
    case 1:
        fuzz::run(service->searchByIngredient(QStringLiteral("pollo")));
        break;
    case 2:
        fuzz::run(service->getMealById(QStringLiteral("52772")));
        break;
    // Remainder 3 lands here and fetches a random meal.
    default:
        fuzz::run(service->fetchRandom());
        break;
    }
    return 0;
}
