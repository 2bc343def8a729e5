/*
 * Builds the summary page's widgets once and then refreshes them in place from a ResumenViewModel.
 * The constructor lays out a glass card holding six account rows, a divider and a closing row,
 * then a distribution block with the ring chart, then the bar chart. It finishes by presenting an
 * empty month's model, so every view has contents from the start. setMonth turns each new month
 * summary into a model through ResumenViewModel::of and hands it to present, which pushes lines,
 * slices and bars into the existing widgets. The static helpers balanceLine and pieSlice are what
 * the view model calls to build its lines and slices.
 */
#include "features/budget/tabs/resumen_tab.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/budget/excel_page.h"
#include "features/budget/tabs/resumen_balance_row.h"
#include "features/budget/tabs/resumen_bar_chart.h"
#include "features/budget/tabs/resumen_ring_chart.h"
#include "shared/widgets/glass_card.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace plenora {

namespace {

// A horizontal rule in the theme's divider colour, centred in a band of the given height.
class DividerLine : public QWidget {
public:
    explicit DividerLine(int height, QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The tokens are rebuilt on every paint from the widget's current brightness, so the
        // divider follows a theme change without storing anything.
        const DividerTokens divider = AppTheme::build(platform::ui::brightnessOf(this)).divider;
        QPainter p(this);
        // The fill is centred on the band's middle; with height 24 and thickness 1 it covers y
        // 11.5 to 12.5.
        const double y = height() / 2.0;
        p.fillRect(QRectF(0, y - divider.thickness / 2, width(), divider.thickness), divider.color);
    }
};

}  // namespace

ResumenBalanceLine ResumenTab::balanceLine(const QString& label, const QColor& colour, double amount, bool bold,
                                           const QString& signMark)
{
    ResumenBalanceLine line;
    line.label = label;
    // signMark defaults to empty, so a line built without one shows only formatMoney's own text,
    // sign included.
    line.amountText = signMark + formatMoney(amount);
    line.color = colour;
    line.labelWeight = bold ? 700 : 400;
    line.amountWeight = bold ? 700 : 600;
    return line;
}

ResumenPieSlice ResumenTab::pieSlice(const QColor& colour, double part, double totalExpenses)
{
    ResumenPieSlice slice;
    slice.value = part;
    slice.color = AppColors::withAlpha(colour, 0.85);
    // A zero total gives 0% instead of a division by zero; part 250 of 1000 gives 25, shown as
    // "25%", and llround turns 12.5 into "13%".
    const double percent = totalExpenses != 0 ? part / totalExpenses * 100 : 0;
    slice.title = QString::number(std::llround(percent)) + QLatin1Char('%');
    return slice;
}

ResumenTab::ResumenTab(platform::ProviderContainer& container, QWidget* parent) : BudgetTabPage(container, parent)
{
    setObjectName(QStringLiteral("ResumenTab"));

    QVBoxLayout* column = makeSheetPageColumn(this);

    // A summary of no entries gives the model the page starts with, so rows and charts are filled
    // before the first setMonth.
    const ResumenViewModel empty = ResumenViewModel::of(BudgetMonthSummary(std::vector<BudgetEntry>{}));

    // The month's account.
    auto* account = new QWidget();
    auto* accountColumn = new QVBoxLayout(account);
    accountColumn->setContentsMargins(0, 0, 0, 0);
    accountColumn->setSpacing(0);
    accountColumn->addWidget(new ThemedLabel(QStringLiteral("Balance del mes"), &AppTypography::titleMedium));
    accountColumn->addSpacing(16);
    // rows_ has six slots matched by index to the model's six lines; present walks the same
    // indices.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i] = new ResumenBalanceRow(empty.lines[i]);
        accountColumn->addWidget(rows_[i]);
    }
    accountColumn->addWidget(new DividerLine(24));
    // The closing row sits under the divider, apart from the six lines.
    closing_ = new ResumenBalanceRow(empty.closing);
    accountColumn->addWidget(closing_);
    GlassCardOptions card;
    card.borderRadius = 16;
    card.shadow = true;
    card.blur = true;
    column->addWidget(new GlassCard(account, card));
    column->addSpacing(24);

    // The split of the expenses, only for a month that has some.
    distribution_ = new QWidget();
    auto* distributionColumn = new QVBoxLayout(distribution_);
    distributionColumn->setContentsMargins(0, 0, 0, 0);
    distributionColumn->setSpacing(0);
    distributionColumn->addWidget(new ThemedLabel(QStringLiteral("Distribución de gastos"), &AppTypography::titleMedium));
    distributionColumn->addSpacing(16);
    ring_ = new ResumenRingChart();
    distributionColumn->addWidget(ring_);
    distributionColumn->addSpacing(24);
    column->addWidget(distribution_);

    // The bar chart sits outside distribution_, so it stays visible for a month without expenses.
    bars_ = new ResumenBarChart();
    column->addWidget(bars_);
    column->addStretch(1);

    // present uses every pointer set above, so it must run after all views exist.
    present(empty);
}

// The month index is not used; the page depends only on the summary.
void ResumenTab::setMonth(const BudgetMonthSummary& summary, int)
{
    present(ResumenViewModel::of(summary));
}

void ResumenTab::present(const ResumenViewModel& model)
{
    // The model is stored so model() returns what is on screen.
    model_ = model;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->setLine(model.lines[i]);
    }
    closing_->setLine(model.closing);
    distribution_->setVisible(model.showsDistribution);
    ring_->setSlices(model.slices);
    bars_->setBars(model.bars, model.axisTop);
}

}  // namespace plenora
