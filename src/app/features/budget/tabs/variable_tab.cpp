/*
 * Shows the month's variable expenses with a footer total and adds new ones through a custom
 * dialog. setMonth passes the variable section to a BudgetRowSet, which builds rows with varRow,
 * and sums the amounts into the footer cell. add calls askVariableExpense with a store callback
 * that captures the repository and the month. The dialog packs its fields into a QVariantMap,
 * variableInputOf checks that map, and store writes an entry dated now with the chosen category.
 * askVariableExpense is static and takes its writer as a parameter, so it does not depend on this
 * tab or on the repository.
 */
#include "features/budget/tabs/variable_tab.h"

#include "data/repositories/budget_repository.h"
#include "features/budget/amount_text.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_row_set.h"
#include "features/budget/excel_page.h"
#include "platform/system/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariantMap>
#include <QVBoxLayout>

namespace plenora {

VariableTab::VariableTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("VariableTab"));
    QVBoxLayout* column = makeSheetPageColumn(this);
    table_ = new ExcelTable(QStringLiteral("3. Gastos variables (estilo de vida)"),
                            ExcelRow::header({{QStringLiteral("Fecha"), 2},
                                              {QStringLiteral("Categoría"), 3},
                                              {QStringLiteral("Concepto"), 3},
                                              {QStringLiteral("Monto"), 2, ExcelAlign::right},
                                              {QString(), 1}}));
    platform::ui::IconButton* addButton = ExcelTable::makeAddButton();
    connect(addButton, &QAbstractButton::clicked, this, [this] { add(); });
    table_->setAction(addButton);
    // total_ is kept so setMonth can rewrite it; it starts at formatMoney(0).
    total_ = ExcelCell::text(formatMoney(0), 2, true, ExcelAlign::right);
    // The footer widths 2, 3, 3, 2, 1 repeat the header's, so the total lines up under "Monto".
    table_->setFooter(new ExcelRow({ExcelCell::empty(2), ExcelCell::empty(3),
                                    ExcelCell::text(QStringLiteral("TOTAL VARIABLES"), 3, true), total_,
                                    ExcelCell::empty(1)}));
    rows_ = std::make_unique<BudgetRowSet>(container, table_, &VariableTab::varRow);
    column->addWidget(table_);
    column->addStretch(1);
}

VariableTab::~VariableTab() = default;

void VariableTab::varRow(BudgetRowEditors& row, const BudgetEntry&)
{
    // The date and category columns are filled by functions of the entry, so they follow each
    // refresh of the row.
    row.text(2, [](const BudgetEntry& e) { return formatDate(e.entryDate()); });
    row.text(3, [](const BudgetEntry& e) { return BudgetVariableCategory::labelFor(e.category()); });
    row.title(3);
    row.money(2, MoneyField::amount());
    row.deleteButton(1);
}

void VariableTab::setMonth(const BudgetMonthSummary& summary, int month)
{
    month_ = month;
    const BudgetEntryRange entries = summary.ofSection(BudgetEntryType::variable);
    rows_->show(entries);
    // The sum of the section's amounts; a month with no variable expenses shows formatMoney(0).
    double total = 0.0;
    for (const BudgetEntry& e : entries) {
        total += e.amount();
    }
    total_->setText(formatMoney(total));
}

namespace {

// The value of a "Guardar" with a concept and an amount that reads; none otherwise.
std::optional<VariableExpenseInput> variableInputOf(const QVariant& answer)
{
    // The keys "save", "category", "title" and "amount" must match the ones the dialog's answer
    // builder writes.
    const QVariantMap m = answer.toMap();
    const QString title = m.value(QStringLiteral("title")).toString().trimmed();
    const std::optional<double> amount = parseAmountText(m.value(QStringLiteral("amount")).toString());
    // Not saved, a blank concept, or an amount that does not read gives none.
    if (!m.value(QStringLiteral("save")).toBool() || title.isEmpty() || !amount) {
        return std::nullopt;
    }
    QString category = m.value(QStringLiteral("category")).toString();
    // An empty category key falls back to the default key.
    if (category.isEmpty()) {
        category = BudgetVariableCategory::defaultKey;
    }
    return VariableExpenseInput{category, title, *amount};
}

QCoro::Task<void> storeVariableInput(VariableTab::Store store, QVariant answer)
{
    const std::optional<VariableExpenseInput> input = variableInputOf(answer);
    // An answer that does not check out stores nothing.
    if (!input) {
        co_return;
    }
    QCoro::Task<void> stored = store(*input);
    co_await std::move(stored);
}

}  // namespace

