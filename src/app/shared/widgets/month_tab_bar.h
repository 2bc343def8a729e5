#pragma once

#include "core/theme/app_colors.h"
#include "platform/ui/text_style.h"
#include "shared/widgets/month_tab_geometry.h"
#include "platform/ui/value_transition.h"

#include <QWidget>

#include <functional>

namespace plenora {

class VerticalMonthTabs;

// The twelve month tabs through which the user picks a month. It shows the month its user
// gives as selected and reports a tap on a tab (also on the selected one) with that tab's
// month; it never changes the selection itself. Horizontal: a glass bar as wide as its place,
// with the selection indicator sliding under the selected tab. Vertical: a VerticalMonthTabs.
class MonthTabBar : public QWidget {
    Q_OBJECT
public:
    MonthTabBar(int selectedMonth, std::function<void(int)> onMonth, Qt::Orientation orientation = Qt::Horizontal,
                QWidget* parent = nullptr);

    int selectedMonth() const { return selected_; }
    void setSelectedMonth(int month);
    Qt::Orientation orientation() const { return orientation_; }
    VerticalMonthTabs* verticalTabs() const { return vertical_; }

    HorizontalMonthTabGeometry geometryNow() const;
    // The indicator as painted now (it slides toward its place after a change).
    QRectF shownIndicator() const;
    bool isAnimating() const { return indicatorX_.isRunning() || indicatorW_.isRunning(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The label style: selected in ink at weight 700, else inkMuted at 500, in both themes.
    static platform::ui::TextStyle labelStyle(Brightness b, bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void moveIndicator(bool animate);

    int selected_;
    std::function<void(int)> onMonth_;
    Qt::Orientation orientation_;
    VerticalMonthTabs* vertical_ = nullptr;
    platform::ui::ValueTransition indicatorX_;
    platform::ui::ValueTransition indicatorW_;
    bool placed_ = false;
    MonthTabTap tap_;
};

}  // namespace plenora
