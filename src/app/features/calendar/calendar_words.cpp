/*
 * Holds the lookup tables for the calendar's colours and Spanish words, each a function-local
 * static array built on first use. Month lookups clamp out-of-range indices to January or
 * December. Colour and weekday lookups instead wrap around their cycle through wrap.
 */
#include "features/calendar/calendar_words.h"

#include "core/theme/app_colors.h"

#include <algorithm>
#include <array>

namespace plenora {

namespace {

// Gives a true modulo for negatives: wrap(-1, 5) = ((-1 % 5) + 5) % 5 = 4, where a plain % would
// give -1, an index out of range.
int wrap(int value, int size) { return ((value % size) + size) % size; }

}  // namespace

QColor CalendarWords::pastel(int position)
{
    static const std::array<QColor, 5> colours{AppColors::blush, AppColors::lavender, AppColors::mint, AppColors::peach,
                                               AppColors::butter};
    // Position 7 wraps to 2, mint; position -1 wraps to 4, butter.
    return colours[std::size_t(wrap(position, 5))];
}

QString CalendarWords::monthAbbreviation(int month0)
{
    static const std::array<QString, 12> names{
        QStringLiteral("ENE"), QStringLiteral("FEB"), QStringLiteral("MAR"), QStringLiteral("ABR"),
        QStringLiteral("MAY"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AGO"),
        QStringLiteral("SEP"), QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DIC")};
    // Clamping, unlike the weekdays' wrap: -3 gives "ENE" and 14 gives "DIC".
    return names[std::size_t(std::clamp(month0, 0, 11))];
}

QString CalendarWords::monthName(int month0)
{
    static const std::array<QString, 12> names{
        QStringLiteral("Enero"),      QStringLiteral("Febrero"), QStringLiteral("Marzo"),     QStringLiteral("Abril"),
        QStringLiteral("Mayo"),       QStringLiteral("Junio"),   QStringLiteral("Julio"),     QStringLiteral("Agosto"),
        QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};
    return names[std::size_t(std::clamp(month0, 0, 11))];
}

QString CalendarWords::dayLetter(int weekday)
{
    static const std::array<QString, 7> letters{QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("X"),
                                                QStringLiteral("J"), QStringLiteral("V"), QStringLiteral("S"),
                                                QStringLiteral("D")};
    // Weekday 7 wraps to 0, "L"; -1 wraps to 6, "D".
    return letters[std::size_t(wrap(weekday, 7))];
}

QString CalendarWords::dayName(int weekday)
{
    static const std::array<QString, 7> names{QStringLiteral("Lunes"),   QStringLiteral("Martes"),
                                              QStringLiteral("Miércoles"), QStringLiteral("Jueves"),
                                              QStringLiteral("Viernes"), QStringLiteral("Sábado"),
                                              QStringLiteral("Domingo")};
    return names[std::size_t(wrap(weekday, 7))];
}

}  // namespace plenora
