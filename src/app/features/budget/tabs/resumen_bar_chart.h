#pragma once

#include "features/budget/tabs/resumen_view_model.h"

#include <QRectF>
#include <QWidget>

#include <array>

namespace plenora {

// Three bars rising from 0 on an axis from 0 to the given top, spread evenly over the width,
// each with its label underneath in a small font. No axis labels, grid lines or border, and no
// reaction to the pointer.
class ResumenBarChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 180;
    static constexpr double kBarWidth = 28;
    static constexpr double kLabelReserve = 22;  // the band under the bars that holds the labels

    explicit ResumenBarChart(QWidget* parent = nullptr);

    void setBars(const std::array<ResumenBar, 3>& bars, double axisTop);
    const std::array<ResumenBar, 3>& bars() const { return bars_; }
    double axisTop() const { return axisTop_; }

    // The rectangle of bar `index` in a chart of `size`: centred on its share of the width,
    // rising from the bottom of the plot by value ÷ axis top of the plot height (a bar above
    // the top is cut there; a value of 0 or less gives an empty rectangle on the base line).
    static QRectF barRect(const std::array<ResumenBar, 3>& bars, double axisTop, std::size_t index, QSizeF size);

    QSize sizeHint() const override { return QSize(280, kHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<ResumenBar, 3> bars_;
    double axisTop_ = 100;
};

}  // namespace plenora
