#pragma once

#include "features/budget/tabs/resumen_view_model.h"

#include <QPainterPath>
#include <QWidget>

#include <vector>

namespace plenora {

// The ring of the month's expenses: one annular slice per part, clockwise from the top, each
// as wide as its share of the whole, with a hole in the centre and a thin gap between
// neighbouring slices; the slice's title sits in the middle of its band. No legend, no
// reaction to the pointer.
class ResumenRingChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 200;
    static constexpr double kHoleRadius = 36;
    static constexpr double kSliceRadius = 48;  // width of the band
    static constexpr double kGap = 2;

    explicit ResumenRingChart(QWidget* parent = nullptr);

    void setSlices(std::vector<ResumenPieSlice> slices);
    const std::vector<ResumenPieSlice>& slices() const { return slices_; }

    // The area of slice `index` for a ring centred at `centre`: the band between the hole and
    // the outer edge over the slice's sweep, less half the gap on each side of it (a lone slice
    // is the whole ring). Empty for an index out of range or a slice of no size.
    static QPainterPath slicePath(const std::vector<ResumenPieSlice>& slices, std::size_t index, QPointF centre);

    QSize sizeHint() const override { return QSize(200, kHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ResumenPieSlice> slices_;
};

}  // namespace plenora
