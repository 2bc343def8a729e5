/*
 * Lays out one sheet table row: cells side by side, each taking a share of the row width by its
 * flex weight and stretched to the row's height. FlexRowLayout, built on ItemListLayout whose
 * items_ it reads, caches its size hint, minimum size and last height-for-width result, and
 * invalidate drops all three. heightForWidth and setGeometry both take column edges from
 * ExcelRow::columns, so the widths cells are measured at are the widths they receive, and rows
 * with the same weights line up. Striped rows paint a glass overlay before their cells draw over
 * it.
 */
#include "features/budget/excel_row.h"

#include "platform/ui/item_list_layout.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace plenora {

namespace {

int flexOf(const QLayoutItem* item)
{
    // Items that are not ExcelCell widgets count with weight 1.
    const auto* cell = qobject_cast<const ExcelCell*>(item->widget());
    return cell ? cell->flex() : 1;
}

// Cells side by side by flex weight, each stretched to the height of the tallest.
class FlexRowLayout : public platform::ui::ItemListLayout {
public:
    explicit FlexRowLayout(QWidget* parent) : ItemListLayout(parent) {}

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void invalidate() override
    {
        // -1 matches no real width, so the next heightForWidth measures again.
        hfwWidth_ = -1;
        sizeHint_.reset();
        minimumSize_.reset();
        // The base call still runs so that enclosing layouts ask this one again.
        QLayout::invalidate();
    }

    // Kept until a cell changes: a long table asks every row again on each layout.
    QSize sizeHint() const override
    {
        if (!sizeHint_) {
            int w = 0;
            int h = 0;
            for (const QLayoutItem* item : items_) {
                const QSize s = item->sizeHint();
                w += s.width();
                h = std::max(h, s.height());
            }
            sizeHint_ = QSize(w, h);
        }
        return *sizeHint_;
    }
    QSize minimumSize() const override
    {
        if (!minimumSize_) {
            // Zero minimum width lets the row shrink to any width; only the tallest cell's minimum
            // height is kept.
            int h = 0;
            for (const QLayoutItem* item : items_) {
                h = std::max(h, item->minimumSize().height());
            }
            minimumSize_ = QSize(0, h);
        }
        return *minimumSize_;
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Only the last width is remembered; a table laid out at one width asks each row once.
        if (width == hfwWidth_) {
            return hfwHeight_;
        }
        // Each cell is measured at its own column width: weights 2 and 1 at width 300 give 200 and
        // 100.
        const QList<QPair<int, int>> cols = ExcelRow::columns(flexes(), width);
        int h = 0;
        for (int i = 0; i < items_.size(); ++i) {
            const QLayoutItem* item = items_[i];
            h = std::max(h, item->hasHeightForWidth() ? item->heightForWidth(cols[i].second) : item->sizeHint().height());
        }
        hfwWidth_ = width;
        hfwHeight_ = h;
        return h;
    }

    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        const QList<QPair<int, int>> cols = ExcelRow::columns(flexes(), rect.width());
        for (int i = 0; i < items_.size(); ++i) {
            // Every cell gets the full row height, which stretches shorter cells to the tallest.
            items_[i]->setGeometry(QRect(rect.x() + cols[i].first, rect.y(), cols[i].second, rect.height()));
        }
    }

private:
    QList<int> flexes() const
    {
        QList<int> out;
        out.reserve(items_.size());
        for (const QLayoutItem* item : items_) {
            out.append(flexOf(item));
        }
        return out;
    }

    mutable int hfwWidth_ = -1;
    mutable int hfwHeight_ = 0;
    mutable std::optional<QSize> sizeHint_;
    mutable std::optional<QSize> minimumSize_;
};

}  // namespace

ExcelRow::ExcelRow(QList<ExcelCell*> cells, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    new FlexRowLayout(this);
    for (ExcelCell* c : cells) {
        addCell(c);
    }
}

ExcelRow* ExcelRow::header(std::initializer_list<HeaderCell> cells)
{
    auto* row = new ExcelRow();
    for (const HeaderCell& c : cells) {
        // An empty label makes a header cell with no content, so no label is created for it.
        row->addCell(c.label.isEmpty() ? ExcelCell::empty(c.flex, true) : ExcelCell::text(c.label, c.flex, true, c.align));
    }
    return row;
}

void ExcelRow::addCell(ExcelCell* cell)
{
    // A null cell is skipped, keeping cells_ and the layout's items in step.
    if (!cell) {
        return;
    }
    cells_.append(cell);
    layout()->addWidget(cell);
}

void ExcelRow::setStriped(bool striped)
{
    if (striped_ != striped) {
        striped_ = striped;
        update();
    }
}

// Example: weights 1, 1, 1 at width 100 give edges at 33, 67 and 100, so widths 33, 34 and 33
// always add up to the full width.
QList<QPair<int, int>> ExcelRow::columns(const QList<int>& flexes, int width)
{
    // Edges at the rounded running share, so that rows with the same weights line up exactly.
    int total = 0;
    for (int f : flexes) {
        // Weights under 1 count as 1, matching the floor ExcelCell applies to its own flex.
        total += std::max(1, f);
    }
    QList<QPair<int, int>> out;
    out.reserve(flexes.size());
    int running = 0;
    int left = 0;
    for (int f : flexes) {
        running += std::max(1, f);
        const int right = total > 0 ? int(std::lround(double(width) * running / total)) : 0;
        // The last edge equals the width, so rounding never leaves a gap or overrun at the row's
        // end.
        out.append({left, std::max(0, right - left)});
        left = right;
    }
    return out;
}

void ExcelRow::paintEvent(QPaintEvent*)
{
    if (!striped_) {
        return;
    }
    QPainter p(this);
    // The overlay colour is chosen by brightness at paint time, so a theme change shows on the
    // next paint.
    p.fillRect(rect(), AppColors::glassOverlay(platform::ui::brightnessOf(this)));
}

void ExcelRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only striped rows paint anything that depends on the theme, so only they repaint.
    if (event->type() == QEvent::PaletteChange && striped_) {
        update();
    }
}

}  // namespace plenora
