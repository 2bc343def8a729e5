#include "features/budget/excel_table.h"

#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/budget/excel_editors.h"
#include "platform/ui/icon_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace plenora {

namespace {

QString css(const QColor& c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The sideways scroller of a grid: as tall as the grid (plus the scroll bar when the grid does
// not fit), never scrolling up and down, so the page around it does that.
class GridScroller : public QScrollArea {
public:
    explicit GridScroller(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("excelGridScroller"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
    }

    QSize sizeHint() const override { return {ExcelTable::kContentWidth, neededHeight(width())}; }
    QSize minimumSizeHint() const override { return {0, neededHeight(width())}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        if (needsBar(event->size().width()) != needsBar(event->oldSize().width())) {
            updateGeometry();
        }
    }

private:
    static bool needsBar(int width) { return width >= 0 && width < ExcelTable::kContentWidth; }
    int neededHeight(int width) const
    {
        const int grid = widget() ? widget()->height() : 0;
        return grid + (needsBar(width) ? horizontalScrollBar()->sizeHint().height() : 0);
    }
};

}  // namespace

ExcelTable::ExcelTable(const QString& title, ExcelRow* header, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ExcelTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTitleGap);

    titleLine_ = new QWidget(this);
    auto* line = new QHBoxLayout(titleLine_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    title_ = new ThemedLabel(title, [](Brightness b) { return AppTypography::titleMedium(b); }, titleLine_);
    title_->setWordWrap(true);
    line->addWidget(title_, 1);
    column->addWidget(titleLine_);

    scroller_ = new GridScroller(this);
    grid_ = new QWidget();
    grid_->setObjectName(QStringLiteral("excelGrid"));
    grid_->setAutoFillBackground(false);
    grid_->setFixedWidth(kContentWidth);
    gridLayout_ = new QVBoxLayout(grid_);
    gridLayout_->setContentsMargins(0, 0, 0, 0);
    gridLayout_->setSpacing(0);
    header_ = header ? header : new ExcelRow();
    gridLayout_->addWidget(header_);
    scroller_->setWidget(grid_);
    grid_->installEventFilter(this);
    column->addWidget(scroller_);

    restyle();
    fitGrid();
}

ExcelTable::~ExcelTable() = default;

platform::ui::IconButton* ExcelTable::makeAddButton(const QString& tooltip)
{
    auto* button = new platform::ui::IconButton(QStringLiteral("add"), tooltip);
    button->setObjectName(QStringLiteral("excelTableAdd"));
    return button;
}

QString ExcelTable::title() const { return title_->text(); }

void ExcelTable::setAction(QWidget* action)
{
    if (action_ == action) {
        return;
    }
    delete action_.data();
    action_ = action;
    if (action) {
        titleLine_->layout()->addWidget(action);
    }
}

void ExcelTable::setFooter(ExcelRow* footer)
{
    if (footer_ == footer) {
        return;
    }
    delete footer_;
    footer_ = footer;
    if (footer_) {
        gridLayout_->addWidget(footer_);
    }
    fitGrid();
}

void ExcelTable::setRows(const QList<ExcelRow*>& rows)
{
    if (rows == rows_) {
        return;
    }
    const QSet<ExcelRow*> keep(rows.begin(), rows.end());
    // Lift the rows that stay out of the grid (their widgets stay where they are) ...
    QHash<ExcelRow*, QLayoutItem*> lifted;
    for (int i = gridLayout_->count() - 1; i >= 0; --i) {
        auto* row = qobject_cast<ExcelRow*>(gridLayout_->itemAt(i)->widget());
        if (row && row != header_ && row != footer_ && keep.contains(row)) {
            lifted.insert(row, gridLayout_->takeAt(i));
        }
    }
    // ... drop the rows that went ...
    for (ExcelRow* row : std::as_const(rows_)) {
        if (!keep.contains(row)) {
            gridLayout_->removeWidget(row);
            delete row;
        }
    }
    // ... and put every row in its new place under the header.
    int index = 1;
    for (ExcelRow* row : rows) {
        if (QLayoutItem* item = lifted.take(row)) {
            gridLayout_->insertItem(index, item);
        } else {
            gridLayout_->insertWidget(index, row);
            row->show();
        }
        ++index;
    }
    rows_ = rows;
    restripe();
    fitGrid();
}

ExcelRow* ExcelTable::row(const QString& key) const
{
    for (ExcelRow* r : rows_) {
        if (r->key() == key) {
            return r;
        }
    }
    return nullptr;
}

QScrollArea* ExcelTable::scroller() const { return scroller_; }

void ExcelTable::restripe()
{
    for (int i = 0; i < rows_.size(); ++i) {
        rows_[i]->setStriped(i % 2 == 1);
    }
}

void ExcelTable::fitGrid()
{
    QLayout* layout = grid_->layout();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(kContentWidth)
                                                   : layout->totalSizeHint().height();
    if (grid_->height() != height) {
        grid_->resize(kContentWidth, height);
        scroller_->updateGeometry();
    }
}

bool ExcelTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::LayoutRequest) {
        fitGrid();
    }
    return QWidget::eventFilter(watched, event);
}

void ExcelTable::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
}

void ExcelTable::restyle()
{
    // One style sheet for all the editors of the table: cheaper than one per editor, and the
    // application's rule for text fields (underline, padding) must not reach them.
    const Brightness b = platform::ui::brightnessOf(this);
    if (styledFor_ == int(b)) {
        return;
    }
    styledFor_ = int(b);
    const platform::ui::TextStyle s = AppTypography::bodyLarge(b).withSize(ExcelTextField::kFontSize);
    setStyleSheet(
        QStringLiteral("QScrollArea#excelGridScroller { background: transparent; }\n"
                       "QLineEdit[excelField=\"true\"] { background: transparent; border: none; padding: 0px; "
                       "margin: 0px; color: %1; selection-background-color: %2; font-family: \"%3\"; "
                       "font-size: %4px; font-weight: %5; }\n")
            .arg(css(s.color), css(AppColors::withAlpha(AppColors::lavender, 0.6)), s.family)
            .arg(ExcelTextField::kFontSize)
            .arg(s.weight));
}

}  // namespace plenora
