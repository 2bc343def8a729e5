#pragma once

#include "core/theme/app_colors.h"
#include "platform/ui/text_style.h"
#include "shared/widgets/month_tab_geometry.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace plenora::platform::ui {
class ColorTransition;
}

namespace plenora {

// The month tabs as a column on a glass panel 52 wide. Shows the given month as selected and
// reports a tap on a tab with its month; it never changes the selection itself.
class VerticalMonthTabs : public QWidget {
    Q_OBJECT
public:
    VerticalMonthTabs(int selectedMonth, std::function<void(int)> onMonth, QWidget* parent = nullptr);

    int selectedMonth() const { return selected_; }
    void setSelectedMonth(int month);

    VerticalMonthTabGeometry geometryNow() const;
    QColor tabFill(int index) const;
    bool isAnimating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The label style: selected in ink at weight 700, else inkMuted at 500, in both themes.
    static platform::ui::TextStyle labelStyle(Brightness b, bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int selected_;
    std::function<void(int)> onMonth_;
    std::array<platform::ui::ColorTransition*, 12> fills_{};
    MonthTabTap tap_;
};

}  // namespace plenora
