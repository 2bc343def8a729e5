/*
 * Holds the budget sheet's fixed tables, the five variable-expense categories and the six quick
 * small-expense presets, each built once as a function-local static and handed out by reference.
 * It also recognises a small expense in either stored form and turns a category key or a preset
 * into display text.
 */
#include "features/budget/budget_entry_kinds.h"

#include <cmath>

namespace plenora {

bool BudgetEntryType::isSmallExpense(const BudgetEntry& entry)
{
    // The old form needs both the type "expense" and the category "hormiga"; an entry without a
    // category fails the optional comparison.
    return entry.entryType() == hormiga ||
           (entry.entryType() == legacyExpense && entry.category() == std::optional<QString>(hormiga));
}

const std::array<BudgetVariableCategory::Item, 5>& BudgetVariableCategory::all()
{
    static const std::array<Item, 5> items = {{
        {QStringLiteral("comida_fuera"), QStringLiteral("🍽️ Comida fuera")},
        {QStringLiteral("compras"), QStringLiteral("🛍️ Compras")},
        {QStringLiteral("cuidado_personal"), QStringLiteral("💅 Cuidado personal")},
        {QStringLiteral("entretenimiento"), QStringLiteral("🎉 Entretenimiento")},
        {QStringLiteral("regalos"), QStringLiteral("🎁 Regalos o donaciones")},
    }};
    return items;
}

QString BudgetVariableCategory::labelFor(const std::optional<QString>& key)
{
    if (!key) {
        return QStringLiteral("Sin categoría");
    }
    for (const Item& item : all()) {
        if (item.key == *key) {
            return item.label;
        }
    }
    // An unknown key is shown as stored: "viajes" reads "viajes".
    return *key;
}

QString HormigaPreset::chipText() const
{
    // The amount is rounded to a whole number, half away from zero: 45.5 gives "☕ Café $46".
    return title + QStringLiteral(" $") + QString::number(std::round(amount), 'f', 0);
}

const std::array<HormigaPreset, 6>& hormigaPresets()
{
    static const std::array<HormigaPreset, 6> presets = {{
        {QStringLiteral("☕ Café"), 45},
        {QStringLiteral("🍫 Antojo"), 35},
        {QStringLiteral("🚕 Transporte"), 50},
        {QStringLiteral("🛍️ Compra rápida"), 80},
        {QStringLiteral("🍕 Snack"), 60},
        {QStringLiteral("💅 Cuidado personal"), 100},
    }};
    return presets;
}

}  // namespace plenora