QCoro::Task<std::optional<VariableExpenseInput>> VariableTab::askVariableExpense(QWidget* context, Store store)
{
    namespace ui = platform::ui;
    QList<QLineEdit*> edits;
    // makeFormContent fills edits in field order: index 0 is the concept, index 1 the amount.
    QWidget* content = ui::makeFormContent({ui::TextFieldSpec{{}, QStringLiteral("Concepto"), {}, false},
                                            ui::TextFieldSpec{{}, QStringLiteral("Monto $"), {}, true}},
                                           &edits);
    auto* categories = new QComboBox(content);
    categories->setObjectName(QStringLiteral("variableCategoryChoice"));
    for (const BudgetVariableCategory::Item& item : BudgetVariableCategory::all()) {
        categories->addItem(item.label, item.key);
    }
    // findData gives -1 when the default key is missing, and max picks the first item then.
    categories->setCurrentIndex(std::max(0, categories->findData(BudgetVariableCategory::defaultKey)));
    // If the layout is not a QVBoxLayout the cast yields null and the choice is not inserted into
    // the form.
    if (auto* form = qobject_cast<QVBoxLayout*>(content->layout())) {
        form->insertWidget(0, categories);
    }
    // Read while the dialog's content still stands.
    auto* dialog = new ui::Dialog(context, QStringLiteral("Gasto variable"), content,
                                  {{QStringLiteral("Cancelar"), false}, {QStringLiteral("Guardar"), true}},
                                  [edits, categories](const QVariant& action) {
                                      // edits.value(i) gives null for a missing index, which
                                      // becomes an empty text.
                                      QVariantMap m;
                                      m.insert(QStringLiteral("save"), action.toBool());
                                      m.insert(QStringLiteral("category"), categories->currentData().toString());
                                      m.insert(QStringLiteral("title"), edits.value(0) ? edits[0]->text() : QString());
                                      m.insert(QStringLiteral("amount"), edits.value(1) ? edits[1]->text() : QString());
                                      return QVariant(m);
                                  },
                                  [store = std::move(store)](const QVariant& answer) {
                                      return storeVariableInput(store, answer);
                                  });
    // The future is taken before the dialog opens; the focus is then set and the result awaited.
    QFuture<ui::ModalResult> future = dialog->result();
    dialog->open();
    if (edits.value(0)) {
        edits[0]->setFocus();
    }
    const ui::ModalResult r = co_await future;
    // An empty result gives none.
    if (!r) {
        co_return std::nullopt;
    }
    // The final answer goes through the same check, so a valid result is the same value store was
    // given.
    co_return variableInputOf(*r);
}

QCoro::Task<void> VariableTab::add()
{
    std::shared_ptr<BudgetRepository> repository = container().read(budgetRepositoryProvider);
    // Copied so a later setMonth does not move a pending save to another month.
    const int month = month_;
    QCoro::Task<std::optional<VariableExpenseInput>> dialog = askVariableExpense(
        this, [repository, month](const VariableExpenseInput& input) { return store(repository, month, input); });
    co_await std::move(dialog);
}

QCoro::Task<void> VariableTab::store(std::shared_ptr<BudgetRepository> repository, int month, VariableExpenseInput input)
{
    BudgetEntryOptions options;
    options.category = input.category;
    // The date is taken when the store runs, not when the dialog opened.
    options.entryDate = platform::Clock::now();
    QCoro::Task<void> add = repository->addEntry(input.amount, BudgetEntryType::variable, month, input.title, options);
    co_await std::move(add);
}

}  // namespace plenora
