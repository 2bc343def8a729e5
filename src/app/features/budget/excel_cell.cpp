/*
 * Builds the cells of the budget sheet tables: a widget that holds at most one content view inside
 * fixed insets, draws a grid border and, for header cells, a tinted fill. The private InsetLayout
 * decides where that content sits and how tall the cell must be at a given width, so a row can ask
 * each cell's height before placing it. The text factory wraps a ThemedLabel, keeps a pointer to
 * it for text and setText, and chooses eliding or wrapping from the alignment. Painting reads the
 * theme brightness each time, and a palette change repaints.
 */
#include "features/budget/excel_cell.h"

#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>

#include <algorithm>

namespace plenora {

namespace {

// Holds one item inside the cell's insets: full inset width when the item can grow sideways,
// else its preferred width at the aligned side; its own height, centred vertically.
class InsetLayout : public QLayout {
public:
    InsetLayout(QWidget* parent, ExcelAlign align) : QLayout(parent), align_(align)
    {
        setContentsMargins(ExcelCell::kInsetX, ExcelCell::kInsetY, ExcelCell::kInsetX, ExcelCell::kInsetY);
    }
    ~InsetLayout() override { delete item_; }

    // Adding a second item deletes the first, so the layout never holds more than one.
    void addItem(QLayoutItem* item) override
    {
        delete item_;
        item_ = item;
    }
    int count() const override { return item_ ? 1 : 0; }
    QLayoutItem* itemAt(int index) const override { return index == 0 ? item_ : nullptr; }
    // Hands ownership back to the caller and forgets the item, so the destructor will not delete
    // it.
    QLayoutItem* takeAt(int index) override
    {
        if (index != 0 || !item_) {
            return nullptr;
        }
        QLayoutItem* out = item_;
        item_ = nullptr;
        return out;
    }
    // The row gives the cell its width by flex weight, so the cell asks for no extra room of its
    // own.
    Qt::Orientations expandingDirections() const override { return {}; }

    QSize sizeHint() const override { return withInsets(item_ && !item_->isEmpty() ? item_->sizeHint() : QSize()); }
    // Zero minimum width lets a narrow column squeeze the content (labels wrap or elide); a
    // content minimum height of 18 gives a minimum of 16 by 38.
    QSize minimumSize() const override
    {
        const QSize m = item_ && !item_->isEmpty() ? item_->minimumSize() : QSize();
        return withInsets(QSize(0, m.height()));
    }
    bool hasHeightForWidth() const override { return item_ && !item_->isEmpty() && item_->hasHeightForWidth(); }
    // Example: width 100 leaves 84 inside; a label wrapping to 36 high at 84 makes the cell 56
    // high.
    int heightForWidth(int width) const override
    {
        const int inner = std::max(0, width - 2 * ExcelCell::kInsetX);
        return itemHeight(inner) + 2 * ExcelCell::kInsetY;
    }

    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        if (!item_ || item_->isEmpty()) {
            return;
        }
        const QRect r = rect.adjusted(ExcelCell::kInsetX, ExcelCell::kInsetY, -ExcelCell::kInsetX, -ExcelCell::kInsetY);
        const QWidget* w = item_->widget();
        // A widget whose horizontal policy carries GrowFlag, or an item that is no widget, takes
        // the whole inner width.
        const bool grows = !w || (w->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag);
        // Example: a 120-wide cell leaves 104; a fixed item hinting 60 gets 60, one hinting 140 is
        // cut to 104.
        const int width = grows ? std::max(0, r.width()) : std::clamp(item_->sizeHint().width(), 0, std::max(0, r.width()));
        const int height = std::min(itemHeight(width), std::max(0, r.height()));
        // QRect::right is one short of the exclusive edge, hence the + 1: inner left 8, width 104
        // gives right 111, so a 60-wide item starts at 52.
        const int x = align_ == ExcelAlign::right ? r.right() + 1 - width : r.left();
        // An odd leftover rounds down, putting the spare pixel below the item.
        const int y = r.top() + (r.height() - height) / 2;
        item_->setGeometry(QRect(x, y, width, height));
    }

private:
    int itemHeight(int width) const
    {
        if (!item_ || item_->isEmpty()) {
            return 0;
        }
        // Wrapping content is measured at the given width; other content keeps its hinted height.
        return item_->hasHeightForWidth() ? item_->heightForWidth(width) : item_->sizeHint().height();
    }
    static QSize withInsets(QSize s)
    {
        // A default QSize is (-1, -1), so negatives are clamped first and an empty cell measures
        // 16 by 20.
        return QSize(std::max(0, s.width()) + 2 * ExcelCell::kInsetX, std::max(0, s.height()) + 2 * ExcelCell::kInsetY);
    }

