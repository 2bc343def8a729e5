#pragma once

#include "features/budget/tabs/resumen_view_model.h"

#include <QPainterPath>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace plenora {

// The ring of the month's expenses: one annular slice per part, clockwise from the top, each
// as wide as its share of the whole, with a hole in the centre and a thin gap between
// neighbouring slices; the slice's title sits in the middle of its band, or, when the band is
// too short for it, beside the ring at the slice's height with a thin line to the slice. No
// legend, no reaction to the pointer.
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

    // Where a slice's title is drawn: its box, and for a title beside the ring the point of the
    // ring it leads to (none for a title on its band).
    struct TitlePlace {
        QRectF box;
        std::optional<QPointF> leader;
    };
    // The title places of the slices of some size, in slice order, for a ring centred at `centre`
    // in an area `area`; `size` gives a title's text size. Titles beside the ring stand in a
    // column left or right of it, at least 2 px apart and inside the area's height.
    static std::vector<TitlePlace> titlePlaces(const std::vector<ResumenPieSlice>& slices, QPointF centre,
                                               const QRectF& area, const std::function<QSizeF(const QString&)>& size);

    QSize sizeHint() const override { return QSize(200, kHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ResumenPieSlice> slices_;
};

}  // namespace plenora
