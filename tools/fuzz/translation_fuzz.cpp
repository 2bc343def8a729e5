// The translation service's answer for a recipe's text.
#include "fuzz_support.h"

#include "features/meals/recipe_translator.h"

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bytes give the answer's status and body. The text sent for translation never changes, so
    // only the service's reply varies between inputs.
    const int status = fuzz::statusFrom(data, size);
    fuzz::answerWith(status, fuzz::bytes(data, size));
    auto translator = std::make_shared<RecipeTranslator>();
    fuzz::run(translator->translateText(QStringLiteral("Boil 2 cups of water with 1 tbsp salt.")));
    return 0;
}
