#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>

namespace plenora::platform {
class HttpClient;
}

namespace plenora {

// Turns an English recipe text (a recipe's name) into Spanish through the machine-translation
// service ("TRANSLATION_API_URL"), then writes English measurement words as Spanish
// abbreviations and Fahrenheit temperatures as Celsius. It never fails: without a translation
// the English text comes back with only the measurement rewriting applied.
class RecipeTranslator : public std::enable_shared_from_this<RecipeTranslator> {
public:
    RecipeTranslator();
    ~RecipeTranslator();
    RecipeTranslator(const RecipeTranslator&) = delete;
    RecipeTranslator& operator=(const RecipeTranslator&) = delete;

    // The Spanish text; a blank text comes back unchanged.
    QCoro::Task<QString> translateText(QString text);
    // Measurement words ("2 tbsp" -> "2 cda") and Fahrenheit temperatures ("350°F" -> "177°C").
    static QString normalizeMeasurements(const QString& text);

    // The request for a text: its first 500 characters (a surrogate pair is never split),
    // encoded as one URI component.
    static QUrl requestUrl(const QString& text);
    static constexpr int kMaxQueryLength = 500;

private:
    QCoro::Task<QString> fetchTranslation(QString text);

    std::unique_ptr<platform::HttpClient> http_;
};

extern const platform::Provider<std::shared_ptr<RecipeTranslator>> recipeTranslatorProvider;

// The address of a service path: the configured base address (without a trailing "/") followed
// by pathAndQuery as written.
QUrl serviceUrl(const QString& base, const QString& pathAndQuery);

}  // namespace plenora
