#pragma once

#include "platform/ui/item_list_layout.h"

#include <QList>

namespace plenora::platform::ui {

// A layout that places its items in a row from left to right and wraps to a new row when the
// next item would not fit; `spacing` lies between items of a row, `runSpacing` between rows.
// Items keep their preferred size (capped at the available width).
class FlowLayout : public ItemListLayout {
    Q_OBJECT
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 8, int runSpacing = 8);

    void setSpacing(int spacing) override { spacing_ = spacing; invalidate(); }
    int spacing() const override { return spacing_; }
    void setRunSpacing(int s) { runSpacing_ = s; invalidate(); }
    int runSpacing() const { return runSpacing_; }
    // Each row centred in the width (left-aligned unless set).
    void setCentred(bool centred) { centred_ = centred; invalidate(); }
    bool isCentred() const { return centred_; }

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // The rectangles items get within a width (pure placement; used by setGeometry).
    static QList<QRect> place(const QList<QSize>& sizes, int width, int spacing, int runSpacing, bool centred = false);

private:
    int doLayout(const QRect& rect, bool apply) const;

    int spacing_;
    int runSpacing_;
    bool centred_ = false;
};

}  // namespace plenora::platform::ui
