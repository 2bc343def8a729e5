#include "features/budget/amount_text.h"

#include <QRegularExpression>

#include <cmath>

namespace plenora {

std::optional<double> parseAmountText(const QString& text)
{
    // Built once. " -.5e3 " matches; "1e", "0x10" and "1,5" do not.
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?\s*$)"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Text that fits the pattern can still overflow: "1e999" fails one of these checks.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseMoneyCellText(QString text)
{
    return parseAmountText(text.replace(QLatin1Char(','), QLatin1Char('.')));
}

}  // namespace plenora
