#include "features/budget/excel_table.h"

#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/budget/excel_editors.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/item_list_layout.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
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

// The place of a data row not made yet: as tall as the rows made.
class RowPlaceholder : public QLayoutItem {
public:
    explicit RowPlaceholder(int height) : height_(height) {}
    QSize sizeHint() const override { return {0, height_}; }
    QSize minimumSize() const override { return sizeHint(); }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, height_}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect& rect) override { rect_ = rect; }
    QRect geometry() const override { return rect_; }

private:
    int height_;
    QRect rect_;
};

// The grid's column: header, data rows and footer stacked at the grid's width, each as tall as
// its height for that width. It keeps each row's height and only moves the rows whose place
// changed, so that a long table whose one row moved is laid out again in a few steps.
class GridColumnLayout : public platform::ui::ItemListLayout {
public:
    explicit GridColumnLayout(QWidget* parent) : ItemListLayout(parent) { setSizeConstraint(QLayout::SetNoConstraint); }

    Qt::Orientations expandingDirections() const override { return {}; }
    void invalidate() override
    {
        measuredWidth_ = -1;
        QLayout::invalidate();
    }

    // Puts these widgets in this order, a null one standing for a place of the given height
    // (new ones are taken in; ones left out are let go, not deleted).
    void setOrder(const QList<QWidget*>& widgets, int placeHeight = 0)
    {
        QHash<QWidget*, QLayoutItem*> byWidget;
        byWidget.reserve(items_.size());
        QList<QLayoutItem*> places;
        for (QLayoutItem* item : std::as_const(items_)) {
            if (item->widget()) {
                byWidget.insert(item->widget(), item);
            } else {
                places.append(item);
            }
        }
        QList<QLayoutItem*> next;
        next.reserve(widgets.size());
        for (QWidget* w : widgets) {
            if (!w) {
                next.append(new RowPlaceholder(placeHeight));
                continue;
            }
            QLayoutItem* item = byWidget.take(w);
            if (!item) {
                addChildWidget(w);
                item = new QWidgetItemV2(w);
            }
            next.append(item);
        }
        qDeleteAll(byWidget);
        qDeleteAll(places);
        items_ = std::move(next);
        invalidate();
    }

    QSize sizeHint() const override
    {
        measure(ExcelTable::kContentWidth);
        return {ExcelTable::kContentWidth, total_};
    }
    QSize minimumSize() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        measure(width);
        return total_;
    }

    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        measure(rect.width());
        int y = rect.top();
        for (int i = 0; i < items_.size(); ++i) {
            QLayoutItem* item = items_[i];
            if (item->isEmpty()) {
                continue;
            }
            const QRect r(rect.left(), y, rect.width(), heights_[i]);
            if (!item->widget() || item->widget()->geometry() != r) {
                item->setGeometry(r);
            }
            y += heights_[i];
        }
    }

private:
    void measure(int width) const
    {
        if (width == measuredWidth_) {
            return;
        }
        heights_.resize(items_.size());
        total_ = 0;
        for (int i = 0; i < items_.size(); ++i) {
            const QLayoutItem* item = items_[i];
            const QWidget* w = item->widget();
            int h = 0;
            if (!item->isEmpty()) {
                // Rows keep their own height for a width; asking them again is cheap.
                h = w ? (w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height())
                      : item->sizeHint().height();
            }
            heights_[i] = h;
            total_ += h;
        }
        measuredWidth_ = width;
    }

    mutable QList<int> heights_;
    mutable int measuredWidth_ = -1;
    mutable int total_ = 0;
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
    grid_->setFixedWidth(kContentWidth);
    gridLayout_ = new GridColumnLayout(grid_);
    header_ = header ? header : new ExcelRow();
    gridLayout_->addWidget(header_);
    scroller_->setWidget(grid_);
    grid_->setAutoFillBackground(false);  // setWidget switched it on; the page shows through
    grid_->installEventFilter(this);
    column->addWidget(scroller_);

    restyle();
    fitGrid();
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (make_ && now && grid_->isAncestorOf(now)) {
                fillView();
            }
            if (old && isAncestorOf(old)) {
                reorderSoon();
            }
        });
    }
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
    relayout();
    if (footer_) {
        footer_->show();
    }
    fitGrid();
}

