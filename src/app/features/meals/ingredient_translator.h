#pragma once

#include "platform/state/provider.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plenora {

// Turns what the user types in Spanish ("pollo", "chile morrón") into the English search term of
// the recipe database through a fixed ingredient dictionary, and proposes near dictionary words
// for a misspelt search. Stateless.
class IngredientTranslator {
public:
    // The English term of the text (trimmed and lower-cased): the term of the key equal to it,
    // else of the first key (in dictionary order) that it contains or that contains it.
    std::optional<QString> translate(const QString& text) const;
    // At most three dictionary keys within an edit distance of 3, nearest first (ties keep the
    // dictionary order). Empty for a blank text.
    QStringList suggest(const QString& text) const;
    // The edit distance over UTF-16 code units, exact and case-sensitive.
    static int levenshtein(const QString& a, const QString& b);

    // The 125 keys, in dictionary order (built once).
    static const QStringList& allKeys();
    // The 125 pairs, in dictionary order.
    static const std::vector<std::pair<QString, QString>>& dictionary();
};

extern const platform::Provider<std::shared_ptr<IngredientTranslator>> ingredientTranslatorProvider;

}  // namespace plenora
