/*
 * Holds a fixed Spanish-to-English ingredient table as constexpr UTF-8 pairs. dictionary()
 * converts it once into QString pairs and allKeys() lists their keys; both are function-local
 * statics built on first call. translate normalises the text, tries an exact key match, then a
 * two-way substring match in table order. suggest ranks every key by levenshtein distance and
 * keeps the three nearest within 3. The provider builds a translator with make_shared.
 */
#include "features/meals/ingredient_translator.h"

#include <algorithm>
#include <array>

namespace plenora {

namespace {

// Raw UTF-8 literals keep the table constexpr; they become QStrings only inside dictionary().
struct Entry {
    const char* spanish;
    const char* english;
};

// Order matters: the substring look-up takes the first pair that matches.
constexpr std::array<Entry, 125> kDictionary{{
    {"pollo", "chicken"},        {"arroz", "rice"},           {"brocoli", "broccoli"},   {"brócoli", "broccoli"},
    {"tomate", "tomato"},        {"tomates", "tomato"},       {"cebolla", "onion"},      {"ajo", "garlic"},
    {"papa", "potato"},          {"patata", "potato"},        {"papas", "potato"},       {"huevo", "egg"},
    {"huevos", "egg"},           {"leche", "milk"},           {"queso", "cheese"},       {"carne", "beef"},
    {"res", "beef"},             {"cerdo", "pork"},           {"ensalada", "salad"},     {"sopa", "soup"},
    {"salmón", "salmon"},        {"atun", "tuna"},            {"atún", "tuna"},          {"camaron", "prawn"},
    {"camarón", "prawn"},        {"camarones", "prawn"},      {"champinon", "mushroom"}, {"champiñon", "mushroom"},
    {"champiñones", "mushroom"}, {"chile", "chili"},          {"chile morron", "bell pepper"},
    {"chile morrón", "bell pepper"}, {"pimiento", "bell pepper"}, {"pimenton", "paprika"}, {"pimentón", "paprika"},
    {"pepino", "cucumber"},      {"zanahoria", "carrot"},     {"zanahorias", "carrot"},  {"lechuga", "lettuce"},
    {"espinaca", "spinach"},     {"espinacas", "spinach"},    {"frijol", "bean"},        {"frijoles", "bean"},
    {"lenteja", "lentil"},       {"lentejas", "lentil"},      {"avena", "oats"},         {"maiz", "corn"},
    {"maíz", "corn"},            {"elote", "corn"},           {"plátano", "banana"},     {"platano", "banana"},
    {"manzana", "apple"},        {"naranja", "orange"},       {"limon", "lemon"},        {"limón", "lemon"},
    {"aguacate", "avocado"},     {"crema", "cream"},          {"mantequilla", "butter"}, {"harina", "flour"},
    {"azucar", "sugar"},         {"azúcar", "sugar"},         {"sal", "salt"},           {"pimienta", "pepper"},
    {"aceite", "oil"},           {"aceite de oliva", "olive oil"}, {"jamon", "ham"},     {"jamón", "ham"},
    {"tocino", "bacon"},         {"tocineta", "bacon"},       {"salchicha", "sausage"},  {"pasta", "pasta"},
    {"verdura", "vegetable"},    {"verduras", "vegetable"},   {"fruta", "fruit"},        {"frutas", "fruit"},
    {"postre", "sugar"},         {"dulce", "sugar"},          {"carne molida", "mince"}, {"molida", "mince"},
    {"tortilla", "tortilla"},    {"yogurt", "yogurt"},        {"yogur", "yogurt"},       {"chocolate", "chocolate"},
    {"vainilla", "vanilla"},     {"canela", "cinnamon"},      {"jengibre", "ginger"},    {"cilantro", "coriander"},
    {"perejil", "parsley"},      {"albahaca", "basil"},       {"oregano", "oregano"},    {"orégano", "oregano"},
    {"calabaza", "pumpkin"},     {"calabacín", "zucchini"},   {"calabacin", "zucchini"}, {"berenjena", "eggplant"},
    {"coliflor", "cauliflower"}, {"repollo", "cabbage"},      {"col", "cabbage"},        {"apio", "celery"},
    {"remolacha", "beet"},       {"betabel", "beet"},         {"nuez", "walnut"},        {"nueces", "walnut"},
    {"almendra", "almond"},      {"almendras", "almond"},     {"miel", "honey"},         {"curry", "curry"},
    {"coco", "coconut"},         {"gambas", "prawn"},         {"langostino", "prawn"},   {"calamar", "squid"},
    {"pulpo", "octopus"},        {"trigo", "wheat"},          {"soya", "soy"},           {"soja", "soy"},
    {"tofu", "tofu"},            {"lomo", "pork"},            {"pechuga", "chicken breast"},
    {"muslo", "chicken thigh"},  {"chicharrón", "pork"},      {"chicharron", "pork"},    {"chorizo", "sausage"},
    {"frijoles negros", "black bean"}, {"garbanzo", "chickpea"}, {"garbanzos", "chickpea"},
}};

// Trims the ends and lower-cases, so " Pollo " matches the key "pollo". Accents are kept, which is
// why "brocoli" and "brócoli" need separate keys.
QString normalized(const QString& text) { return text.trimmed().toLower(); }

}  // namespace

const std::vector<std::pair<QString, QString>>& IngredientTranslator::dictionary()
{
    // Built on the first call under C++ thread-safe static initialisation; every later call
    // returns the same vector.
    static const std::vector<std::pair<QString, QString>> pairs = [] {
        std::vector<std::pair<QString, QString>> out;
        out.reserve(kDictionary.size());
        for (const Entry& e : kDictionary) {
            out.emplace_back(QString::fromUtf8(e.spanish), QString::fromUtf8(e.english));
        }
        return out;
    }();
    return pairs;
}

const QStringList& IngredientTranslator::allKeys()
{
    // Built from dictionary(), so the keys keep its order.
    static const QStringList keys = [] {
        QStringList out;
        for (const auto& [spanish, english] : dictionary()) {
            out << spanish;
        }
        return out;
    }();
    return keys;
}

std::optional<QString> IngredientTranslator::translate(const QString& text) const
{
    const QString q = normalized(text);
    // The exact pass must come first. "chile morrón" equals its own key, but in the substring pass
    // the earlier key "chile" is contained in it and would give "chili" instead of "bell pepper".
    for (const auto& [spanish, english] : dictionary()) {
        if (spanish == q) {
            return english;
        }
    }
    // The substring match works both ways. "pechuga de pollo" contains "pollo", the table's first
    // key, so it gives "chicken" even though "pechuga" is also inside it. A short "tom" is
    // contained in "tomate" and gives "tomato".
    for (const auto& [spanish, english] : dictionary()) {
        if (q.contains(spanish) || spanish.contains(q)) {
            return english;
        }
    }
    return std::nullopt;
}

QStringList IngredientTranslator::suggest(const QString& text) const
{
    const QString q = normalized(text);
    // A text that is blank after trimming gives no suggestions.
    if (q.isEmpty()) {
        return {};
    }
    std::vector<std::pair<int, QString>> kept;
    for (const QString& key : allKeys()) {
        // Every key is measured against the normalised text, and only those at distance 3 or less
        // are kept.
        const int d = levenshtein(q, key);
        if (d <= 3) {
            kept.emplace_back(d, key);
        }
    }
    // The sort compares distance only, and stable_sort keeps equal distances in dictionary order.
    // For "arros", "arroz" is one substitution away and sorts ahead of any key at distance 2 or 3.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList out;
    // At most the first three survivors are returned.
    for (size_t i = 0; i < kept.size() && i < 3; ++i) {
        out << kept[i].second;
    }
    return out;
}

// Classic dynamic-programming edit distance with insertions, deletions and substitutions, each
// costing 1, compared per QChar.
int IngredientTranslator::levenshtein(const QString& a, const QString& b)
{
    // Equal strings give 0, and an empty side gives the other's length, the count of insertions
    // needed, without building the rows.
    if (a == b) {
        return 0;
    }
    if (a.isEmpty()) {
        return int(b.size());
    }
    if (b.isEmpty()) {
        return int(a.size());
    }
    // Two rows of the (|a| + 1) × (|b| + 1) table are enough.
    std::vector<int> above(size_t(b.size()) + 1);
    std::vector<int> row(size_t(b.size()) + 1);
    // First row: turning the empty prefix of a into the first j characters of b takes j
    // insertions.
    for (size_t j = 0; j < above.size(); ++j) {
        above[j] = int(j);
    }
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Column 0: turning the first i characters of a into nothing takes i deletions.
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // The minimum of deleting from a (above + 1), inserting from b (left + 1) and
            // substituting or matching (diagonal + cost). For "sal" against "col", two
            // substitutions give 2.
            row[size_t(j)] = std::min({above[size_t(j)] + 1, row[size_t(j - 1)] + 1, above[size_t(j - 1)] + cost});
        }
        // The swap makes the finished row the next pass's "above", so after the last pass the
        // answer sits in above, not row.
        std::swap(above, row);
    }
    return above[size_t(b.size())];
}

// The factory ignores ref because the translator needs no other provider.
const platform::Provider<std::shared_ptr<IngredientTranslator>> ingredientTranslatorProvider{
    "ingredientTranslatorProvider", [](platform::Ref&) { return std::make_shared<IngredientTranslator>(); }};

}  // namespace plenora
