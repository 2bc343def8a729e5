#pragma once

#include "platform/router/router_view.h"
#include "platform/state/provider.h"
#include "platform/ui/value_transition.h"
#include "shell/shell_model.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <vector>

class QBoxLayout;

namespace plenora {

class MonthTabBar;
class BrainDumpFab;

// A section button: the icon above one line of label, in a tile that turns lavender when it is
// the selected section.
class QuickNavButton : public QAbstractButton {
    Q_OBJECT

public:
    QuickNavButton(const NavItem& item, bool selected, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    const NavItem& item() const { return item_; }
    QSize sizeHint() const override { return {72, 52}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NavItem item_;
    bool selected_;
    platform::ui::ValueTransition tint_;  // 0 not selected .. 1 selected
};

// The glass strip at the top of the shell: the six section buttons (scrolling sideways when
// they do not fit), the sync badge and the settings button.
class QuickAccessBar : public QWidget {
    Q_OBJECT

public:
    QuickAccessBar(platform::ProviderContainer& container, int currentIndex, std::function<void(int)> onSelect,
                   std::function<void()> onSettings, QWidget* parent = nullptr);
    void setCurrentIndex(int index);
    QuickNavButton* button(int index) const { return buttons_.at(std::size_t(index)); }

private:
    std::vector<QuickNavButton*> buttons_;
    QWidget* strip_;
};

// The shell's main column: the quick access bar over the current section's page, with the
// brain-dump button floating at the bottom left, in a strip of its own under the page.
class MainColumn : public QWidget {
    Q_OBJECT

public:
    MainColumn(platform::ProviderContainer& container, platform::ShellHost* host, std::function<void()> onSettings,
               QWidget* parent = nullptr);
    QuickAccessBar* bar() const { return bar_; }

    // The button's distance from the column's bottom and start edges, and the room between
    // its top and the end of the page above it.
    static constexpr int kFabMargin = 16;
    static constexpr int kFabGap = 8;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QuickAccessBar* bar_;
    BrainDumpFab* fab_;
};

// The frame of the six main sections: update banner, main column and the month tabs (at the
// right on wide windows, below the page on narrow ones), over the marble background.
class AppShell : public QWidget {
    Q_OBJECT

public:
    AppShell(platform::ProviderContainer& container, platform::ShellHost* host, QWidget* parent = nullptr);

    // A tap on month tab m.
    void onMonthChanged(int month0);
    MainColumn* mainColumn() const { return main_; }
    MonthTabBar* monthTabs() const { return tabs_; }
    bool isWide() const { return wide_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTabs(bool wide);

    platform::ProviderContainer& container_;
    platform::ShellHost* host_;
    MainColumn* main_;
    QWidget* content_;
    QBoxLayout* contentLayout_;
    QWidget* tabsHolder_ = nullptr;
    MonthTabBar* tabs_ = nullptr;
    bool wide_ = false;
    bool placed_ = false;
};

}  // namespace plenora
