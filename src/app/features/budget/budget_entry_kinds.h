#pragma once

#include "data/app_database.h"

#include <QString>

#include <array>
#include <optional>

namespace plenora {

// The entry types the budget sheet writes, one per section.
struct BudgetEntryType {
    static inline const QString income = QStringLiteral("income");
    static inline const QString fixed = QStringLiteral("fixed");
    static inline const QString variable = QStringLiteral("variable");
    static inline const QString credit = QStringLiteral("credit");
    static inline const QString savings = QStringLiteral("savings");
    static inline const QString hormiga = QStringLiteral("hormiga");
    // The old form of a small expense: this type with the category "hormiga". Read, never written.
    static inline const QString legacyExpense = QStringLiteral("expense");

    // Whether an entry is a small expense, in either form.
    static bool isSmallExpense(const BudgetEntry& entry);
};

// The categories of a variable expense, stored by key.
class BudgetVariableCategory {
public:
    struct Item {
        QString key;
        QString label;
    };

    // The five categories, in the order the add dialog offers them.
    static const std::array<Item, 5>& all();
    // The category a new variable expense starts with.
    static inline const QString defaultKey = QStringLiteral("comida_fuera");

    // The label of a key; an unknown key is given back as it is, no key reads "Sin categoría".
    static QString labelFor(const std::optional<QString>& key);
};

// One quick small expense: its title (with its emoji) and amount.
struct HormigaPreset {
    QString title;
    double amount;

    // The chip text: the title, " $" and the amount as a whole number.
    QString chipText() const;
};

// The quick small expenses, in chip order.
const std::array<HormigaPreset, 6>& hormigaPresets();

}  // namespace plenora
