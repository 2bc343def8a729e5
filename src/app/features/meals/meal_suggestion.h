#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plenora {

// One recipe of the recipe database. A light record (from a list answer) has only the id, the
// name, the photo address and no ingredient lines.
struct MealSuggestion {
    QString id;
    QString name;                          // English
    std::optional<QString> thumbnailUrl;
    std::optional<QString> category;       // English
    std::optional<QString> area;           // English
    std::optional<QString> instructions;   // English
    QStringList ingredients;               // one line per ingredient, measure first
    std::optional<QString> mealType;       // the meal type of a daily suggestion
    std::optional<QString> translatedName; // Spanish
    std::optional<QString> categoryLabel;  // Spanish, else the English name
    std::optional<QString> areaLabel;      // Spanish, else the English name

    // What views show.
    QString shownName() const { return translatedName ? *translatedName : name; }
    std::optional<QString> shownCategory() const { return categoryLabel ? categoryLabel : category; }
    std::optional<QString> shownArea() const { return areaLabel ? areaLabel : area; }

    bool operator==(const MealSuggestion&) const = default;
};

// The outcome of one search: at most six recipes; the dictionary suggestions only when none was
// found; the query (trimmed, as typed) only when recipes were found.
struct MealSearchResult {
    std::vector<MealSuggestion> meals;
    QStringList suggestions;
    std::optional<QString> query;

    bool operator==(const MealSearchResult&) const = default;
};

// The day's suggestions of one meal type.
struct MealTypeSuggestions {
    QString mealType;
    std::vector<MealSuggestion> meals;

    bool operator==(const MealTypeSuggestions&) const = default;
};

// The day's suggestions, one entry per meal type in the order "Desayuno", "Almuerzo", "Cena",
// "Snack".
using DailyMeals = std::vector<MealTypeSuggestions>;

}  // namespace plenora
