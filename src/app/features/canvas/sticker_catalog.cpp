/*
 * Turns sticker codes (hexadecimal code points joined by "-") into emoji text, keeps the fixed
 * category and extended code tables, and finds emoji for a search text. Each table is a
 * function-local static, built on its first call and shared read-only after that. displayText and
 * displayEmoji go through StickerSourceParser and then hexToEmoji. A search goes from searchOnline
 * to the configured service and is read strictly by readAnswer. Anything other than a clean answer
 * ends in localFallback over the category names, so the caller always gets a list.
 */
#include "features/canvas/sticker_catalog.h"

#include "core/config/service_settings.h"
#include "platform/net/http_client.h"
#include "platform/net/uri_encoding.h"
#include "platform/async/parsed_json.h"
#include "platform/system/bounded_json.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

namespace plenora {

namespace {

// Returned by hexToEmoji for any code it cannot turn into text, so a bad code still draws as one
// glyph.
const QString kUnknown = QStringLiteral("❓");

// Accepts only ASCII hexadecimal digits in either case and "-": "1f600" and "1F600-FE0F" pass,
// while "1F600 " and the empty string fail.
bool isHexOrDash(const QString& code)
{
    if (code.isEmpty()) {
        return false;
    }
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F') || u == '-')) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString StickerCatalog::displayEmoji(const QString& code, StickerSource source)
{
    // Only non-emoji kinds are decoded, and only when the whole code is hexadecimal with dashes.
    // An emoji source, or a code such as "abc!", is shown exactly as given.
    if (source != StickerSource::emoji && isHexOrDash(code)) {
        return hexToEmoji(code.toUpper());
    }
    return code;
}

QString StickerCatalog::displayText(const QString& source)
{
    const auto parsed = StickerSourceParser::parse(source);
    // A source the parser does not recognise is already literal text, so it is shown unchanged.
    return parsed ? displayEmoji(parsed->first, parsed->second) : source;
}

QString StickerCatalog::hexToEmoji(const QString& code)
{
    QString out;
    // Each dash-separated part becomes one code point. An empty part, as in "1F600--1F601" or a
    // trailing "-", makes the whole code "❓" rather than a partial string.
    for (const QString& part : code.split(QLatin1Char('-'))) {
        if (part.isEmpty() || part.contains(QLatin1Char('-')) || !isHexOrDash(part)) {
            return kUnknown;
        }
        bool ok = false;
        // toUInt reports failure on overflow as well as on bad digits, so a very long part cannot
        // wrap into a small value.
        const uint value = part.toUInt(&ok, 16);
        // A lone surrogate has no UTF-8 form, so it could not be stored either.
        if (!ok || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            // For example "110000" (above the last code point) or "D800" (a surrogate) gives "❓".
            return kUnknown;
        }
        const char32_t cp = value;
        out += QString::fromUcs4(&cp, 1);
    }
    return out;
}

const std::vector<StickerCategory>& StickerCatalog::categories()
{
    static const std::vector<StickerCategory> table{
        {QStringLiteral("Caritas"), {"1F600", "1F60A", "1F970", "1F929", "1F618", "1F60E", "1F62D", "1F914"}},
        {QStringLiteral("Naturaleza"), {"1F331", "1F33B", "1F308", "1F319", "1F31E", "1F340", "1F343", "1F30A"}},
        {QStringLiteral("Comida"), {"1F951", "1F966", "1F34E", "1F370", "1F355", "2615", "1F36A", "1F35E"}},
        {QStringLiteral("Corazones"), {"2764", "1F495", "1F496", "1F497", "1F498", "1F49D", "1F49E", "1F49F"}},
        {QStringLiteral("Estrellas"), {"2B50", "2728", "1F31F", "1F4AB", "1F389", "1F38A", "1F386", "1F387"}},
        {QStringLiteral("Animales"), {"1F436", "1F431", "1F42D", "1F439", "1F430", "1F43B", "1F981", "1F984"}},
        {QStringLiteral("Actividades"), {"1F3A8", "1F3B5", "1F3AE", "1F3C0", "26BD", "1F3AF", "1F4DA", "1F4AA"}},
        {QStringLiteral("Viajes"), {"1F697", "2708", "1F30D", "1F3D6", "26F0", "1F3D4", "1F6A2", "1F682"}},
    };
    return table;
}

const QStringList& StickerCatalog::extendedCodes()
{
    static const QStringList codes{
        "1F600", "1F603", "1F604", "1F601", "1F606", "1F605", "1F923", "1F602", "1F642", "1F643", "1F609", "1F60C",
        "1F60D", "1F970", "1F618", "1F617", "1F619", "1F61A", "1F60B", "1F61B", "1F61D", "1F61C", "1F92A", "1F928",
        "1F9D0", "1F913", "1F60E", "1F929", "1F973", "1F60F", "1F612", "1F61E", "1F614", "1F61F", "1F615", "1F641",
        "1F623", "1F616", "1F62B", "1F629", "1F97A", "1F622", "1F62D", "1F624", "1F620", "1F621", "1F92C", "1F92F",
        "1F633", "1F635", "1F910", "1F974", "1F975", "1F976", "1F922", "1F927", "1F637", "1F912", "1F915", "1F911",
        "1F920", "1F978", "1F921", "1F916", "1F47B", "1F47D", "1F47E", "1F916", "1F383", "1F384", "1F385", "1F936",
        "1F9B8", "1F9B9", "1F9D9", "1F9DA", "1F9DB", "1F9DC", "1F9DD", "1F9DE", "1F48B", "1F48C", "1F498", "1F49D",
        "1F496", "1F497", "1F493", "1F49E", "1F495", "1F49F", "2763", "1F494", "2764", "1F9E1", "1F49B", "1F49A",
        "1F499", "1F49C", "1F90E", "1F5A4", "1F90D", "1F4AF", "1F4A2", "1F4A5", "1F4AB", "1F4A6", "1F4A8", "1F573",
        "1F4A3", "1F4AC", "1F441", "1F440", "1F445", "1F444", "1F476", "1F9D2", "1F466", "1F467", "1F9D1", "1F471",
        "1F468", "1F469", "1F9D3", "1F474", "1F475", "1F64D", "1F64E", "1F645", "1F646", "1F481", "1F482", "1F477",
        "1F934", "1F478", "1F473", "1F472",
    };
    return codes;
}

std::vector<StickerSearchResult> StickerCatalog::pageExtended(int page)
{
    std::vector<StickerSearchResult> out;
    const QStringList& codes = extendedCodes();
    if (page < 0) {
        return out;
    }
    // The product is taken in 64 bits so that a very large page number cannot overflow before the
    // bounds check; page 1 starts at entry 32.
    const qint64 start = qint64(page) * kPageSize;
    if (start >= codes.size()) {
        return out;
    }
    // The last page is cut at the list's end, so it can hold fewer than kPageSize entries.
    const qint64 end = std::min<qint64>(start + kPageSize, codes.size());
    for (qint64 i = start; i < end; ++i) {
        out.push_back({hexToEmoji(codes.at(i))});
    }
    return out;
}

std::vector<StickerSearchResult> StickerCatalog::localFallback(const QString& query)
{
    std::vector<StickerSearchResult> out;
    // Matching is a case-insensitive substring test on the category name, so "cora" finds
    // "Corazones". An empty text matches every category, which gives the first 24 codes of the
    // table.
    const QString q = query.toLower();
    for (const StickerCategory& c : categories()) {
        if (!c.name.toLower().contains(q)) {
            continue;
        }
        for (const QString& code : c.codes) {
            // Each category has eight codes, so the cap is only reached after three matching
            // categories. Later codes are skipped, but the loop still runs to the end.
            if (out.size() < kMaxResults) {
                out.push_back({hexToEmoji(code)});
            }
        }
    }
    return out;
}

namespace {

// The service's answer read strictly: none when anything in it is of another kind.
std::optional<std::vector<StickerSearchResult>> readAnswer(const nlohmann::json& decoded)
{
    if (decoded.is_discarded() || !decoded.is_array()) {
        return std::nullopt;
    }
    std::vector<StickerSearchResult> out;
    int taken = 0;
    for (const nlohmann::json& element : decoded) {
        // The 25th element stops the loop, so at most kMaxResults elements are checked. Elements
        // without usable text still count toward that limit, so the list can come out shorter than
        // 24.
        if (taken++ == StickerCatalog::kMaxResults) {
            break;
        }
        if (!element.is_object()) {
            return std::nullopt;
        }
        const auto character = element.find("character");
        const auto slug = element.find("slug");
        // A "character" or "slug" of the wrong type rejects the whole answer, which sends the
        // search to the local list. A missing or null field only skips that element.
        if (character != element.end() && !character->is_null() && !character->is_string()) {
            return std::nullopt;
        }
        if (slug != element.end() && !slug->is_null() && !slug->is_string()) {
            return std::nullopt;
        }
        const QString text = character != element.end() && character->is_string()
                                 ? QString::fromStdString(character->get<std::string>())
                                 : QString();
        if (!text.isEmpty()) {
            out.push_back({text});
        }
    }
    return out;
}

}  // namespace

// The query is taken by value so that it stays alive across the suspensions below.
QCoro::Task<std::vector<StickerSearchResult>> StickerCatalog::searchOnline(QString query)
{
    const QString trimmed = query.trimmed();
    // One visible character or less gives an empty list, not the local fallback.
    if (trimmed.size() < 2) {
        co_return std::vector<StickerSearchResult>();
    }
    const QString key = ServiceSettings::value(ServiceSettings::Key::EmojiApiKey);
    QString base = ServiceSettings::value(ServiceSettings::Key::EmojiApiUrl);
    // Trailing slashes are removed so that a base ending in "/" does not produce "//emojis".
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    // The address carries the access key: it is never written to a log.
    const QUrl url(base + QStringLiteral("/emojis?search=") + platform::encodeUriComponent(trimmed) +
                       QStringLiteral("&access_key=") + platform::encodeUriComponent(key),
                   QUrl::StrictMode);
    // Without a key, or with an address the settings do not allow, no request is made.
    if (key.isEmpty() || !ServiceSettings::isAllowedServiceUrl(url)) {
        co_return localFallback(query);
    }
    std::optional<std::vector<StickerSearchResult>> answer;
    try {
        platform::HttpClient client;
        platform::RequestOptions options;
        options.total = std::chrono::milliseconds(kSearchTimeoutMs);
        const platform::HttpResponse response = co_await client.get(url, {}, options);
        // Any status other than 200 leaves answer empty and leads to the fallback. A body that
        // does not parse arrives as a discarded value, which readAnswer rejects.
        if (response.statusCode == 200) {
            answer = readAnswer(co_await platform::parseJsonAside<nlohmann::json>(response.body));
        }
    } catch (...) {
        // Any failure ends in the local list.
    }
    if (!answer) {
        co_return localFallback(query);
    }
    co_return std::move(*answer);
}

}  // namespace plenora