void ExcelTable::setRows(const QList<ExcelRow*>& rows)
{
    if (rows == rows_ && !make_ && rows.size() == slots_.size()) {
        return;
    }
    make_ = {};
    const QSet<ExcelRow*> keep(rows.begin(), rows.end());
    QList<ExcelRow*> before;
    for (const Slot& slot : std::as_const(slots_)) {
        if (slot.row) {
            before.append(slot.row);
        }
    }
    const QSet<ExcelRow*> had(before.begin(), before.end());
    slots_.clear();
    slots_.reserve(rows.size());
    for (ExcelRow* row : rows) {
        slots_.append({row->key(), row});
    }
    syncRows();
    // The rows that stay keep their widgets (text, cursor, focus); the layout only moves them.
    relayout();
    for (ExcelRow* row : before) {
        if (!keep.contains(row)) {
            delete row;
        }
    }
    for (ExcelRow* row : std::as_const(rows_)) {
        if (!had.contains(row)) {
            row->show();
        }
    }
    restripe();
    fitGrid();
}

void ExcelTable::setRowKeys(const QStringList& keys, RowMaker make)
{
    make_ = std::move(make);
    QHash<QString, ExcelRow*> made;
    made.reserve(slots_.size());
    for (const Slot& slot : std::as_const(slots_)) {
        if (slot.row) {
            made.insert(slot.key, slot.row);
        }
    }
    QList<Slot> next;
    next.reserve(keys.size());
    for (const QString& key : keys) {
        next.append({key, made.take(key)});
    }
    const bool same = next.size() == slots_.size() &&
                      std::equal(next.begin(), next.end(), slots_.begin(), [](const Slot& a, const Slot& b) {
                          return a.row == b.row && a.key == b.key;
                      });
    slots_ = std::move(next);
    if (!same) {
        syncRows();
        relayout();
        // Rows whose key left go; the rows that stay keep their widgets and only move.
        qDeleteAll(made);
        restripe();
        fitGrid();
    }
    fillView();
}

void ExcelTable::syncRows()
{
    rows_.clear();
    for (const Slot& slot : std::as_const(slots_)) {
        if (slot.row) {
            rows_.append(slot.row);
        }
    }
}

int ExcelTable::estimatedRowHeight() const
{
    // A row made but not shown yet measures 0 (its cells count as empty until shown).
    for (const Slot& slot : slots_) {
        if (slot.row) {
            const int h = slot.row->heightForWidth(kContentWidth);
            if (h > 0) {
                return h;
            }
        }
    }
    return 0;
}

void ExcelTable::fillView()
{
    if (!make_ || filling_ || slots_.isEmpty()) {
        return;
    }
    filling_ = true;
    followView();
    // The band of the grid to have rows in: one view above the view and two below it.
    int from = 0;
    int to = -1;
    if (view_ && view_->isVisible() && grid_->isVisible()) {
        const int top = grid_->mapFrom(view_.data(), QPoint(0, 0)).y();
        const int h = view_->height();
        from = top - h;
        to = top + 2 * h;
    }
    // And the rows around the keyboard focus, so that Tab always finds the next row made.
    int focused = -1;
    if (QWidget* f = QApplication::focusWidget(); f && grid_->isAncestorOf(f)) {
        for (int i = 0; i < slots_.size(); ++i) {
            if (slots_[i].row && slots_[i].row->isAncestorOf(f)) {
                focused = i;
                break;
            }
        }
    }
    for (int pass = 0; pass < 3; ++pass) {
        const int estimate = estimatedRowHeight();
        if (estimate <= 0) {
            // Nothing measured yet: only the first rows until the rows made have been laid out.
            to = -1;
        }
        int y = std::max(0, header_->heightForWidth(kContentWidth));
        QList<int> wanted;
        for (int i = 0; i < slots_.size(); ++i) {
            const int made = slots_[i].row ? slots_[i].row->heightForWidth(kContentWidth) : 0;
            const int h = made > 0 ? made : estimate;
            const bool near = i < kFirstRows || (focused >= 0 && i >= focused - 2 && i <= focused + 8) ||
                              (y + h > from && y < to);
            if (near && !slots_[i].row) {
                wanted.append(i);
            }
            y += h;
            if (y >= to && i >= kFirstRows && (focused < 0 || i > focused + 8)) {
                break;
            }
        }
        if (wanted.isEmpty() || !make_) {
            break;
        }
        for (int i : wanted) {
            slots_[i].row = make_(slots_[i].key);
        }
        syncRows();
        relayout();
        for (int i : wanted) {
            if (ExcelRow* row = slots_[i].row) {
                row->show();
                placeInTabOrder(i);
            }
        }
        restripe();
        fitGrid();
    }
    filling_ = false;
}

