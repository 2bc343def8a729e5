/*
 * Keeps one optional override per service setting in a process-wide table indexed by the Key enum,
 * and falls back to a built-in default from kEntries when none is set. applyJson fills overrides
 * from a parsed configuration object, set writes one directly, and value reads the override or
 * else the default. resetForTesting clears every override. isAllowedServiceUrl is a separate check
 * that callers apply to a resolved address.
 */
#include "core/config/service_settings.h"

#include "platform/net/loopback_host.h"

#include <array>
#include <optional>

namespace plenora {

namespace {

// Derived from the last enumerator, so it assumes Key runs from 0 up to GoogleCalendarWebUrl
// without gaps. A key added after GoogleCalendarWebUrl needs this line changed too.
constexpr int kKeyCount = static_cast<int>(ServiceSettings::Key::GoogleCalendarWebUrl) + 1;

struct Entry {
    const char* name;
    const char* defaultValue;
};

// Rows must stay in Key order, because index() uses the enumerator value as the row: QuoteApiUrl
// (0) reads row 0, and GoogleCalendarWebUrl (10) reads row 10.
constexpr std::array<Entry, kKeyCount> kEntries{{
    {"QUOTE_API_URL", "https://zenquotes.io"},
    {"CORVANE_URL", "https://corvane.com"},
    {"EMOJI_API_URL", "https://emoji-api.com"},
    {"EMOJI_API_KEY", "jxqw"},
    {"ENCYCLOPEDIA_URL", "https://es.wikipedia.org"},
    {"TRANSLATION_API_URL", "https://api.mymemory.translated.net"},
    {"RECIPE_API_URL", "https://www.themealdb.com/api/json/v1/1"},
    {"GOOGLE_AUTH_URL", "https://accounts.google.com/o/oauth2/v2/auth"},
    {"GOOGLE_TOKEN_URL", "https://oauth2.googleapis.com/token"},
    {"GOOGLE_API_URL", "https://www.googleapis.com"},
    {"GOOGLE_CALENDAR_WEB_URL", "https://calendar.google.com"},
}};

// A function-local static, so the table is built on first use; an empty optional means the setting
// was not configured.
std::array<std::optional<QString>, kKeyCount>& configured()
{
    static std::array<std::optional<QString>, kKeyCount> values;
    return values;
}

int index(ServiceSettings::Key key) { return static_cast<int>(key); }

}  // namespace

const char* ServiceSettings::name(Key key) { return kEntries[index(key)].name; }

QString ServiceSettings::defaultValue(Key key) { return QString::fromLatin1(kEntries[index(key)].defaultValue); }

QString ServiceSettings::value(Key key)
{
    const auto& v = configured()[index(key)];
    // An override set to any text, even one equal to the default, is returned as is.
    return v ? *v : defaultValue(key);
}

void ServiceSettings::set(Key key, const QString& value) { configured()[index(key)] = value; }

void ServiceSettings::applyJson(const nlohmann::json& object)
{
    if (!object.is_object()) {
        return;
    }
    for (int i = 0; i < kKeyCount; ++i) {
        const auto it = object.find(kEntries[i].name);
        // An absent key or a non-string value (number, null, object) leaves any earlier override
        // in place.
        if (it == object.end() || !it->is_string()) {
            continue;
        }
        const QString text = QString::fromStdString(it->get<std::string>()).trimmed();
        // Whitespace-only text is skipped, so it can never replace an override or a default with
        // an empty address.
        if (!text.isEmpty()) {
            configured()[i] = text;
        }
    }
}

void ServiceSettings::resetForTesting() { configured() = {}; }

bool ServiceSettings::isAllowedServiceUrl(const QUrl& url)
{
    // An address with no host, such as a bare path, is refused before its scheme is looked at.
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https")) {
        return true;
    }
    if (scheme != QLatin1String("http")) {
        return false;
    }
    // Plain http passes only when platform::isLoopbackHost accepts the host.
    return platform::isLoopbackHost(url.host());
}

}  // namespace plenora
