#pragma once

#include "features/budget/tabs/resumen_view_model.h"

#include <QWidget>

namespace plenora {

class ThemedLabel;

// One line of the month's account as a row: the label at the left, the amount at the right in
// the line's colour, 4 pixels of room above and below.
class ResumenBalanceRow : public QWidget {
    Q_OBJECT
public:
    explicit ResumenBalanceRow(const ResumenBalanceLine& line, QWidget* parent = nullptr);

    void setLine(const ResumenBalanceLine& line);
    const ResumenBalanceLine& line() const { return line_; }

    ThemedLabel* labelView() const { return label_; }
    ThemedLabel* amountView() const { return amount_; }

private:
    ResumenBalanceLine line_;
    ThemedLabel* label_;
    ThemedLabel* amount_;
};

}  // namespace plenora
