#pragma once

#include "platform/ui/value_transition.h"

#include <QAbstractButton>

#include <functional>

namespace plenora {

// What a tap on glass `index` (from 0) reports when `count` glasses are drunk: the last filled
// glass empties itself (index), any other glass fills up to and including itself (index + 1).
int glassCountAfterTap(int index, int count);

// One glass of the water trackers. Glass i is filled when i is below the count it is given.
// As a tile: a rounded box, mint with a mint border when filled, faint lavender with a faint
// border when empty, with a water-drop outline; as an icon: a small glass, filled in mint or
// outlined in muted ink. The look changes over 200 ms. A tap calls the handler with
// glassCountAfterTap(index, count); the glass changes only when its user sets a new count.
class GlassButton : public QAbstractButton {
public:
    enum class Form { tile, icon };

    GlassButton(int index, int count, Form form, std::function<void(int)> onCount, QWidget* parent = nullptr);

    int index() const { return index_; }
    bool isFilled() const { return index_ < count_; }
    void setCount(int count);
    // The thicker border of the dashboard's water panel.
    void setFilledBorderWidth(double width);

    QColor shownFill() const { return fill_.value(); }
    bool isAnimating() const { return fill_.isRunning() || border_.isRunning(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retarget(bool animate);

    int index_;
    int count_;
    Form form_;
    std::function<void(int)> onCount_;
    double filledBorder_ = 1.2;
    platform::ui::ColorTransition fill_;
    platform::ui::ColorTransition border_;
};

}  // namespace plenora
