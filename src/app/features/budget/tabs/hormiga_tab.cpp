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
#include "platform/ui/icon_loader.h"
#include "platform/ui/text_line.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace plenora {

namespace {

// A pill that runs an action: its label, after a small icon when it has one.
class SheetChip : public QAbstractButton {
public:
    SheetChip(const QString& label, const QString& icon, QWidget* parent = nullptr) : QAbstractButton(parent), icon_(icon)
    {
        setText(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(labelStyle().font());
        const double lead = icon_.isEmpty() ? 12 : 8 + kIcon + 6;
        return QSize(int(std::ceil(lead + fm.horizontalAdvance(text()) + 12)), 32);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Brightness b = platform::ui::brightnessOf(this);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.fillPath(path, isDown() ? AppColors::withAlpha(AppColors::lavender, 0.35) : AppColors::glassOverlay(b));
        p.setPen(QPen(AppColors::glassBorder(b), 1));
        p.drawPath(path);
        double x = 12;
        if (!icon_.isEmpty()) {
            platform::ui::IconLoader::paint(p, QRectF(8, (height() - kIcon) / 2.0, kIcon, kIcon), icon_,
                                            AppTypography::text(b));
            x = 8 + kIcon + 6;
        }
        platform::ui::paintTextLine(p, QRectF(x, 0, width() - x, height()), text(), labelStyle());
    }

private:
    static constexpr double kIcon = 16;
    platform::ui::TextStyle labelStyle() const
    {
        const Brightness b = platform::ui::brightnessOf(this);
        return AppTypography::labelLarge(b).withColor(AppTypography::text(b));
    }

    QString icon_;
};

}  // namespace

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
    for (int i = 0; i < int(presets.size()); ++i) {
        auto* chip = new SheetChip(presets[size_t(i)].chipText(), QString());
        connect(chip, &QAbstractButton::clicked, this, [this, i] { addPreset(i); });
        chips_.append(chip);
    }
    auto* other = new SheetChip(QStringLiteral("Otro"), QStringLiteral("add"));
    connect(other, &QAbstractButton::clicked, this, [this] { addCustom(); });
    chips_.append(other);
    for (QAbstractButton* chip : chips_) {
        flow->addWidget(chip);
    }
    column->addWidget(chipBox);
    column->addSpacing(24);

    table_ = new ExcelTable(QStringLiteral("Registro de gastos hormiga"),
                            ExcelRow::header({{QStringLiteral("Fecha"), 2},
                                              {QStringLiteral("Concepto"), 4},
                                              {QStringLiteral("Monto"), 2, ExcelAlign::right},
                                              {QString(), 1}}));
    total_ = ExcelCell::text(formatMoney(0), 2, true, ExcelAlign::right, true);
    table_->setFooter(new ExcelRow({ExcelCell::empty(2), ExcelCell::text(QStringLiteral("TOTAL GASTOS HORMIGA"), 4, true),
                                    total_, ExcelCell::empty(1)}));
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
    row.text(2, [](const BudgetEntry& e) { return formatMoney(e.amount()); }, ExcelAlign::right);
    row.deleteButton(1);
}

void HormigaTab::setMonth(const BudgetMonthSummary& summary, int month)
{
    month_ = month;
    const std::vector<BudgetEntry> entries = summary.smallExpenses();
    rows_->show(entries);
    double total = 0.0;
    for (const BudgetEntry& e : entries) {
        total += e.amount();
    }
    total_->setText(formatMoney(total));
}

QCoro::Task<void> HormigaTab::addPreset(int index)
{
    const HormigaPreset preset = hormigaPresets().at(size_t(index));
    BudgetEntryOptions options;
    options.entryDate = platform::Clock::now();
    const std::shared_ptr<BudgetRepository> repository = container().read(budgetRepositoryProvider);
    co_await repository->addEntry(preset.amount, BudgetEntryType::hormiga, month_, preset.title, options);
}

QCoro::Task<void> HormigaTab::addCustom()
{
    platform::ProviderContainer* container = &this->container();
    const int month = month_;
    const std::optional<TitledAmount> answer = co_await promptTitledAmount(
        this, QStringLiteral("Gasto hormiga"), QStringLiteral("¿En qué gastaste?"), QStringLiteral("Monto $"));
    if (!answer) {
        co_return;
    }
    BudgetEntryOptions options;
    options.entryDate = platform::Clock::now();
    const std::shared_ptr<BudgetRepository> repository = container->read(budgetRepositoryProvider);
    co_await repository->addEntry(answer->amount, BudgetEntryType::hormiga, month, answer->title, options);
}

}  // namespace plenora
