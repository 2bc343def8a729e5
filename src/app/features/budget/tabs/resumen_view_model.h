#pragma once

#include "features/budget/budget_month_summary.h"

#include <QColor>
#include <QString>

#include <array>
#include <vector>

namespace plenora {

// One line of the month's account: the label at the left and, at the right, the sign mark and
// the amount in the line's colour.
struct ResumenBalanceLine {
    QString label;
    QString amountText;  // sign mark + formatMoney
    QColor color;
    int labelWeight = 400;
    int amountWeight = 600;
    bool operator==(const ResumenBalanceLine&) const = default;
};

// One slice of the expense ring: its value, its colour (already at the slice opacity) and its
// title, the share of the month's expenses in whole percent.
struct ResumenPieSlice {
    double value = 0;
    QColor color;
    QString title;
    bool operator==(const ResumenPieSlice&) const = default;
};

// One bar of the income / expenses / balance chart.
struct ResumenBar {
    QString label;
    double value = 0;
    QColor color;
    bool operator==(const ResumenBar&) const = default;
};

// Everything the summary page shows, worked out from one month's summary.
struct ResumenViewModel {
    std::array<ResumenBalanceLine, 6> lines;
    ResumenBalanceLine closing;     // "= Dinero sobrante"
    bool showsDistribution = false;  // only when the month has expenses
    std::vector<ResumenPieSlice> slices;
    std::array<ResumenBar, 3> bars;
    double axisTop = 100;

    static ResumenViewModel of(const BudgetMonthSummary& summary);
};

}  // namespace plenora
