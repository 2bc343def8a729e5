/*
 * Runs two loopback HTTP servers in place of the recipe database and the translator, and points
 * ServiceSettings at them for as long as the object lives. Tests seed recipes, list answers, fixed
 * bodies and a random recipe through the setters. Each server handler then reads that shared state
 * under one mutex and builds a JSON reply. Fixed bodies take precedence over every other rule, and
 * a request that no rule matches gets {"meals":null} with status 200. Look-ups are counted and
 * delayed outside the lock, so setLookupDelay makes overlapping look-ups visible through
 * maxConcurrentLookups.
 */
#pragma once
// Loopback stand-ins for the recipe database and the translation service, serving small JSON
// answers built from a few recipes, with a log of what was asked and how many look-ups ran at
// once.

#include "app/repositories/repository_fixture.h"  // PrintTo for QString
#include "core/config/service_settings.h"
#include "support/fake_http_server.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QRegularExpression>
#include <QThread>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <optional>
#include <ostream>

namespace plenora::test {

// A full recipe object as the database writes it.
inline nlohmann::json recipeJson(const QString& id, const QString& name, const QString& category = "Chicken",
                                 const QString& area = "Indian", QStringList ingredients = {"Chicken", "Curry"},
                                 QStringList measures = {"1 lb", "2 tbsp"})
{
    nlohmann::json m = nlohmann::json::object();
    m["idMeal"] = id.toStdString();
    m["strMeal"] = name.toStdString();
    m["strCategory"] = category.toStdString();
    m["strArea"] = area.toStdString();
    m["strInstructions"] = "Cook it.";
    m["strMealThumb"] = "https://img.example/" + id.toStdString() + ".jpg";
    // All 20 ingredient and measure slots are always written: unused ingredients become empty
    // strings and unused measures become null. With the defaults, strIngredient3..20 are "" and
    // strMeasure3..20 are null.
    for (int n = 1; n <= 20; ++n) {
        const std::string i = std::to_string(n);
        m["strIngredient" + i] = n <= ingredients.size() ? nlohmann::json(ingredients[n - 1].toStdString()) : nlohmann::json("");
        m["strMeasure" + i] = n <= measures.size() ? nlohmann::json(measures[n - 1].toStdString()) : nlohmann::json(nullptr);
    }
    return m;
}

class FakeRecipeServices {
public:
    static inline const QString kBase = QStringLiteral("/api/json/v1/1");

    FakeRecipeServices()
    {
        for (const char* path : {"/filter.php", "/search.php", "/lookup.php", "/random.php"}) {
            const QString p = QString::fromLatin1(path);
            // Each handler captures its own path so answer can tell the four endpoints apart, and
            // captures this so it reaches the maps below.
            db.on("GET", kBase + p, [this, p](const FakeHttpRequest& r) { return answer(p, r); });
        }
        translator.on("GET", "/get", [this](const FakeHttpRequest& r) { return translate(r); });
        // Points the code under test at these servers; the destructor resets the settings so the
        // next test starts from the defaults.
        ServiceSettings::set(ServiceSettings::Key::RecipeApiUrl, db.url(kBase).toString());
        ServiceSettings::set(ServiceSettings::Key::TranslationApiUrl, translator.baseUrl().toString());
    }
    ~FakeRecipeServices() { ServiceSettings::resetForTesting(); }

    // Light items of a list answer, built from the known recipes of those ids.
    void listFor(const QString& key, const QStringList& ids)
    {
        QMutexLocker lock(&mutex_);
        // The key is the path plus the decoded query, such as "/filter.php?i=chicken" or
        // "/search.php?s=salmon", and it must equal a request's key exactly.
        lists_[key] = ids;
    }
    void addRecipe(const nlohmann::json& recipe)
    {
        QMutexLocker lock(&mutex_);
        // Keyed by idMeal, which must be a JSON string or get throws; a second recipe with the
        // same id replaces the first.
        recipes_[QString::fromStdString(recipe["idMeal"].get<std::string>())] = recipe;
    }
    // A fixed body (and status) for one path and query ("/filter.php?i=x").
    void fixed(const QString& key, QByteArray body, int status = 200)
    {
        QMutexLocker lock(&mutex_);
        // Stored as (status, body); answer checks this map before any other rule, so a fixed key
        // overrides recipes, lists and the random recipe.
        fixed_[key] = {status, std::move(body)};
    }
    void setRandom(std::optional<nlohmann::json> recipe)
    {
        QMutexLocker lock(&mutex_);
        random_ = std::move(recipe);
    }
    // Used only for look-ups, and read by answer before it takes the mutex.
    void setLookupDelay(std::chrono::milliseconds d) { lookupDelay_ = d; }
    // What the translator answers: "ES " + the text, unless a fixed body is set.
    void translatorBody(std::optional<QByteArray> body, int status = 200)
    {
        QMutexLocker lock(&mutex_);
        translatorBody_ = std::move(body);
        // The status is used only while a fixed body is set; the default echo reply is always 200.
        translatorStatus_ = status;
    }

