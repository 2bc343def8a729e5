#pragma once

#include <QColor>
#include <QString>

namespace plenora {

// The fixed words and colours the calendar views share: the pastel cycle (blush, lavender,
// mint, peach, butter, picked by a position modulo 5), the Spanish month and weekday names.
class CalendarWords {
public:
    static QColor pastel(int position);
    // "ENE" .. "DIC" for 0..11.
    static QString monthAbbreviation(int month0);
    // "Enero" .. "Diciembre" for 0..11.
    static QString monthName(int month0);
    // "L" .. "D" for Monday 0 .. Sunday 6.
    static QString dayLetter(int weekday);
    // "Lunes" .. "Domingo" for Monday 0 .. Sunday 6.
    static QString dayName(int weekday);
};

}  // namespace plenora
