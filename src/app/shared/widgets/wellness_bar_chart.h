#pragma once

#include "platform/ui/value_transition.h"

#include <QWidget>

#include <array>
#include <memory>

namespace plenora {

// Seven bars of glasses on a 0..8 axis: grid lines every 2 glasses, the axis values on the
// left and the day letters L M X J V S D below. A change of the values moves the bars over
// 150 ms, linearly; a bar above the axis top is cut at the top.
class WellnessBarChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBars = 7;
    static constexpr double kAxisTop = 8;

    explicit WellnessBarChart(QWidget* parent = nullptr);

    void setValues(const std::array<int, kBars>& values);
    const std::array<int, kBars>& values() const { return values_; }
    // The height a bar shows now, in glasses.
    double shownValue(int position) const { return shown_.at(std::size_t(position))->value(); }

    // The letter under a position (clamped into 0..6).
    static QString dayLetter(int position);

    QSize sizeHint() const override { return QSize(280, 140); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<int, kBars> values_{};
    std::array<std::unique_ptr<platform::ui::ValueTransition>, kBars> shown_;
};

}  // namespace plenora
