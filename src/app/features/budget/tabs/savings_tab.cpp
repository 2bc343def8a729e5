/*
 * Lists the month's savings goals in an ExcelTable and adds new goals through a three-field
 * dialog. A BudgetRowSet builds and refreshes the table's rows, using savingsRow as its row
 * builder. setMonth records the month and hands the savings section to the row set. add copies
 * month_ when it starts, so a goal goes to the month that was shown when the dialog opened. The
 * dialog's save callback runs storeSavingsGoal, which checks the typed texts and writes through
 * BudgetRepository.
 */
#include "features/budget/tabs/savings_tab.h"

#include "data/repositories/budget_repository.h"
#include "features/budget/amount_text.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_row_set.h"
#include "features/budget/excel_page.h"
#include "features/budget/excel_table.h"
#include "features/budget/tabs/savings_progress_cell.h"
#include "platform/async/log_failure.h"
#include "platform/system/failure.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_button.h"

#include <QPointer>

namespace plenora {

namespace ui = platform::ui;

SavingsTab::SavingsTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("SavingsTab"));

    table_ = new ExcelTable(QStringLiteral("5. Metas de ahorro"),
                            ExcelRow::header({{QStringLiteral("Meta"), 3},
                                              {QStringLiteral("Meta total"), 2, ExcelAlign::right},
                                              {QStringLiteral("Aportación mes"), 2, ExcelAlign::right},
                                              {QStringLiteral("Progreso"), 3}}));
    ui::IconButton* button = ExcelTable::makeAddButton();
    // The task from add goes to logFailure, so a failure that ends the task is logged instead of
    // lost.
    connect(button, &QAbstractButton::clicked, this, [this] {
        // A failed write keeps the dialog open and is said by the write notice.
        platform::logFailure(add(), QStringLiteral("savings goals: adding a goal failed"));
    });
    table_->setAction(button);
    // The row set gets the table and savingsRow as the builder for each data row.
    rows_ = std::make_unique<BudgetRowSet>(container, table_, &SavingsTab::savingsRow);
    placeInSheetPage(this, table_);
}

SavingsTab::~SavingsTab() = default;

void SavingsTab::savingsRow(BudgetRowEditors& row, const BudgetEntry& entry)
{
    row.title(3);
    row.money(2, MoneyField::goalTarget());
    row.money(2, MoneyField::amount());
    auto* progress = new SavingsProgressCell(SavingsProgress::of(entry));
    // The QPointer becomes null once the cell is destroyed, so a late refresh skips it instead of
    // touching a dangling pointer.
    QPointer<SavingsProgressCell> guard(progress);
    // The refresh callback gets the updated entry and recomputes the progress from it.
    row.custom(new ExcelCell(progress, 3), [guard](const BudgetEntry& e) {
        if (guard) {
            guard->setProgress(SavingsProgress::of(e));
        }
    });
}

void SavingsTab::setMonth(const BudgetMonthSummary& summary, int month)
{
    // Kept for add, which files new goals under this month.
    month_ = month;
    rows_->show(summary.ofSection(BudgetEntryType::savings));
}

namespace {

QCoro::Task<void> storeSavingsGoal(std::shared_ptr<BudgetRepository> repository, int month, ui::FormAnswer answer)
{
    // Cancel, or an answer without exactly three texts, stores nothing.
    if (!answer.action.toBool() || answer.texts.size() != 3) {
        co_return;
    }
    const QString name = answer.texts.at(0).trimmed();
    const std::optional<double> total = parseAmountText(answer.texts.at(1));
    const std::optional<double> contribution = parseAmountText(answer.texts.at(2));
    // A blank name or an amount that does not read returns without writing.
    if (name.isEmpty() || !total || !contribution) {
        co_return;
    }
    BudgetEntryOptions options;
    options.goalTarget = *total;
    options.savedTotal = *contribution;
    QCoro::Task<void> write = repository->addEntry(*contribution, BudgetEntryType::savings, month, name, options);
    co_await std::move(write);
}

}  // namespace

QCoro::Task<void> SavingsTab::add()
{
    // The shared_ptr copied into the callback keeps the repository alive while the dialog is open.
    std::shared_ptr<BudgetRepository> repository = container().read(budgetRepositoryProvider);
    // Copied so that a setMonth during the dialog does not move a pending save to another month.
    const int month = month_;
    QList<ui::TextFieldSpec> fields{
        ui::TextFieldSpec{{}, QStringLiteral("Viaje, fondo de emergencia…"), {}, false},
        ui::TextFieldSpec{{}, QStringLiteral("Meta total $"), {}, true},
        ui::TextFieldSpec{{}, QStringLiteral("Aportación este mes $"), {}, true},
    };
    QList<ui::DialogAction> actions{ui::DialogAction{QStringLiteral("Cancelar"), false},
                                    ui::DialogAction{QStringLiteral("Guardar"), true}};
    // Each answer is handed to the callback, which returns storeSavingsGoal's task; the saving
    // happens there, not after the dialog.
    QCoro::Task<std::optional<ui::FormAnswer>> dialog =
        ui::promptFields(this, QStringLiteral("Nueva meta de ahorro"), std::move(fields), std::move(actions),
                         [repository, month](const ui::FormAnswer& answer) {
                             return storeSavingsGoal(repository, month, answer);
                         });
    // The dialog's answer is not used here; only the callback writes.
    co_await std::move(dialog);
}

}  // namespace plenora
