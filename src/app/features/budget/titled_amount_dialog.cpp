/*
 * Runs a two-field title-and-amount dialog and turns a confirmed answer into a TitledAmount.
 * addTitledEntry is a store that writes such a value as an entry of any type, dated now.
 * promptTitledAmount hands each answer to storeValue, which checks it through valueOf and calls
 * the given store only for a valid one. When the dialog ends, valueOf is applied once more to the
 * final answer to give the caller its result.
 */
#include "features/budget/titled_amount_dialog.h"

#include "data/repositories/budget_repository.h"
#include "features/budget/amount_text.h"
#include "platform/system/clock.h"
#include "platform/ui/dialogs.h"

namespace plenora {

namespace ui = platform::ui;

namespace {

// The value of a "Guardar" with a title and an amount that reads; none otherwise.
std::optional<TitledAmount> valueOf(const ui::FormAnswer& answer)
{
    // Cancel, or an answer without exactly two texts, gives none.
    if (!answer.action.toBool() || answer.texts.size() != 2) {
        return std::nullopt;
    }
    const QString title = answer.texts.at(0).trimmed();
    const std::optional<double> amount = parseAmountText(answer.texts.at(1));
    // A blank title after trimming, or an amount that does not read, gives none.
    if (title.isEmpty() || !amount) {
        return std::nullopt;
    }
    return TitledAmount{title, *amount};
}

QCoro::Task<void> storeValue(TitledAmountStore store, ui::FormAnswer answer)
{
    const std::optional<TitledAmount> value = valueOf(answer);
    if (!value) {
        co_return;
    }
    QCoro::Task<void> stored = store(*value);
    co_await std::move(stored);
}

}  // namespace

QCoro::Task<std::optional<TitledAmount>> promptTitledAmount(QWidget* context, QString dialogTitle, QString titleHint,
                                                            QString amountHint, TitledAmountStore store)
{
    QList<ui::TextFieldSpec> fields{ui::TextFieldSpec{{}, titleHint, {}, false},
                                    ui::TextFieldSpec{{}, amountHint, {}, true}};
    QList<ui::DialogAction> actions{ui::DialogAction{QStringLiteral("Cancelar"), false},
                                    ui::DialogAction{QStringLiteral("Guardar"), true}};
    QCoro::Task<std::optional<ui::FormAnswer>> dialog =
        ui::promptFields(context, dialogTitle, std::move(fields), std::move(actions),
                         [store = std::move(store)](const ui::FormAnswer& answer) { return storeValue(store, answer); });
    const std::optional<ui::FormAnswer> answer = co_await std::move(dialog);
    // No answer gives none.
    if (!answer) {
        co_return std::nullopt;
    }
    co_return valueOf(*answer);
}

QCoro::Task<void> addTitledEntry(std::shared_ptr<BudgetRepository> repository, QString entryType, int month,
                                 TitledAmount value)
{
    BudgetEntryOptions options;
    // The date is taken when the write starts.
    options.entryDate = platform::Clock::now();
    // entryType is passed through unchanged, so the caller picks the section the entry lands in.
    QCoro::Task<void> add = repository->addEntry(value.amount, entryType, month, value.title, options);
    co_await std::move(add);
}

}  // namespace plenora
