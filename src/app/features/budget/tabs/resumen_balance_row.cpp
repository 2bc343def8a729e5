#include "features/budget/tabs/resumen_balance_row.h"

#include "core/theme/themed_label.h"

#include <QHBoxLayout>

namespace plenora {

ResumenBalanceRow::ResumenBalanceRow(const ResumenBalanceLine& line, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    label_ = new ThemedLabel(QString(), nullptr, this);
    amount_ = new ThemedLabel(QString(), nullptr, this);
    amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An amount wider than the card is cut in the middle (whole as tooltip) rather than widening the page.
    amount_->setElideMode(Qt::ElideMiddle);
    amount_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(label_, 1);
    row->addWidget(amount_, 0);
    setLine(line);
}

void ResumenBalanceRow::setLine(const ResumenBalanceLine& line)
{
    line_ = line;
    label_->setText(line.label);
    amount_->setText(line.amountText);
    // Restyling only touches the font and colour when they differ from what the label has.
    const int labelWeight = line.labelWeight;
    const int amountWeight = line.amountWeight;
    const QColor colour = line.color;
    label_->setStyle([labelWeight](Brightness b) { return AppTypography::bodyMedium(b).withWeight(labelWeight); });
    amount_->setStyle([amountWeight, colour](Brightness b) {
        return AppTypography::bodyMedium(b).withWeight(amountWeight).withColor(colour);
    });
}

}  // namespace plenora