    // "path?query" of each request to the recipe database, in arrival order, without the base.
    QStringList asked() const
    {
        QStringList out;
        for (const FakeHttpRequest& r : db.requests()) {
            // Percent-decoded so accented queries read as typed, for example
            // "/search.php?s=salmón".
            out << r.path.mid(kBase.size()) + "?" + QString::fromUtf8(QByteArray::fromPercentEncoding(r.rawQuery));
        }
        return out;
    }
    // The prefix is escaped and anchored, so "/filter.php?c=" matches literally at the start of an
    // entry and its "?" and "." are not pattern characters.
    int count(const QString& prefix) const { return int(asked().filter(QRegularExpression("^" + QRegularExpression::escape(prefix))).size()); }
    int maxConcurrentLookups() const { return maxLookups_; }

    FakeHttpServer db;
    FakeHttpServer translator;

private:
    FakeHttpReply answer(const QString& path, const FakeHttpRequest& r)
    {
        const QString key = path + "?" + QString::fromUtf8(QByteArray::fromPercentEncoding(r.rawQuery));
        if (path == "/lookup.php") {
            // The counter rises before the sleep and falls after it, all outside the mutex. This
            // lets delayed look-ups overlap, so the peak shows how many the client had in flight
            // at once.
            const int now = ++lookups_;
            int seen = maxLookups_.load();
            // Raises the peak to now unless another thread already stored a higher value. On
            // failure compare_exchange_weak reloads seen, so the loop ends once seen >= now.
            while (now > seen && !maxLookups_.compare_exchange_weak(seen, now)) {
            }
            if (lookupDelay_.count() > 0) {
                QThread::msleep(static_cast<unsigned long>(lookupDelay_.count()));
            }
            --lookups_;
        }
        QMutexLocker lock(&mutex_);
        if (fixed_.contains(key)) {
            return FakeHttpReply::json(fixed_[key].second, fixed_[key].first);
        }
        // Stays null for an unknown id, an unset random recipe or an unlisted key; the reply is
        // then {"meals":null}.
        nlohmann::json meals = nullptr;
        if (path == "/lookup.php") {
            const QString id = r.param("i");
            if (recipes_.contains(id)) {
                meals = nlohmann::json::array({recipes_[id]});
            }
        } else if (path == "/random.php") {
            if (random_) {
                meals = nlohmann::json::array({*random_});
            }
        } else if (lists_.contains(key)) {
            meals = nlohmann::json::array();
            for (const QString& id : lists_[key]) {
                // List items are light, holding only the id, name and thumbnail. An id with no
                // added recipe still appears, named "Recipe <id>" with a null thumbnail.
                const nlohmann::json full = recipes_.value(id, nlohmann::json::object());
                meals.push_back({{"idMeal", full.value("idMeal", id.toStdString())},
                                 {"strMeal", full.value("strMeal", std::string("Recipe ") + id.toStdString())},
                                 {"strMealThumb", full.value("strMealThumb", nlohmann::json(nullptr))}});
            }
        }
        return FakeHttpReply::json(QByteArray::fromStdString(nlohmann::json{{"meals", meals}}.dump()));
    }

    FakeHttpReply translate(const FakeHttpRequest& r)
    {
        QMutexLocker lock(&mutex_);
        if (translatorBody_) {
            return FakeHttpReply::json(*translatorBody_, translatorStatus_);
        }
        // Echoes the q parameter with "ES " in front: q=Recipe 100 gives "ES Recipe 100".
        const nlohmann::json body{{"responseData", {{"translatedText", ("ES " + r.param("q")).toStdString()}}}};
        return FakeHttpReply::json(QByteArray::fromStdString(body.dump()));
    }

    // Guards the maps and optionals below, which the test thread writes while server handler
    // threads read them.
    QMutex mutex_;
    QMap<QString, QStringList> lists_;
    QMap<QString, nlohmann::json> recipes_;
    QMap<QString, std::pair<int, QByteArray>> fixed_;
    std::optional<nlohmann::json> random_;
    std::optional<QByteArray> translatorBody_;
    int translatorStatus_ = 200;
    // The number of look-ups in progress and the highest value that number has reached.
    std::atomic<int> lookups_{0};
    std::atomic<int> maxLookups_{0};
    std::chrono::milliseconds lookupDelay_{0};
};

}  // namespace plenora::test
