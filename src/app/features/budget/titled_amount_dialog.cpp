#include "features/budget/titled_amount_dialog.h"

#include "features/budget/amount_text.h"
#include "platform/ui/dialogs.h"

namespace plenora {

namespace ui = platform::ui;

QCoro::Task<std::optional<TitledAmount>> promptTitledAmount(QWidget* context, QString dialogTitle, QString titleHint,
                                                            QString amountHint)
{
    QList<ui::TextFieldSpec> fields{ui::TextFieldSpec{{}, titleHint, {}, false},
                                    ui::TextFieldSpec{{}, amountHint, {}, true}};
    QList<ui::DialogAction> actions{ui::DialogAction{QStringLiteral("Cancelar"), false},
                                    ui::DialogAction{QStringLiteral("Guardar"), true}};
    const std::optional<ui::FormAnswer> answer =
        co_await ui::promptFields(context, dialogTitle, std::move(fields), std::move(actions));
    if (!answer || !answer->action.toBool() || answer->texts.size() != 2)
        co_return std::nullopt;
    const QString title = answer->texts.at(0).trimmed();
    const std::optional<double> amount = parseAmountText(answer->texts.at(1));
    if (title.isEmpty() || !amount)
        co_return std::nullopt;
    co_return TitledAmount{title, *amount};
}

}  // namespace plenora
