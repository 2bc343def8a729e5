#pragma once

#include "platform/state/provider.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;

namespace plenora {

class GlassCard;
class MonthTabBar;
class ScriptHeading;

namespace platform::ui {
class AspectGridLayout;
}

// One month of the year view: a strip in the month's colour, its abbreviation and name (bold
// when it is the selected month) and the mini grid of its real days in the reference year, with
// today's tile stronger.
class AnnualMonthView : public QWidget {
    Q_OBJECT
public:
    AnnualMonthView(int month0, QWidget* parent = nullptr);
    void setYear(int year, bool selected);

    int month() const { return month_; }
    int year() const { return year_; }
    bool isSelectedMonth() const { return selected_; }
    // The day whose tile is drawn as today's (0: none).
    int todayDay() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int month_;
    int year_ = 2000;
    bool selected_ = false;
};

// The twelve months of the selected year as cards with their real days, the month tabs, and
// the ways to the month, week and day views. The subtitle always names the real year.
class AnnualCalendarScreen : public QWidget {
    Q_OBJECT

public:
    explicit AnnualCalendarScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~AnnualCalendarScreen() override;

    // Four columns above 600 of width, else three.
    static int columnsFor(int width);
    // "12 meses con días reales — referencia <year>".
    static QString subtitleFor(int year);

    ScriptHeading* heading() const { return heading_; }
    MonthTabBar* monthTabs() const { return tabs_; }
    QPushButton* monthButton() const { return month_; }
    QPushButton* weekButton() const { return week_; }
    QPushButton* todayButton() const { return today_; }
    const QList<GlassCard*>& cards() const { return cards_; }
    const QList<AnnualMonthView*>& monthViews() const { return views_; }
    QWidget* gridBox() const { return gridBox_; }
    platform::ui::AspectGridLayout* gridLayout() const { return grid_; }

private:
    void refresh();
    void navigate(const QString& path);

    platform::ProviderContainer& container_;
    ScriptHeading* heading_ = nullptr;
    MonthTabBar* tabs_ = nullptr;
    QPushButton* month_ = nullptr;
    QPushButton* week_ = nullptr;
    QPushButton* today_ = nullptr;
    QWidget* gridBox_ = nullptr;
    platform::ui::AspectGridLayout* grid_ = nullptr;
    QList<GlassCard*> cards_;
    QList<AnnualMonthView*> views_;
};

}  // namespace plenora
