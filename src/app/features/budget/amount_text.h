#pragma once

#include <QString>

#include <optional>

namespace plenora {

// An amount as typed into a form: an optional sign, digits with an optional decimal point and an
// optional exponent, blanks around it allowed. Anything else, and any value that is not a finite
// number, gives none; a comma is not a decimal separator here.
std::optional<double> parseAmountText(const QString& text);

// An amount typed into a sheet cell: like parseAmountText after every "," became ".", so "12,5"
// reads 12.5 and "1,234.50" reads nothing.
std::optional<double> parseMoneyCellText(QString text);

}  // namespace plenora
