/*
 * Turns one month's summary into everything the summary page shows: six account lines, a closing
 * line, the ring slices, and three bars with their axis top. Each total is read once from
 * BudgetMonthSummary. The lines and slices are built through ResumenTab's static helpers, so money
 * formatting and percentages are worked out in one place.
 */
#include "features/budget/tabs/resumen_view_model.h"

#include "core/theme/app_colors.h"
#include "features/budget/tabs/resumen_tab.h"

#include <algorithm>
#include <cmath>

namespace plenora {

ResumenViewModel ResumenViewModel::of(const BudgetMonthSummary& summary)
{
    const double income = summary.totalIncome();
    const double fixed = summary.totalFixed();
    const double variable = summary.totalVariable();
    const double creditPaid = summary.totalCreditPaid();
    const double saved = summary.totalSaved();
    const double hormiga = summary.totalHormiga();
    const double expenses = summary.totalExpenses();
    const double balance = summary.balance();

    // Income lines get "(+) " and the five outgoing kinds "(-) "; the closing line gets no mark.
    const QString plus = QStringLiteral("(+) ");
    const QString minus = QStringLiteral("(-) ");

    ResumenViewModel m;
    m.lines = {
        ResumenTab::balanceLine(QStringLiteral("Total Ingresos"), AppColors::mint, income, false, plus),
        ResumenTab::balanceLine(QStringLiteral("Gastos fijos"), AppColors::blush, fixed, false, minus),
        ResumenTab::balanceLine(QStringLiteral("Gastos variables"), AppColors::blush, variable, false, minus),
        ResumenTab::balanceLine(QStringLiteral("Pagos tarjetas/deudas"), AppColors::blush, creditPaid, false, minus),
        ResumenTab::balanceLine(QStringLiteral("Ahorro del mes"), AppColors::lavender, saved, false, minus),
        ResumenTab::balanceLine(QStringLiteral("Gastos hormiga"), AppColors::peach, hormiga, false, minus),
    };
    // formatMoney already puts the minus sign of a negative balance behind the "$".
    m.closing = ResumenTab::balanceLine(QStringLiteral("= Dinero sobrante"),
                                        balance >= 0 ? AppColors::mint : AppColors::blush, balance, true);

    // Only strictly positive expenses show the ring; zero or less hides it and leaves slices
    // empty.
    m.showsDistribution = expenses > 0;
    if (m.showsDistribution) {
        // The array order sets the order of the slices; these colours differ from the ones used by
        // the account lines.
        const std::array<std::pair<double, QColor>, 5> parts{{
            {fixed, AppColors::lavender},
            {variable, AppColors::peach},
            {creditPaid, AppColors::blush},
            {saved, AppColors::mint},
            {hormiga, AppColors::butter},
        }};
        for (const auto& [part, colour] : parts) {
            // Kinds at zero or below are left out of the ring; each kept slice's percent is
            // measured against the whole of expenses.
            if (part > 0) {
                m.slices.push_back(ResumenTab::pieSlice(colour, part, expenses));
            }
        }
    }

    // The balance bar uses the absolute value so its height is never negative; the sign shows only
    // in its colour, lavender for zero or more, peach for less.
    m.bars = {{
        {QStringLiteral("Ingresos"), income, AppColors::mint},
        {QStringLiteral("Gastos"), expenses, AppColors::blush},
        {QStringLiteral("Balance"), std::abs(balance), balance >= 0 ? AppColors::lavender : AppColors::peach},
    }};
    // Income 2000, expenses 1500 and balance 500 give 2000 × 1.2 + 100 = 2500; a month of zeros
    // still gets an axis top of 100.
    m.axisTop = std::max({income, expenses, std::abs(balance)}) * 1.2 + 100;
    return m;
}

}  // namespace plenora
