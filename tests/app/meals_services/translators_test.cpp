/*
 * Tests two translators. IngredientTranslator looks ingredients up in a Spanish-to-English
 * dictionary and suggests near keys by edit distance. RecipeTranslator rewrites English
 * measurement words and Fahrenheit temperatures, and its service asks a translation endpoint set
 * in ServiceSettings. FakeRecipeServices serves that endpoint, records each request and can swap
 * in any reply body and status. Whatever the reply, unless it holds a filled translatedText
 * string, the caller gets the normalized English text back.
 */
#include "features/meals/ingredient_translator.h"
#include "features/meals/recipe_translator.h"

#include "app/meals_services/fake_recipe_services.h"
#include "support/app_fixture.h"
#include "support/await.h"

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

TEST(IngredientTranslatorTest, TranslatesByExactKeyThenByFirstSubstringPair)
{
    const IngredientTranslator t;
    // The text is trimmed and lower-cased before lookup. An exact key wins; otherwise the first
    // dictionary pair whose key occurs inside the text wins. "arroz con pollo" gives chicken
    // because the pollo pair comes first, while "arros" holds no key at all.
    const std::vector<std::pair<QString, std::optional<QString>>> cases{
        {"  Pollo ", "chicken"},
        {"arroz con pollo", "chicken"},   // pair 1 is the first key the text holds
        {"salsa", "salt"},                // holds "sal"
        {"jitomate", "tomato"},           // holds "tomate"
        {"queso crema", "cheese"},
        {"Brócoli", "broccoli"},          // full lower-casing keeps the accent
        {"CHILE MORRÓN", "bell pepper"},  // an exact key wins over "chile"
        {"frijoles negros", "black bean"},
        {"pescado", std::nullopt},
        {"arros", std::nullopt},
    };
    for (const auto& [text, term] : cases) {
        EXPECT_EQ(t.translate(text), term) << text.toStdString();
    }
    // The dictionary has 125 keys but only 80 distinct English terms, so several Spanish keys
    // share a term.
    EXPECT_EQ(IngredientTranslator::allKeys().size(), 125);
    EXPECT_EQ(IngredientTranslator::allKeys().first(), "pollo");
    EXPECT_EQ(IngredientTranslator::allKeys().last(), "garbanzos");
    QSet<QString> terms;
    for (const auto& [k, v] : IngredientTranslator::dictionary()) {
        terms.insert(v);
    }
    EXPECT_EQ(terms.size(), 80);
}