void ExcelTable::placeInTabOrder(int index)
{
    // After the last focusable widget of the nearest row made before it; a row with none made
    // before it keeps the place it was given.
    auto focusables = [](ExcelRow* row) {
        QList<QWidget*> out;
        for (QWidget* w : row->findChildren<QWidget*>()) {
            if (w->focusPolicy() & Qt::TabFocus) {
                out.append(w);
            }
        }
        return out;
    };
    QWidget* previous = nullptr;
    for (int i = index - 1; i >= 0 && !previous; --i) {
        if (slots_[i].row) {
            const QList<QWidget*> before = focusables(slots_[i].row);
            if (!before.isEmpty()) {
                previous = before.last();
            }
        }
    }
    if (!previous) {
        return;
    }
    for (QWidget* w : focusables(slots_[index].row)) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void ExcelTable::followView()
{
    // The viewport of the nearest scrolling page around the table (not the grid's own scroller).
    QWidget* view = nullptr;
    QAbstractScrollArea* area = nullptr;
    for (QWidget* p = parentWidget(); p && !view; p = p->parentWidget()) {
        auto* a = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
        if (a && a->viewport() == p) {
            view = p;
            area = a;
        }
    }
    if (view == view_.data()) {
        return;
    }
    if (view_) {
        view_->removeEventFilter(this);
    }
    disconnect(scrolled_);
    view_ = view;
    if (view) {
        view->installEventFilter(this);
        scrolled_ = connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fillView(); });
    }
}

void ExcelTable::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fillView();
    emit mayReorder();
}

void ExcelTable::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    reorderSoon();
}

void ExcelTable::reorderSoon()
{
    // From the event loop, once the focus or the pointer has settled: not while the window that
    // holds the table is being hidden or taken down.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !isInUse()) {
            emit mayReorder();
        }
    });
}

bool ExcelTable::isInUse() const
{
    if (underMouse()) {
        return true;
    }
    const QWidget* focused = QApplication::focusWidget();
    return focused && isAncestorOf(focused);
}

void ExcelTable::relayout()
{
    QList<QWidget*> order;
    order.reserve(slots_.size() + 2);
    order.append(header_);
    for (const Slot& slot : std::as_const(slots_)) {
        order.append(slot.row);
    }
    if (footer_) {
        order.append(footer_);
    }
    static_cast<GridColumnLayout*>(gridLayout_)->setOrder(order, estimatedRowHeight());
}

ExcelRow* ExcelTable::row(const QString& key) const
{
    for (const Slot& slot : slots_) {
        if (slot.row && slot.key == key) {
            return slot.row;
        }
    }
    return nullptr;
}

QScrollArea* ExcelTable::scroller() const { return scroller_; }

void ExcelTable::restripe()
{
    for (int i = 0; i < slots_.size(); ++i) {
        if (ExcelRow* row = slots_[i].row) {
            row->setStriped(i % 2 == 1);
        }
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
        // The rows made have their heights now: the view may want more of them.
        fillView();
    }
    if (watched == view_.data() && event->type() == QEvent::Resize) {
        fillView();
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
