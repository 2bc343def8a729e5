#pragma once

#include "core/theme/app_colors.h"
#include "platform/ui/text_style.h"
#include "platform/ui/value_transition.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace plenora::platform::ui {
class PressRipple;
}

namespace plenora {

// A selectable pill with a label. It keeps no selection of its own: a tap calls the handler,
// and its user sets the new flag (the fill and border then change over 300 ms). Where its place
// is narrower than its label, the label ends in an ellipsis and the whole label is the tooltip.
class PastelChip : public QWidget {
    Q_OBJECT
public:
    PastelChip(const QString& label, std::optional<QColor> color, bool selected, std::function<void()> onTap,
               QWidget* parent = nullptr);

    QString label() const { return label_; }
    QColor color() const { return color_; }
    bool isSelected() const { return selected_; }

    void setSelected(bool selected);
    void setColor(std::optional<QColor> color);

    // The fill and border shown now (they move toward the targets while a change animates).
    QColor shownFill() const { return fill_.value(); }
    QColor shownBorder() const { return border_.value(); }
    double shownBorderWidth() const { return borderWidth_.value(); }
    bool isAnimating() const { return fill_.isRunning() || border_.isRunning() || borderWidth_.isRunning(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the label is cut where the chip stands now.
    bool isElided() const;

    // The label style: labelMedium in ink in both themes, weight 700 when selected, else 600.
    static platform::ui::TextStyle labelStyle(Brightness b, bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void retarget(bool animate);
    void updateTip();

    QString label_;
    QColor color_;
    bool selected_;
    std::function<void()> onTap_;
    platform::ui::ColorTransition fill_;
    platform::ui::ColorTransition border_;
    platform::ui::ValueTransition borderWidth_;
    platform::ui::PressRipple* ripple_;
    bool pressed_ = false;
    bool tipIsOurs_ = false;
};

}  // namespace plenora