TEST(IngredientTranslatorTest, SuggestsUpToThreeNearKeysNearestFirstInDictionaryOrder)
{
    const IngredientTranslator t;
    // Keys are ranked by Levenshtein distance and kept at three at most, with ties in dictionary
    // order: "polo" is 1 from "pollo" and 2 from both "col" (substitute p, drop o) and "coco"
    // (substitute p and l).
    const std::vector<std::pair<QString, QStringList>> cases{
        {"polo", {"pollo", "col", "coco"}},
        {"arros", {"arroz", "ajo", "res"}},
        {"zanahoira", {"zanahoria", "zanahorias"}},
        {"Pollo", {"pollo", "repollo", "pulpo"}},
        {"pescado", {}},
        {"   ", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(t.suggest(text), expected) << text.toStdString();
    }
    // Classic check: kitten to sitting needs two substitutions and one insertion, 3; an empty
    // string costs its full length.
    EXPECT_EQ(IngredientTranslator::levenshtein("kitten", "sitting"), 3);
    EXPECT_EQ(IngredientTranslator::levenshtein("", "abc"), 3);
    EXPECT_EQ(IngredientTranslator::levenshtein("Pollo", "pollo"), 1);  // case-sensitive
    // The accented í is a single character, so replacing it with i costs 1.
    EXPECT_EQ(IngredientTranslator::levenshtein("maíz", "maiz"), 1);
}

TEST(RecipeTranslatorTest, NormalizesMeasurementWordsAndFahrenheitTemperatures)
{
    // Units match only as whole words made of ASCII letters, in any case: "cupcake", "scan" and
    // "rashers" stay, and ñ counts as a word edge. Fahrenheit is converted and rounded:
    // (350−32)×5/9 = 176.7 gives 177, 0 gives −17.8 and so −18, 400 gives 204.4 and so 204.
    const std::vector<std::pair<QString, QString>> cases{
        {"2 tbsp sugar", "2 cda sugar"},
        {"3 Tablespoons", "3 cdas"},
        {"1 l milk", "1 L milk"},
        {"a can of tuna", "a lata of tuna"},
        {"8 oz cheese", "8 g cheese"},
        {"2 rashes", "2 rebanadas"},
        {"4 rashers", "4 rashers"},
        {"2 CUPS flour, 1 cupcake, scan", "2 tazas flour, 1 cupcake, scan"},
        {"1 handful of 2 cloves", "1 puñado of 2 dientes"},
        {"Bake at 350°F", "Bake at 177°C"},
        {"Bake at 350 F for 1 hour", "Bake at 177°C for 1 hour"},
        {"0 f", "-18°C"},
        {"Freeze at -40 F", "Freeze at -40°C"},   // the sign is kept
        {"-4°F", "-20°C"},
        {"350-400F", "350-204°C"},                // a range's dash is no sign
        {"2 filetes de pescado", "2 filetes de pescado"},
        {"99999999999999999999 F", "99999999999999999999 F"},  // too large: unchanged
        {"ñtsp tspñ", "ñcdta cdtañ"},             // only ASCII letters make a word
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(RecipeTranslator::normalizeMeasurements(text), expected) << text.toStdString();
    }
}

class RecipeTranslatorServiceTest : public ::testing::Test {
protected:
    // Runs the asynchronous translateText to its result.
    QString translate(const QString& text) { return await(translator->translateText(text)); }

    // Members are built in declaration order, so the fake services exist before the translator is
    // made.
    FakeRecipeServices fake;
    std::shared_ptr<RecipeTranslator> translator = std::make_shared<RecipeTranslator>();
};

TEST_F(RecipeTranslatorServiceTest, SendsTheFirst500CharactersEnglishToSpanishAndNormalizesTheAnswer)
{
    // The fake's answer is normalized as well, so "cup" in it becomes "taza".
    EXPECT_EQ(translate("1 cup rice"), "ES 1 taza rice");
    ASSERT_EQ(fake.translator.requestCount(), 1);
    const FakeHttpRequest r = fake.translator.requests().at(0);
    EXPECT_EQ(r.path, "/get");
    EXPECT_EQ(r.param("q"), "1 cup rice");
    EXPECT_EQ(r.param("langpair"), "en|es");
    // q comes first in the query, with spaces encoded as %20.
    EXPECT_TRUE(r.rawQuery.startsWith("q=1%20cup%20rice&"));

    fake.translator.clearRequests();
    // 600 characters are cut to the first 500.
    translate(QString(600, QLatin1Char('a')));
    EXPECT_EQ(fake.translator.requests().at(0).param("q"), QString(500, QLatin1Char('a')));

    // A pair that straddles the cut is left out whole.
    fake.translator.clearRequests();
    // The emoji takes two UTF-16 units, at 499 and 500. Cutting at 500 would split it, so the
    // query stops at 499.
    translate(QString(499, QLatin1Char('a')) + QStringLiteral("😀 tail"));
    EXPECT_EQ(fake.translator.requests().at(0).param("q"), QString(499, QLatin1Char('a')));

    // A blank text comes back as it is, without a request.
    fake.translator.clearRequests();
    EXPECT_EQ(translate("   "), "   ");
    EXPECT_EQ(fake.translator.requestCount(), 0);
}

TEST_F(RecipeTranslatorServiceTest, AnyAnswerButAFilledTextGivesTheNormalizedEnglishText)
{
    // Each reply lacks a filled translatedText string, has the wrong shape, has a non-200 status
    // or is nested too deep. Every one of them must give the normalized input.
    const std::vector<std::pair<QByteArray, int>> answers{
        {R"({"responseData":{"translatedText":""}})", 200},
        {R"({"responseData":{"translatedText":42}})", 200},
        {R"({"responseData":{"translatedText":null}})", 200},
        {R"({"responseData":"Hola"})", 200},
        {R"({"other":1})", 200},
        {R"(["Hola"])", 200},
        {"not json", 200},
        {R"({"responseData":{"translatedText":"Hola"}})", 500},
        // Nested far too deep to be read safely.
        {R"({"responseData":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}", 200},
    };
    for (const auto& [body, status] : answers) {
        fake.translatorBody(body, status);
        EXPECT_EQ(translate("1 cup rice"), "1 taza rice") << body.toStdString() << " " << status;
    }
    fake.translatorBody(R"({"responseData":{"translatedText":"Pollo al curry, 2 cups"}})");
    // A filled translation is normalized too, so "2 cups" becomes "2 tazas".
    EXPECT_EQ(translate("Chicken curry"), "Pollo al curry, 2 tazas");

    // An endpoint that refuses the connection also falls back to the normalized input.
    ServiceSettings::set(ServiceSettings::Key::TranslationApiUrl, FakeHttpServer::refusingUrl().toString());
    EXPECT_EQ(translate("1 cup rice"), "1 taza rice");
    // An address that is neither https nor loopback is not asked.
    ServiceSettings::set(ServiceSettings::Key::TranslationApiUrl, "http://example.com");
    EXPECT_EQ(translate("1 cup rice"), "1 taza rice");
}

TEST(ServiceSettingsDefaultsTest, TranslationAndRecipeServicesDefaultToTheirPublicHttpsAddresses)
{
    ProcessState process;
    const QUrl translation = ServiceSettings::url(ServiceSettings::Key::TranslationApiUrl);
    const QUrl recipes = ServiceSettings::url(ServiceSettings::Key::RecipeApiUrl);
    EXPECT_EQ(translation.scheme(), "https");
    EXPECT_EQ(recipes.scheme(), "https");
    // The recipe path must end in /api/json/v1/ followed by one segment that holds a single
    // non-slash character.
    EXPECT_TRUE(recipes.path().contains(QRegularExpression("/api/json/v1/[^/]$")));
    // requestUrl adds /get with q and langpair to the configured address, and the bar in en|es is
    // encoded as %7C.
    EXPECT_EQ(RecipeTranslator::requestUrl("a b").toString(QUrl::FullyEncoded),
              translation.toString() + "/get?q=a%20b&langpair=en%7Ces");
}

}  // namespace
}  // namespace plenora::test
