/*
 * Turns a stored day plan into a DailyWellness record and makes changed copies of one. fromPlan
 * takes the routines, glasses and brain dump from the plan's columns. It takes gratitude from
 * gratitudeLines, which parses the stored JSON text into exactly three lines and falls back to
 * three empty lines. copyWith starts from a copy and replaces only the fields set in Changes.
 */
#include "data/repositories/daily_wellness.h"

#include "platform/system/bounded_json.h"

#include <nlohmann/json.hpp>

namespace plenora {

namespace {

// The three lines of a stored gratitude array; three empty lines when the text is not such an
// array. Elements after the third are not looked at.
QStringList gratitudeLines(const std::optional<QString>& text)
{
    // Both the fallback and a good read hold exactly three lines.
    QStringList lines{QString(), QString(), QString()};
    if (!text || text->isEmpty()) {
        return lines;
    }
    // Text that fails to parse is caught by is_discarded below and gives the empty lines.
    const nlohmann::json decoded = platform::parseJson<nlohmann::json>(text->toStdString());
    if (decoded.is_discarded() || !decoded.is_array()) {
        return lines;
    }
    QStringList read;
    for (std::size_t i = 0; i < 3; ++i) {
        // Missing or null elements read as empty: ["a"] gives "a", "", "". Any other non-string
        // element drops the whole read, so ["a", 5] gives three empty lines.
        if (i >= decoded.size() || decoded[i].is_null()) {
            read.append(QString());
        } else if (decoded[i].is_string()) {
            read.append(QString::fromStdString(decoded[i].get<std::string>()));
        } else {
            return lines;
        }
    }
    return read;
}

}  // namespace

DailyWellness::DailyWellness(bool skincareAm, bool skincarePm, int hydrationGlasses, QStringList gratitude,
                             QString brainDump)
    : skincareAm_(skincareAm),
      skincarePm_(skincarePm),
      hydrationGlasses_(hydrationGlasses),
      gratitude_(std::move(gratitude)),
      brainDump_(std::move(brainDump))
{
}

DailyWellness DailyWellness::fromPlan(const std::optional<DailyPlan>& plan)
{
    if (!plan) {
        return DailyWellness();
    }
    // The qint64 glasses are narrowed to int; a brain dump that was never stored becomes an empty
    // string.
    return DailyWellness(plan->skincareAm(), plan->skincarePm(), static_cast<int>(plan->hydrationGlasses()),
                         gratitudeLines(plan->gratitudeJson()), plan->brainDump().value_or(QString()));
}

DailyWellness DailyWellness::copyWith(const Changes& changes) const
{
    DailyWellness next = *this;
    // A field is replaced whenever the optional is set, even to false or 0: skincareAm = false
    // clears a done routine.
    if (changes.skincareAm) {
        next.skincareAm_ = *changes.skincareAm;
    }
    if (changes.skincarePm) {
        next.skincarePm_ = *changes.skincarePm;
    }
    if (changes.hydrationGlasses) {
        next.hydrationGlasses_ = *changes.hydrationGlasses;
    }
    if (changes.gratitude) {
        next.gratitude_ = *changes.gratitude;
    }
    if (changes.brainDump) {
        next.brainDump_ = *changes.brainDump;
    }
    return next;
}

}  // namespace plenora
