#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace plenora {

class BudgetRepository;

// What a confirmed title-and-amount form gave: the title trimmed (never empty) and the amount.
struct TitledAmount {
    QString title;
    double amount = 0;
};

using TitledAmountStore = std::function<QCoro::Task<void>(TitledAmount value)>;

// A dialog with a text field and a number field and the buttons "Cancelar" and "Guardar".
// "Guardar" with a title that is not blank and an amount that parseAmountText reads runs store
// while the dialog stays open, once however often it is pressed; the dialog closes when it has
// completed and stays, with what was typed, when it fails. Anything else stores nothing and
// closes it. Gives the stored value, none otherwise.
QCoro::Task<std::optional<TitledAmount>> promptTitledAmount(QWidget* context, QString dialogTitle, QString titleHint,
                                                            QString amountHint, TitledAmountStore store);

// Adds the value as a budget entry of the type and month, dated now (the moment it is stored).
QCoro::Task<void> addTitledEntry(std::shared_ptr<BudgetRepository> repository, QString entryType, int month,
                                 TitledAmount value);

}  // namespace plenora
