/*
 * Converts the user's reflection to and from JSON. A missing focus falls back to the default, and
 * missing answers become four empty ones.
 */
#include "data/repositories/onboarding_reflection.h"

#include "platform/system/failure.h"

namespace plenora {

namespace {
const QString kDefaultFocus = QStringLiteral("Intención");
// Four empty answers, one per prompt slot.
QStringList emptyAnswers() { return {QString(), QString(), QString(), QString()}; }
}  // namespace

OnboardingReflection::OnboardingReflection() : focus_(kDefaultFocus), answers_(emptyAnswers()) {}

OnboardingReflection::OnboardingReflection(QString focus, QStringList answers)
    : focus_(std::move(focus)), answers_(std::move(answers))
{
}

platform::OrderedJson OnboardingReflection::toJson() const
{
    platform::OrderedJson answers = platform::OrderedJson::array();
    for (const QString& a : answers_) {
        // Answers are written as strings, in their stored order.
        answers.push_back(a.toStdString());
    }
    platform::OrderedJson object = platform::OrderedJson::object();
    object["focus"] = focus_.toStdString();
    object["answers"] = std::move(answers);
    return object;
}

OnboardingReflection OnboardingReflection::fromJson(const platform::OrderedJson& object)
{
    QString focus = kDefaultFocus;
    const auto f = object.find("focus");
    // A null focus is treated the same as a missing one.
    if (f != object.end() && !f->is_null()) {
        if (!f->is_string()) {
            throw Failure(QStringLiteral("La reflexión guardada tiene un enfoque que no es texto"));
        }
        focus = QString::fromStdString(f->get<std::string>());
    }
    QStringList answers;
    const auto a = object.find("answers");
    if (a != object.end() && a->is_array()) {
        for (const auto& element : *a) {
            // A non-string element keeps its JSON text. Example: 3 becomes "3", and null becomes
            // "null".
            answers.append(QString::fromStdString(element.is_string() ? element.get<std::string>() : element.dump()));
        }
    } else {
        // Missing or non-array answers give the four empty defaults.
        answers = emptyAnswers();
    }
    return OnboardingReflection(std::move(focus), std::move(answers));
}

}  // namespace plenora
