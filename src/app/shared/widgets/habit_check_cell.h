#pragma once

#include "platform/ui/value_transition.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace plenora {

// One day of a habit: a 36 × 36 box with corners of 12 and the day letter below it. Ticked, the
// box is the habit's colour at 0.75 with a 1.5 border of it and a check mark; unticked, the glass
// fill and border. A tap reports the opposite of the shown flag; the cell changes only when its
// user sets the new flag (fill, border and check mark then change over 300 ms). For
// accessibility it is a checkable button named by its letter.
class HabitCheckCell : public QAbstractButton {
    Q_OBJECT
public:
    HabitCheckCell(bool checked, std::function<void(bool)> onChanged, QColor color, double size = 36,
                   const QString& label = {}, QWidget* parent = nullptr);

    void setValue(bool checked);
    bool value() const { return isChecked(); }
    QColor color() const { return color_; }

    QColor shownFill() const { return fill_.value(); }
    QColor shownBorder() const { return border_.value(); }
    double checkScale() const { return checkScale_.value(); }
    bool isAnimating() const { return fill_.isRunning() || border_.isRunning() || checkScale_.isRunning(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double kCheckSize = 19.8;
    static constexpr double kRadius = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}  // the user decides the flag
    void changeEvent(QEvent* event) override;

private:
    void retarget(bool animate);

    std::function<void(bool)> onChanged_;
    QColor color_;
    double size_;
    platform::ui::ColorTransition fill_;
    platform::ui::ColorTransition border_;
    platform::ui::ValueTransition borderWidth_;
    platform::ui::ValueTransition checkScale_;
};

}  // namespace plenora
