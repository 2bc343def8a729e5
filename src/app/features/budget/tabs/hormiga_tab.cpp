/*
 * Builds the small-expense page: an intro line, a wrapping row of chips (one per entry of
 * hormigaPresets, then "Otro"), and a table whose rows come from hormigaRow through a
 * BudgetRowSet, with a total in the footer. setMonth records the month and refills the table and
 * total from the summary's small expenses. The chips only ask the repository to add an entry for
 * the recorded month; nothing here adds a row directly, so the table and total change only when
 * setMonth is called again.
 */
#include "features/budget/tabs/hormiga_tab.h"

#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "data/repositories/budget_repository.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_row_set.h"
#include "features/budget/excel_page.h"
#include "features/budget/titled_amount_dialog.h"
#include "platform/system/clock.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/single_flight.h"
#include "shared/widgets/action_chip.h"

#include <QVBoxLayout>

#include <cmath>

namespace plenora {

HormigaTab::HormigaTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("HormigaTab"));
    QVBoxLayout* column = makeSheetPageColumn(this);
    auto* intro = new ThemedLabel(QStringLiteral("Gastos pequeños del día a día — sin presión contable"),
                                  [](Brightness b) { return AppTypography::bodySmall(b); });
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(16);

    auto* chipBox = new QWidget();
    auto* flow = new platform::ui::FlowLayout(chipBox, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    const auto& presets = hormigaPresets();
    // The loop runs over indexes so that each chip's lambda captures only `i`, and addPreset reads
    // the preset again at click time.
    for (int i = 0; i < int(presets.size()); ++i) {
        auto* chip = new ActionChip(presets[size_t(i)].chipText(), QString());
        // One expense a click, however quickly it comes again.
        (new platform::ui::SingleFlight(chip))->bind(chip, [this, i] { return addPreset(i); });
        // chips_ gets the presets in preset order and "Otro" last, which is the order chips()
        // reports and the flow layout shows.
        chips_.append(chip);
    }
    auto* other = new ActionChip(QStringLiteral("Otro"), QStringLiteral("add"));
    // Wired straight to clicked, without the SingleFlight the preset chips get.
    connect(other, &QAbstractButton::clicked, this, [this] { addCustom(); });
    chips_.append(other);
    for (QAbstractButton* chip : chips_) {
        flow->addWidget(chip);
    }
    column->addWidget(chipBox);
    column->addSpacing(24);

    // The header widths 2, 4, 2, 1 must match the footer cells below (empty 2, label 4, total 2,
    // empty 1) so the total sits under "Monto".
    table_ = new ExcelTable(QStringLiteral("Registro de gastos hormiga"),
                            ExcelRow::header({{QStringLiteral("Fecha"), 2},
                                              {QStringLiteral("Concepto"), 4},
                                              {QStringLiteral("Monto"), 2, ExcelAlign::right},
                                              {QString(), 1}}));
    // Shows formatMoney(0) until the first setMonth writes the month's real sum.
    total_ = ExcelCell::text(formatMoney(0), 2, true, ExcelAlign::right, true);
    table_->setFooter(new ExcelRow({ExcelCell::empty(2), ExcelCell::text(QStringLiteral("TOTAL GASTOS HORMIGA"), 4, true),
                                    total_, ExcelCell::empty(1)}));
    // Made after the table and its footer are set up; hormigaRow builds the cells of each data
    // row.
    rows_ = std::make_unique<BudgetRowSet>(container, table_, &HormigaTab::hormigaRow);
    column->addWidget(table_);
    column->addStretch(1);
}

HormigaTab::~HormigaTab() = default;

void HormigaTab::hormigaRow(BudgetRowEditors& row, const BudgetEntry&)
{
    // An entry added without a date shows when it was last written.
    row.text(2, [](const BudgetEntry& e) { return formatDate(e.entryDate() ? e.entryDate() : e.updatedAt()); });
    row.text(4, [](const BudgetEntry& e) { return e.title(); });
    // The amount is plain right-aligned text rather than an editor, so a row can only be deleted,
    // not changed.
    row.text(2, [](const BudgetEntry& e) { return formatMoney(e.amount()); }, ExcelAlign::right);
    row.deleteButton(1);
}

void HormigaTab::setMonth(const BudgetMonthSummary& summary, int month)
{
    month_ = month;
    // Copied once into a vector so the same list feeds both the table and the sum.
    const std::vector<BudgetEntry> entries = summary.smallExpenses();
    rows_->show(entries);
    // The total is the plain sum of the shown entries, for example 2.5 and 4 give 6.5, then
    // formatted by formatMoney.
    double total = 0.0;
    for (const BudgetEntry& e : entries) {
        total += e.amount();
    }
    total_->setText(formatMoney(total));
}

QCoro::Task<void> HormigaTab::addPreset(int index)
{
    // `index` is one of the chip indexes fixed in the constructor, so it matches a position in
    // hormigaPresets.
    const HormigaPreset preset = hormigaPresets().at(size_t(index));
    BudgetEntryOptions options;
    // Dated at the click, so hormigaRow's date column shows the day it was added.
    options.entryDate = platform::Clock::now();
    const std::shared_ptr<BudgetRepository> repository = container().read(budgetRepositoryProvider);
    // Uses month_ as it stands at the click, so the expense goes to the month shown then.
    co_await repository->addEntry(preset.amount, BudgetEntryType::hormiga, month_, preset.title, options);
}

QCoro::Task<void> HormigaTab::addCustom()
{
    // Repository and month are copied into locals so the dialog's callback holds copies and never
    // reads `this`.
    std::shared_ptr<BudgetRepository> repository = container().read(budgetRepositoryProvider);
    const int month = month_;
    QCoro::Task<std::optional<TitledAmount>> dialog = promptTitledAmount(
        this, QStringLiteral("Gasto hormiga"), QStringLiteral("¿En qué gastaste?"), QStringLiteral("Monto $"),
        [repository, month](const TitledAmount& value) {
            return addTitledEntry(repository, BudgetEntryType::hormiga, month, value);
        });
    // The task finishes only when the dialog's task does.
    co_await std::move(dialog);
}

}  // namespace plenora