    QLayoutItem* item_ = nullptr;
    ExcelAlign align_;
};

}  // namespace

// Weights below 1 are raised to 1 so every cell keeps a share of the row; the layout is parented
// to the cell and adding the content reparents it.
ExcelCell::ExcelCell(QWidget* content, int flex, bool header, ExcelAlign align, QWidget* parent)
    : QWidget(parent), content_(content), flex_(std::max(1, flex)), header_(header), align_(align)
{
    setAttribute(Qt::WA_StyledBackground, false);
    auto* layout = new InsetLayout(this, align);
    if (content_) {
        layout->addWidget(content_);
    }
}

ExcelCell* ExcelCell::text(const QString& text, int flex, bool header, ExcelAlign align, bool bold)
{
    // The style is a function of brightness, so the label restyles itself on a theme change;
    // header and bold are captured by value.
    auto* label = new ThemedLabel(text, [header, bold](Brightness b) { return textStyle(b, header, bold); });
    if (align == ExcelAlign::right) {
        // Amounts stand on one line; one too long for its cell is cut in the middle, so both ends
        // still show, with the whole amount as the tooltip.
        label->setElideMode(Qt::ElideMiddle);
    } else {
        label->setWordWrap(true);
    }
    label->setAlignment(Qt::AlignVCenter | (align == ExcelAlign::right ? Qt::AlignRight : Qt::AlignLeft));
    auto* cell = new ExcelCell(label, flex, header, align);
    // Only cells made here get a label; for the others text returns an empty string and setText
    // does nothing.
    cell->label_ = label;
    return cell;
}

ExcelCell* ExcelCell::empty(int flex, bool header) { return new ExcelCell(nullptr, flex, header); }

QString ExcelCell::text() const { return label_ ? label_->text() : QString(); }

void ExcelCell::setText(const QString& text)
{
    // Comparing first keeps a new list with the same text from setting the label again.
    if (label_ && label_->text() != text) {
        label_->setText(text);
    }
}

platform::ui::TextStyle ExcelCell::textStyle(Brightness b, bool header, bool bold)
{
    if (header) {
        // Header cells are always 700, whatever bold says.
        return AppTypography::labelLarge(b).withWeight(700);
    }
    return AppTypography::bodySmall(b).withWeight(bold ? 700 : 500);
}

QColor ExcelCell::headerFill(Brightness b)
{
    // Lavender at 0.35 alpha on dark themes and 0.55 on light.
    return AppColors::withAlpha(AppColors::lavender, platform::ui::isDark(b) ? 0.35 : 0.55);
}

QColor ExcelCell::borderColor() { return AppColors::withAlpha(AppColors::inkMuted, 0.25); }

void ExcelCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r = QRectF(rect());
    if (header_) {
        p.fillRect(r, headerFill(platform::ui::brightnessOf(this)));
    }
    // A 1-pixel line inside each edge.
    p.setPen(QPen(borderColor(), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel pen exactly on the outermost pixel row and column
    // instead of blurring it across two.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

void ExcelCell::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The header fill depends on brightness, so a theme switch needs a repaint.
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
}

}  // namespace plenora
