#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

namespace plenora {

// What a confirmed title-and-amount form gave: the title trimmed (never empty) and the amount.
struct TitledAmount {
    QString title;
    double amount = 0;
};

// A dialog with a text field and a number field and the buttons "Cancelar" and "Guardar". Gives
// a value only when "Guardar" was pressed with a title that is not blank and an amount that
// parseAmountText reads; anything else gives none.
QCoro::Task<std::optional<TitledAmount>> promptTitledAmount(QWidget* context, QString dialogTitle, QString titleHint,
                                                            QString amountHint);

}  // namespace plenora
