#pragma once

#include "data/repositories/async_value.h"
#include "data/app_database.h"
#include "platform/state/provider.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QStackedWidget;
class QTabBar;

namespace plenora {

class BudgetTabView;
class ScriptHeading;
class ThemedLabel;

// The monthly budget sheet of the selected month: the heading "Presupuesto" with the month, the
// seven tabs and under them the page of the selected tab, fed by the month's live list. The
// selected tab stays through new lists and month changes for as long as the screen lives. While
// the month first loads the pages show the empty month under a progress indicator; a failed
// read shows "Error: " and the failure in place of the pages until the next list arrives.
class BudgetScreen : public QWidget {
    Q_OBJECT

public:
    explicit BudgetScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~BudgetScreen() override;

    // "Mes ABR · hoja financiera" for month 3.
    static QString subtitleFor(int month);

    int month() const { return month_; }
    ScriptHeading* heading() const { return heading_; }
    QTabBar* tabs() const { return tabs_; }
    BudgetTabView* tabView() const { return tabView_; }
    ThemedLabel* errorText() const { return error_; }
    bool isErrorShown() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void follow(int month);
    void present(const AsyncValue<std::vector<BudgetEntry>>& state);
    void restyleTabs();

    platform::ProviderContainer& container_;
    int month_ = -1;
    std::optional<std::uint64_t> listListener_;
    ScriptHeading* heading_;
    QTabBar* tabs_;
    QStackedWidget* body_;
    BudgetTabView* tabView_;
    ThemedLabel* error_;
    int styledFor_ = -1;
};

}  // namespace plenora
