/*
 * Shows the selected month's small expenses. Preset chips each add one expense with a click, an
 * "Otro" chip opens a title-and-amount dialog, and below them sit a total card and a lazily built
 * list of lines. follow() listens to the live budget list of the selected month and re-subscribes
 * when the month changes. Each update goes through showEntries(), which recomputes the total and
 * resets the rows. Adding goes through the static addTo(), which writes to the repository and
 * shows a snack bar only while the page still exists.
 */
#include "features/wellness/gastos_hormiga_screen.h"

#include "core/providers/date_providers.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "data/repositories/budget_repository.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_month_summary.h"
#include "features/budget/titled_amount_dialog.h"
#include "platform/async/log_failure.h"
#include "platform/system/failure.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/single_flight.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/action_chip.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/lazy_column.h"
#include "shared/widgets/sub_page_scaffold.h"
#include "shared/widgets/scroll_column.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace plenora {

QString gastosHormigaAmount(double amount) { return QString::number(std::round(amount), 'f', 0); }

GastosHormigaScreen::GastosHormigaScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("GastosHormigaScreen"));

    const auto [scroll, page, column] = makeScrollColumn(QMargins(16, 16, 16, 16), 0);

    auto* intro = new ThemedLabel(QStringLiteral("Esos gastitos del día a día — sin presión contable"),
                                  &AppTypography::bodySmall);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(16);

    auto* chipBox = new QWidget();
    auto* flow = new platform::ui::FlowLayout(chipBox, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const HormigaPreset& preset : hormigaPresets()) {
        auto* chip = new ActionChip(preset.chipText(), QString(), chipBox);
        // Copies go into the click handler's capture, so each chip carries its own preset values.
        const QString title = preset.title;
        const double amount = preset.amount;
        // One expense a click, however quickly it comes again.
        (new platform::ui::SingleFlight(chip))->bind(chip, [this, title, amount] { return addQuick(title, amount); });
        flow->addWidget(chip);
        chips_.append(chip);
    }
    auto* other = new ActionChip(QStringLiteral("Otro"), QStringLiteral("add"), chipBox);
    // The dialog task is handed to logFailure under the tag "gastos hormiga".
    connect(other, &QAbstractButton::clicked, this, [this] { platform::logFailure(addCustom(), QStringLiteral("gastos hormiga")); });
    flow->addWidget(other);
    chips_.append(other);
    column->addWidget(chipBox);
    column->addSpacing(24);

    auto* totalRow = new QWidget();
    auto* totalLayout = new QHBoxLayout(totalRow);
    totalLayout->setContentsMargins(0, 0, 0, 0);
    totalLayout->addWidget(new ThemedLabel(QStringLiteral("Total hormigas"), &AppTypography::titleMedium), 1);
    total_ = new ThemedLabel(QStringLiteral("$0"),
                             [](Brightness b) { return AppTypography::headline(b).withColor(AppColors::peach); });
    total_->setObjectName(QStringLiteral("gastosHormigaTotal"));
    total_->setElideMode(Qt::ElideMiddle);  // an enormous total is cut in the middle, whole as tooltip
    total_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    totalLayout->addWidget(total_);
    column->addWidget(new GlassCard(totalRow, {.borderRadius = 16, .shadow = true, .blur = true}));
    column->addSpacing(16);

    linesBox_ = new LazyColumn(8);
    column->addWidget(linesBox_);

    emptyText_ = new ThemedLabel(QStringLiteral("Sin gastos hormiga este mes — ¡genial!"), &AppTypography::bodyMedium);
    emptyText_->setWordWrap(true);
    emptyCard_ = new GlassCard(emptyText_, {.borderRadius = 16, .shadow = true, .blur = false});
    column->addWidget(emptyCard_);
    column->addStretch(1);

    scaffold_ = new SubPageScaffold(QStringLiteral("Gastos hormiga"), scroll, QStringLiteral("/"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);

    // The page starts as an empty month, so "$0" and the empty card show until the first list
    // value arrives.
    showEntries({});
    // A month change re-runs follow(), which swaps the entry listener.
    container_.listen(selectedMonthProvider, this, [this](const int&) { follow(); });
    follow();
}

bool GastosHormigaScreen::isEmptyShown() const { return !emptyCard_->isHidden(); }

