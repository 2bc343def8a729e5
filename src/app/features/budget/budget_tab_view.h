#pragma once

#include "features/budget/budget_month_summary.h"
#include "features/budget/budget_tab_page.h"
#include "platform/state/provider.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QTabBar;

namespace plenora {

class BudgetTabPage;

// The pages of the budget sheet under its tab bar. Only the page of the selected tab exists:
// selecting another tab discards the page shown (and what its editors held) and makes the new
// one from the current entries. Every new list of the month goes to the page in view, which
// updates itself in place. While the month is still loading the page shows the empty month and
// a progress indicator turns at the top centre, 24 px from the edges.
class BudgetTabView : public QWidget {
    Q_OBJECT

public:
    BudgetTabView(platform::ProviderContainer& container, QTabBar* tabs, QWidget* parent = nullptr);
    ~BudgetTabView() override;

    // The seven tab labels, in order.
    static const std::array<QString, 7>& labels();
    // A new page for a tab (0..6).
    static BudgetTabPage* makePage(int index, platform::ProviderContainer& container);

    // Shows a month's entries (an empty list while loading).
    void setMonth(int month, const BudgetMonthSummary& summary, bool loading);
    // Drops the page in view (a new one is made with the next month list).
    void clearPage();

    int month() const { return month_; }
    bool isLoading() const { return loading_; }
    const BudgetMonthSummary& summary() const { return summary_; }
    BudgetTabPage* page() const { return page_; }
    int pageIndex() const { return pageIndex_; }
    QWidget* loadingIndicator() const { return indicator_; }

    static constexpr int kIndicatorInset = 24;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTab(int index);
    void placeIndicator();

    platform::ProviderContainer& container_;
    QPointer<QTabBar> tabs_;
    BudgetMonthSummary summary_{std::vector<BudgetEntry>{}};
    // The lists shown before, until the frame after them is painted.
    std::vector<BudgetMonthSummary> retired_;
    int month_ = 0;
    bool loading_ = true;
    bool hasMonth_ = false;
    QPointer<BudgetTabPage> page_;
    int pageIndex_ = -1;
    QWidget* indicator_;
};

}  // namespace plenora
