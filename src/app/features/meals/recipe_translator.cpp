/*
 * Turns an English recipe text into Spanish and rewrites its measurements. translateText asks
 * fetchTranslation for a translation, which builds the request with requestUrl and serviceUrl,
 * sends one GET and reads "responseData.translatedText" from the JSON reply. Every failure along
 * that path ends as an empty string or an exception, and translateText then falls back to the
 * English text. Either text then goes through normalizeMeasurements, which runs replaceWord once
 * for each kMeasures entry in table order and ends with replaceFahrenheit.
 */
#include "features/meals/recipe_translator.h"

#include "core/config/service_settings.h"
#include "platform/net/http_client.h"
#include "platform/net/uri_encoding.h"
#include "platform/async/parsed_json.h"
#include "platform/system/bounded_json.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>

namespace plenora {

namespace {

using namespace std::chrono_literals;

// Total time allowed for one translation request; a request that runs past it fails and leaves the
// English text.
constexpr auto kTimeout = 8000ms;

// One rewrite: word must be lowercase ASCII, because replaceWord lowers only the text side before
// comparing; replacement is inserted exactly as written.
struct Measure {
    const char* word;
    const char* replacement;
};

// Applied in this order, each pass on the result of the previous one.
constexpr std::array<Measure, 37> kMeasures{{
    {"tblsp", "cda"},     {"tbsp", "cda"},      {"tablespoon", "cda"}, {"tablespoons", "cdas"}, {"tsp", "cdta"},
    {"teaspoon", "cdta"}, {"teaspoons", "cdtas"}, {"cup", "taza"},     {"cups", "tazas"},       {"oz", "g"},
    {"ounce", "g"},       {"ounces", "g"},      {"lb", "kg"},          {"pound", "kg"},         {"pounds", "kg"},
    {"ml", "ml"},         {"l", "L"},           {"litre", "L"},        {"liter", "L"},          {"liters", "L"},
    {"clove", "diente"},  {"cloves", "dientes"}, {"pinch", "pizca"},   {"handful", "puñado"},   {"slice", "rebanada"},
    {"slices", "rebanadas"}, {"can", "lata"},   {"cans", "latas"},     {"packet", "sobre"},     {"stick", "barra"},
    {"sprig", "ramita"},  {"bunch", "manojo"},  {"head", "cabeza"},    {"fillet", "filete"},    {"fillets", "filetes"},
    {"rasher", "rebanada"}, {"rashes", "rebanadas"},
}};

// Word characters for the word boundaries: ASCII letters, digits and the underscore only.
bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// ASCII digits only, so other Unicode digits never start a temperature.
bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Lowers only 'A' to 'Z'; every other code unit is returned unchanged.
char16_t asciiLower(char16_t u) { return (u >= 'A' && u <= 'Z') ? char16_t(u + ('a' - 'A')) : u; }

// Every whole-word, case-insensitive match of the ASCII word replaced.
QString replaceWord(const QString& text, const QString& word, const QString& replacement)
{
    // One left-to-right scan; a replacement is appended to out and never scanned again in the same
    // pass.
    const qsizetype n = word.size();
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // Both boundaries are checked in the input text. For "2 Tbsp." with "tbsp", the space
        // before and the '.' after are not word characters, so "Tbsp" becomes "cda"; in "tbsps"
        // the trailing 's' blocks the match.
        bool match = i + n <= text.size() && (i == 0 || !isWordChar(text[i - 1])) &&
                     (i + n == text.size() || !isWordChar(text[i + n]));
        for (qsizetype k = 0; match && k < n; ++k) {
            match = asciiLower(text[i + k].unicode()) == word[k].unicode();
        }
        if (match) {
            out += replacement;
            i += n;
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

// Rewrites a run of ASCII digits followed by optional spaces, an optional degree sign, optional
// spaces and a lone 'F' or 'f' as whole Celsius. "350°F" gives (350 − 32) × 5 / 9 = 176.67,
// rounded to "177°C".
QString replaceFahrenheit(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // Only the first digit of a run starts a candidate, so "1350" is read as one number and
        // never as "350".
        if (!isDigit(text[i]) || (i > 0 && isDigit(text[i - 1]))) {
            out += text[i];
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && isDigit(text[end])) {
            ++end;
        }
        qsizetype k = end;
        while (k < text.size() && text[k].isSpace()) {
            ++k;
        }
        if (k < text.size() && text[k] == QChar(0x00B0)) {
            ++k;
        }
        while (k < text.size() && text[k].isSpace()) {
            ++k;
        }
        const bool isF = k < text.size() && (text[k] == QLatin1Char('F') || text[k] == QLatin1Char('f')) &&
                         (k + 1 == text.size() || !isWordChar(text[k + 1]));
        // Without an F only the digits are copied; the spaces and degree sign that follow are
        // copied one by one by the next pass of the loop.
        if (!isF) {
            out += QStringView(text).mid(i, end - i);
            i = end;
            continue;
        }
        // A minus right before the digits, not part of a range such as "350-400", is the sign.
        const bool negative = i > 0 && text[i - 1] == QLatin1Char('-') && (i == 1 || !isWordChar(text[i - 2]));
        // For "-40 F" the minus counts as a sign, giving "-40°C". In "350-400°F" the '0' before
        // the minus is a word character, so only 400 is converted, to "204°C".
        bool ok = false;
        const QString digits = (negative ? QStringLiteral("-") : QString()) + text.mid(i, end - i);
        const qlonglong f = digits.toLongLong(&ok);
        // A run too long for a 64-bit number fails to parse and is copied unchanged, up to and
        // including the F.
        if (!ok) {
            out += QStringView(text).mid(i, k + 1 - i);
        } else {
            if (negative) {
                // The minus has already been appended as a plain character, so it is removed
                // before the signed Celsius value is appended.
                out.chop(1);
            }
            const double celsius = (double(f) - 32.0) * 5.0 / 9.0;
            out += QString::number(std::llround(celsius)) + QStringLiteral("°C");
        }
        // Resumes after the F, so the spaces and degree sign between the number and the F are
        // dropped from the output.
        i = k + 1;
    }
    return out;
}

}  // namespace

QUrl serviceUrl(const QString& base, const QString& pathAndQuery)
{
    QString b = base.trimmed();
    while (b.endsWith(QLatin1Char('/'))) {
        b.chop(1);
    }
    return QUrl::fromEncoded((b + pathAndQuery).toUtf8(), QUrl::StrictMode);
}

RecipeTranslator::RecipeTranslator() : http_(std::make_unique<platform::HttpClient>()) {}

RecipeTranslator::~RecipeTranslator() = default;

// Table order matters: the passes run one after another over the growing result, and the
// temperature pass comes last.
QString RecipeTranslator::normalizeMeasurements(const QString& text)
{
    QString out = text;
    for (const Measure& m : kMeasures) {
        out = replaceWord(out, QString::fromUtf8(m.word), QString::fromUtf8(m.replacement));
    }
    return replaceFahrenheit(out);
}

QUrl RecipeTranslator::requestUrl(const QString& text)
{
    // For a 501-character text whose 500th unit is a high surrogate, length drops to 499, so half
    // a pair is never sent.
    qsizetype length = std::min<qsizetype>(text.size(), kMaxQueryLength);
    if (length < text.size() && length > 0 && text[length - 1].isHighSurrogate()) {
        --length;
    }
    const QString q = platform::encodeUriComponent(text.left(length));
    // "%7C" is the encoded "|", so the language pair reads "en|es".
    return serviceUrl(ServiceSettings::value(ServiceSettings::Key::TranslationApiUrl),
                      QStringLiteral("/get?q=") + q + QStringLiteral("&langpair=en%7Ces"));
}

QCoro::Task<QString> RecipeTranslator::translateText(QString text)
{
    // A blank text is returned without the measurement rewriting.
    if (text.trimmed().isEmpty()) {
        co_return text;
    }
    // Keeps the translator alive while the coroutine is suspended. This requires shared ownership,
    // as the provider gives it; without it shared_from_this throws before the try.
    const auto self = shared_from_this();
    QString translated;
    try {
        translated = co_await fetchTranslation(text);
    } catch (...) {
        // No connection, the time-out, a refused address: the English text stays.
    }
    // An empty translation, from any failure, also falls back to the English text.
    co_return normalizeMeasurements(translated.isEmpty() ? text : translated);
}

QCoro::Task<QString> RecipeTranslator::fetchTranslation(QString text)
{
    const QUrl url = requestUrl(text);
    // An address the settings do not allow is never requested.
    if (!ServiceSettings::isAllowedServiceUrl(url)) {
        co_return QString();
    }
    const platform::HttpResponse response = co_await http_->get(url, {}, {.total = kTimeout});
    if (response.statusCode != 200) {
        co_return QString();
    }
    // Anything other than an object, such as an array or a failed parse, gives no translation.
    const nlohmann::json body = co_await platform::parseJsonAside<nlohmann::json>(response.body);
    if (!body.is_object()) {
        co_return QString();
    }
    const auto data = body.find("responseData");
    if (data == body.end() || !data->is_object()) {
        co_return QString();
    }
    const auto translated = data->find("translatedText");
    if (translated == data->end() || !translated->is_string()) {
        co_return QString();
    }
    co_return QString::fromStdString(translated->get<std::string>());
}

// Each evaluation of the factory builds a new translator held by a shared_ptr, which translateText
// needs for shared_from_this.
const platform::Provider<std::shared_ptr<RecipeTranslator>> recipeTranslatorProvider{
    "recipeTranslatorProvider", [](platform::Ref&) { return std::make_shared<RecipeTranslator>(); }};

}  // namespace plenora