void GastosHormigaScreen::follow()
{
    const int month = container_.read(selectedMonthProvider);
    // A repeated notice for the month already followed keeps the current listener. On the first
    // call listener_ is empty, so a subscription is always made.
    if (listener_ && month == month_) {
        return;
    }
    if (listener_) {
        // The old month's listener is dropped before the new one is made, so updates from the
        // previous month cannot overwrite the page.
        container_.unlisten(*listener_);
    }
    month_ = month;
    // The month's list follows the current user by itself (it is made anew with the repository).
    // Until it has rows, and after a read error, the page shows an empty month.
    listener_ = container_.listen(
        budgetMonthProvider(month), this,
        [this](const AsyncValue<std::vector<BudgetEntry>>& value) {
            // Loading and error states map to an empty vector, which shows "$0" and the empty
            // card.
            showEntries(value.hasValue() ? value.value() : std::vector<BudgetEntry>());
        },
        true);
}

void GastosHormigaScreen::showEntries(const std::vector<BudgetEntry>& entries)
{
    const BudgetMonthSummary summary(entries);
    total_->setText(QStringLiteral("$") + gastosHormigaAmount(summary.totalHormiga()));

    // small_ is kept as a member because the row factory indexes it later, when the list scrolls
    // near a row.
    small_ = summary.smallExpenses();
    // The recorded lines belong to rows about to be replaced, so the record is cleared before new
    // rows are made.
    lines_.clear();
    // A line per expense, made as the list scrolls near it.
    linesBox_->setRows(int(small_.size()), [this](int index, bool) { return makeLine(small_[size_t(index)]); });
    linesBox_->setVisible(!small_.empty());
    // Only one of the list and the empty card is visible: with three small expenses the list
    // shows, and with none the card does.
    emptyCard_->setVisible(small_.empty());
}

QWidget* GastosHormigaScreen::makeLine(const BudgetEntry& entry)
{
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* ant = new ThemedLabel(QStringLiteral("🐜"), [](Brightness b) { return AppTypography::bodyLarge(b).withSize(20); });
    auto* title = new ThemedLabel(entry.title(), &AppTypography::bodyLarge);
    title->setElideMode(Qt::ElideRight);  // a longer title in full as tooltip
    // The amount gets a leading "-$", so 12.6 reads "-$13".
    auto* amount = new ThemedLabel(QStringLiteral("-$") + gastosHormigaAmount(entry.amount()), &AppTypography::labelLarge);
    amount->setElideMode(Qt::ElideMiddle);
    amount->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(ant);
    layout->addWidget(title, 1);
    layout->addWidget(amount);
    auto* card = new GlassCard(row, {.borderRadius = 16, .shadow = true, .blur = false});
    // Each line made is recorded here, so lines_ holds only the rows built so far.
    lines_.append({card, ant, title, amount});
    return card;
}

QCoro::Task<void> GastosHormigaScreen::addQuick(QString title, double amount)
{
    // The repository and month are read at click time, so the expense goes to the month selected
    // then.
    return addTo(this, container_.read(budgetRepositoryProvider), container_.read(selectedMonthProvider),
                 TitledAmount{title, amount});
}

// addTo is static so the write does not depend on the page staying alive; the QPointer only guards
// the snack bar after the await.
QCoro::Task<void> GastosHormigaScreen::addTo(QPointer<GastosHormigaScreen> self,
                                            std::shared_ptr<BudgetRepository> repository, int month, TitledAmount value)
{
    QCoro::Task<void> add = repository->addEntry(value.amount, BudgetEntryType::hormiga, month, value.title);
    co_await std::move(add);
    if (self) {
        // For example, a title "Café" with an amount of 35.7 shows "Café · $36".
        platform::ui::SnackBar::show(self, value.title + QStringLiteral(" · $") + gastosHormigaAmount(value.amount));
    }
}

QCoro::Task<void> GastosHormigaScreen::addCustom()
{
    QPointer<GastosHormigaScreen> self(this);
    std::shared_ptr<BudgetRepository> repository = container_.read(budgetRepositoryProvider);
    // Repository and month are taken when the dialog opens, so an expense entered later goes to
    // that month even if the selection changes in between.
    const int month = container_.read(selectedMonthProvider);
    QCoro::Task<std::optional<TitledAmount>> asked = promptTitledAmount(
        this, QStringLiteral("Gasto hormiga"), QStringLiteral("¿En qué gastaste?"), QStringLiteral("Monto $"),
        [self, repository, month](const TitledAmount& value) { return addTo(self, repository, month, value); });
    co_await std::move(asked);
}

}  // namespace plenora
