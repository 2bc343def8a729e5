#pragma once

#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace plenora {

// The addresses (and keys) of the outside services the pages talk to. Each one is a setting of
// "config.local.json"; without it the real public service is used. Read once at start-up,
// read-only afterwards; tests point a setting at a loopback fake with set().
class ServiceSettings {
public:
    enum class Key {
        QuoteApiUrl,         // "QUOTE_API_URL": quote of the day, answers GET /api/today
        CorvaneUrl,          // "CORVANE_URL": the Corvane web site
        EmojiApiUrl,         // "EMOJI_API_URL": emoji search, answers GET /emojis
        EmojiApiKey,         // "EMOJI_API_KEY": its access key, "jxqw" unless set
        EncyclopediaUrl,     // "ENCYCLOPEDIA_URL": the Spanish-language encyclopedia
        TranslationApiUrl,   // "TRANSLATION_API_URL": machine translation, answers GET /get
        RecipeApiUrl,        // "RECIPE_API_URL": the recipe database, ending in api/json/v1/<key>
        GoogleAuthUrl,       // "GOOGLE_AUTH_URL": the OAuth consent page
        GoogleTokenUrl,      // "GOOGLE_TOKEN_URL": the OAuth token endpoint
        GoogleApiUrl,        // "GOOGLE_API_URL": user info and Calendar API host
        GoogleCalendarWebUrl,  // "GOOGLE_CALENDAR_WEB_URL": the Calendar web page's host
    };

    // The configured value, else the default.
    static QString value(Key key);
    static QUrl url(Key key) { return QUrl(value(key)); }
    // The name of the setting in "config.local.json".
    static const char* name(Key key);
    static QString defaultValue(Key key);

    // Reads every known key of the configuration object; blank or non-text values are ignored.
    static void applyJson(const nlohmann::json& object);
    static void set(Key key, const QString& value);
    static void resetForTesting();

    // True for an https address with a host, or an http address on a loopback host (the
    // tests' fakes). Everything else is refused.
    static bool isAllowedServiceUrl(const QUrl& url);
};

}  // namespace plenora
