/*
 * Holds the fixed goal categories and card palette, and maps any text to one palette entry through
 * a deterministic hash, so a given title always gets the same colour.
 */
#include "features/goals/goal_colors.h"

#include "core/theme/app_colors.h"

#include <cstdlib>

namespace plenora {

const std::array<GoalCategory, 5>& goalCategories()
{
    // Function-local statics are built once, on first call, and returned by reference.
    static const std::array<GoalCategory, 5> categories = {{
        {QStringLiteral("Reflexión"), AppColors::lavender},
        {QStringLiteral("Finanzas"), AppColors::peach},
        {QStringLiteral("Salud"), AppColors::mint},
        {QStringLiteral("Aprendizaje"), AppColors::blush},
        {QStringLiteral("Pasatiempos"), AppColors::butter},
    }};
    return categories;
}

const std::array<QColor, 5>& goalCardColors()
{
    static const std::array<QColor, 5> colors = {AppColors::blush, AppColors::lavender, AppColors::mint,
                                                 AppColors::peach, AppColors::butter};
    return colors;
}

qint32 stableTextHash(const QString& text)
{
    quint32 h = 0;
    for (const QChar c : text) {
        // Unsigned arithmetic makes the wrap-around defined; for "ab" the hash is 97 × 31 + 98 =
        // 3105.
        h = h * 31u + c.unicode();
    }
    return qint32(h);
}

// For a hash of 3105, 3105 % 5 = 0, which picks the first card colour.
int goalColorIndex(const QString& text)
{
    // Widened first, so that the most negative hash has a magnitude too.
    return int(std::llabs(qint64(stableTextHash(text))) % 5);
}

QColor goalCardColor(const QString& text) { return goalCardColors()[size_t(goalColorIndex(text))]; }

}  // namespace plenora
