/*
 * Shows the budget page of the selected month: a script heading, a tab bar labelled from
 * BudgetTabView, and a stack holding either the tab view or an error label. The constructor
 * listens to the selected month and calls follow(), which moves the list listener to that month's
 * provider. Each state the list emits goes to present(), which chooses between the error label and
 * the tab view. restyleTabs() rebuilds the tab bar's style sheet only when the palette's
 * brightness changes.
 */
#include "features/budget/budget_screen.h"

#include "core/providers/date_providers.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "data/repositories/budget_repository.h"
#include "features/budget/budget_month_summary.h"
#include "features/budget/budget_tab_view.h"
#include "shared/widgets/month_tab_geometry.h"
#include "shared/widgets/script_heading.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace plenora {

namespace {

// Writes every channel, alpha included, as Qt's 0–255 integer, so opaque red gives "rgba(255, 0,
// 0, 255)".
QString css(const QColor& c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

}  // namespace

BudgetScreen::BudgetScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("BudgetScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    heading_ = new ScriptHeading(QStringLiteral("Presupuesto"), subtitleFor(container_.read(selectedMonthProvider)),
                                 32, true);
    auto* headingBox = new QWidget();
    auto* headingLayout = new QVBoxLayout(headingBox);
    headingLayout->setContentsMargins(16, 16, 16, 16);
    headingLayout->addWidget(heading_);
    column->addWidget(headingBox);

    tabs_ = new QTabBar();
    tabs_->setObjectName(QStringLiteral("budgetTabs"));
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    tabs_->setDrawBase(false);
    tabs_->setElideMode(Qt::ElideNone);
    tabs_->setDocumentMode(true);
    for (const QString& label : BudgetTabView::labels()) {
        tabs_->addTab(label);
    }
    tabs_->setCurrentIndex(0);
    column->addWidget(tabs_);

    body_ = new QStackedWidget();
    tabView_ = new BudgetTabView(container_, tabs_);
    body_->addWidget(tabView_);
    error_ = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::bodyMedium(b); });
    error_->setObjectName(QStringLiteral("budgetError"));
    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    body_->addWidget(error_);
    column->addWidget(body_, 1);
    // Styles the tabs once at start; later palette changes reach restyleTabs() through
    // changeEvent().
    restyleTabs();

    container_.listen(selectedMonthProvider, this, [this](const int& month) { follow(month); });
    // Shows the month selected now; later changes arrive through the listener above.
    follow(container_.read(selectedMonthProvider));
}

BudgetScreen::~BudgetScreen() = default;

QString BudgetScreen::subtitleFor(int month)
{
    // A month outside 0–11 is clamped before indexing the labels, so 14 shows the last label and
    // -1 the first.
    return QStringLiteral("Mes ") + kMonthTabLabels[size_t(std::clamp(month, 0, 11))] +
           QStringLiteral(" · hoja financiera");
}

bool BudgetScreen::isErrorShown() const { return body_->currentWidget() == error_; }

void BudgetScreen::follow(int month)
{
    // Repeating the same month keeps the current listener, so the list is not subscribed to again.
    if (month == month_) {
        return;
    }
    month_ = month;
    heading_->setSubtitle(subtitleFor(month));
    // Drops the old month's listener before listening to the new one, so a late emission of the
    // old list cannot reach present() once month_ has changed.
    if (listListener_) {
        container_.unlisten(*listListener_);
        listListener_.reset();
    }
    // The month's list stays alive once asked for: a month shown before answers at once.
    const auto& provider = budgetMonthProvider(month);
    listListener_ = container_.listen(
        provider, this, [this](const AsyncValue<std::vector<BudgetEntry>>& state) { present(state); }, true);
}

void BudgetScreen::present(const AsyncValue<std::vector<BudgetEntry>>& state)
{
    // On an error the tab page is cleared, and the label is shown in its place.
    if (state.hasError()) {
        error_->setText(QStringLiteral("Error: ") + state.errorText());
        tabView_->clearPage();
        body_->setCurrentWidget(error_);
        return;
    }
    body_->setCurrentWidget(tabView_);
    if (state.hasValue()) {
        tabView_->setMonth(month_, BudgetMonthSummary(state.value()), false);
    } else {
        // With no value yet, the tab view still shows the month, from an empty summary and with
        // the last argument set.
        tabView_->setMonth(month_, BudgetMonthSummary(std::vector<BudgetEntry>{}), true);
    }
}

void BudgetScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        restyleTabs();
    }
}

void BudgetScreen::restyleTabs()
{
    const Brightness b = platform::ui::brightnessOf(this);
    // styledFor_ keeps the brightness the sheet was built for, so a palette change that keeps the
    // same brightness leaves the sheet as it is.
    if (styledFor_ == int(b)) {
        return;
    }
    styledFor_ = int(b);
    const platform::ui::TextStyle label = AppTypography::labelLarge(b);
    // The chained arg() calls fill %1–%2 with the muted colour and font family, then %3 and %4
    // with size and weight, then %5 and %6, where both places of %5 get the text colour.
    tabs_->setStyleSheet(
        QStringLiteral("QTabBar { background: transparent; }\n"
                       "QTabBar::tab { background: transparent; border: none; border-bottom: 3px solid transparent; "
                       "padding: 12px 16px 9px 16px; margin: 0px; color: %1; font-family: \"%2\"; font-size: %3px; "
                       "font-weight: %4; }\n"
                       "QTabBar::tab:selected { color: %5; border-bottom: 3px solid %6; }\n"
                       "QTabBar::tab:hover:!selected { color: %5; }\n")
            .arg(css(AppTypography::mutedText(b)), label.family)
            .arg(label.size)
            .arg(label.weight)
            .arg(css(AppTypography::text(b)), css(AppColors::lavender)));
}

}  // namespace plenora
