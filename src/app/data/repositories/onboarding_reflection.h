#pragma once

#include <QString>
#include <QStringList>

#include "platform/system/ordered_json.h"

namespace plenora {

// The user's written reflection: the chosen focus and the answers to the prompts shown.
class OnboardingReflection {
public:
    // The default reflection: focus "Intención" and four empty answers.
    OnboardingReflection();
    OnboardingReflection(QString focus, QStringList answers);

    const QString& focus() const { return focus_; }
    const QStringList& answers() const { return answers_; }

    // {"focus": text, "answers": [texts]}, keys in this order.
    platform::OrderedJson toJson() const;
    // Reads a decoded object: "focus" text (missing or null: "Intención"; of any other kind the
    // read fails with a Failure); "answers" an array, each element as text (else four empty ones).
    static OnboardingReflection fromJson(const platform::OrderedJson& object);

    bool operator==(const OnboardingReflection&) const = default;

private:
    QString focus_;
    QStringList answers_;
};

}  // namespace plenora
