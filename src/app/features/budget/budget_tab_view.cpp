#include "features/budget/budget_tab_view.h"

#include "features/budget/budget_tab_page.h"
#include "features/budget/tabs/credit_tab.h"
#include "features/budget/tabs/fixed_tab.h"
#include "features/budget/tabs/hormiga_tab.h"
#include "features/budget/tabs/income_tab.h"
#include "features/budget/tabs/resumen_tab.h"
#include "features/budget/tabs/savings_tab.h"
#include "features/budget/tabs/variable_tab.h"
#include "shared/widgets/progress_spinner.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTabBar>
#include <QVBoxLayout>

namespace plenora {

namespace {
// Posted after the paint requests of a new list (at the same low priority, so after them).
const QEvent::Type kReleaseRetired = QEvent::Type(QEvent::registerEventType());
}  // namespace

BudgetTabView::BudgetTabView(platform::ProviderContainer& container, QTabBar* tabs, QWidget* parent)
    : QWidget(parent), container_(container), tabs_(tabs)
{
    setObjectName(QStringLiteral("BudgetTabView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    indicator_ = new ProgressSpinner(this);
    indicator_->setFixedSize(ProgressSpinner::kSize, ProgressSpinner::kSize);
    indicator_->hide();
    if (tabs_) {
        connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { showTab(index); });
    }
}

BudgetTabView::~BudgetTabView() = default;

const std::array<QString, 7>& BudgetTabView::labels()
{
    static const std::array<QString, 7> l = {QStringLiteral("Resumen"),      QStringLiteral("Ingresos"),
                                             QStringLiteral("Gastos fijos"), QStringLiteral("Variables"),
                                             QStringLiteral("Tarjetas"),     QStringLiteral("Metas"),
                                             QStringLiteral("Gastos hormiga")};
    return l;
}

BudgetTabPage* BudgetTabView::makePage(int index, platform::ProviderContainer& container)
{
    switch (index) {
    case 0:
        return new ResumenTab(container);
    case 1:
        return new IncomeTab(container);
    case 2:
        return new FixedTab(container);
    case 3:
        return new VariableTab(container);
    case 4:
        return new CreditTab(container);
    case 5:
        return new SavingsTab(container);
    case 6:
        return new HormigaTab(container);
    default:
        return nullptr;
    }
}

void BudgetTabView::setMonth(int month, const BudgetMonthSummary& summary, bool loading)
{
    // A list of the same month again (after a write, most often) takes over the sections the
    // last one made, so that the page's part of it costs what changed.
    BudgetMonthSummary earlier = summary_;
    summary_ = summary;
    if (hasMonth_ && month == month_) {
        summary_.reuseSections(earlier);
    }
    // The last list is let go of after the frame with the new one is painted: letting go of a
    // month's entries costs a visit to each, whatever changed.
    retired_.push_back(std::move(earlier));
    if (retired_.size() == 1) {
        QCoreApplication::postEvent(this, new QEvent(kReleaseRetired), Qt::LowEventPriority);
    }
    month_ = month;
    loading_ = loading;
    hasMonth_ = true;
    const int index = tabs_ ? tabs_->currentIndex() : 0;
    if (!page_ || pageIndex_ != index) {
        showTab(index);
    } else {
        page_->setMonth(summary_, month_);
    }
    indicator_->setVisible(loading_);
    if (loading_) {
        placeIndicator();
        indicator_->raise();
    }
}

void BudgetTabView::clearPage()
{
    delete page_.data();
    pageIndex_ = -1;
    hasMonth_ = false;
    indicator_->hide();
}

void BudgetTabView::showTab(int index)
{
    if (!hasMonth_) {
        return;
    }
    if (page_ && pageIndex_ == index) {
        return;
    }
    // The page that leaves the view goes with its view state.
    delete page_.data();
    pageIndex_ = index;
    page_ = makePage(index, container_);
    if (!page_) {
        return;
    }
    layout()->addWidget(page_);
    page_->setMonth(summary_, month_);
    page_->show();
    indicator_->raise();
}

bool BudgetTabView::event(QEvent* event)
{
    if (event->type() == kReleaseRetired) {
        retired_.clear();
        return true;
    }
    return QWidget::event(event);
}

void BudgetTabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeIndicator();
}

void BudgetTabView::placeIndicator()
{
    indicator_->move((width() - indicator_->width()) / 2, kIndicatorInset);
}

}  // namespace plenora
