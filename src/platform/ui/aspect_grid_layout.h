#pragma once

#include "platform/ui/item_list_layout.h"

#include <QList>
#include <QRect>

#include <functional>

namespace plenora::platform::ui {

// A grid of equal tiles: the number of columns follows the width the grid gets, every tile
// has the same width-to-height ratio, and `spacing` lies between tiles both ways. Items go
// row by row in order; hidden items take no place.
class AspectGridLayout : public ItemListLayout {
    Q_OBJECT
public:
    using Columns = std::function<int(int width)>;

    AspectGridLayout(QWidget* parent, Columns columns, double aspectRatio, int spacing);

    void setSpacing(int spacing) override
    {
        spacing_ = spacing;
        invalidate();
    }
    int spacing() const override { return spacing_; }
    double aspectRatio() const { return aspect_; }
    // Room kept for at least this many tiles, for tiles still to come: the grid's height stays
    // the same when they are added.
    void setReservedCount(int count)
    {
        reserved_ = count;
        invalidate();
    }
    int reservedCount() const { return reserved_; }
    int columnsFor(int width) const;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // The rectangles of `count` tiles within a width (pure placement; used by setGeometry).
    static QList<QRectF> place(int count, int width, int columns, double aspectRatio, int spacing);

private:
    Columns columns_;
    double aspect_;
    int spacing_;
    int reserved_ = 0;
};

}  // namespace plenora::platform::ui
