/*
 * Builds a long column of rows on demand: the first kFirstRows at once, the rest as the enclosing
 * scroll area's view comes near them. A spacer after the made rows stands in for the unmade ones,
 * sized from the first row's height plus spacing, so the scroll range stays about right. Show,
 * move, resize, reparenting, scrolling and viewport resizes each queue at most one fill, which
 * finds the scroll area, makes rows down to a screen below the view and resizes the spacer.
 */
#include "shared/widgets/lazy_column.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace plenora {

LazyColumn::LazyColumn(int spacing, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), rest_(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed)),
      spacing_(spacing)
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
    // A spacer takes no spacing of the layout before or after it: its height is the rows' and
    // their spacings'.
    layout_->addItem(rest_);
}

void LazyColumn::setRows(int count, MakeRow make)
{
    // Old rows vanish at once but are deleted later, outside the current event.
    for (QWidget* row : made_) {
        row->hide();
        row->deleteLater();
    }
    made_.clear();
    late_ = false;
    // A negative count is treated as 0.
    count_ = std::max(0, count);
    make_ = std::move(make);
    makeNext(std::min(count_, kFirstRows));
    resizeRest();
    scheduleFill();
}

void LazyColumn::makeThrough(int index)
{
    // Makes rows 0 to index, never beyond the row count.
    makeNext(std::min(count_, index + 1));
    resizeRest();
}

void LazyColumn::makeNext(int upTo)
{
    while (int(made_.size()) < upTo) {
        const int index = int(made_.size());
        // late_ is false until a fill has run with a visible column inside a scroll area, and true
        // for rows made after that.
        QWidget* row = make_(index, late_);
        // Inserting before the spacer keeps it last.
        layout_->insertWidget(layout_->indexOf(rest_), row);
        made_.push_back(row);
        // Rows added to a shown column must be shown here; in a hidden one they appear along with
        // it.
        if (isVisible()) {
            row->show();
        }
    }
}

int LazyColumn::rowPitch() const
{
    if (made_.empty()) {
        return spacing_;
    }
    const QLayoutItem* first = layout_->itemAt(layout_->indexOf(made_.front()));
    const int width = contentsRect().width();
    // A row whose height depends on width is measured at the column's current width.
    const int height = first && first->hasHeightForWidth() && width > 0 ? first->heightForWidth(width)
                       : first                                          ? first->sizeHint().height()
                                                                        : made_.front()->sizeHint().height();
    return std::max(0, height) + spacing_;
}

void LazyColumn::resizeRest()
{
    const int left = count_ - int(made_.size());
    // Example: 100 rows, 10 made and a pitch of 60 give a spacer of 90 × 60 = 5400.
    const int height = left > 0 ? left * rowPitch() : 0;
    // Unchanged heights skip the invalidate, so scrolling does not relayout needlessly.
    if (rest_->sizeHint().height() == height) {
        return;
    }
    rest_->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout_->invalidate();
}

void LazyColumn::scheduleFill()
{
    // At most one fill waits in the queue, and none once every row is made.
    if (fillQueued_ || int(made_.size()) >= count_) {
        return;
    }
    fillQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            fillQueued_ = false;
            fill();
        },
        Qt::QueuedConnection);
}

void LazyColumn::fill()
{
    followScrollArea();
    if (!scroll_ || !isVisible() || int(made_.size()) >= count_) {
        resizeRest();
        return;
    }
    QWidget* viewport = scroll_->viewport();
    // Down to one screen below the view, in the column's coordinates.
    const int top = mapTo(viewport, QPoint(0, 0)).y();
    // Example: a viewport 600 high with the column scrolled 300 up gives top −300 and needed 1500;
    // with pitch 60 and 10 rows made (600), more is (900 + 59) / 60 = 15, giving 25 rows.
    const int needed = 2 * viewport->height() - top;
    const int pitch = std::max(1, rowPitch());
    const int madeBottom = int(made_.size()) * pitch;
    if (madeBottom < needed) {
        const int more = (needed - madeBottom + pitch - 1) / pitch;
        makeNext(std::min(count_, int(made_.size()) + more));
    }
    late_ = true;
    resizeRest();
}

void LazyColumn::followScrollArea()
{
    QScrollArea* found = nullptr;
    for (QWidget* w = parentWidget(); w && !found; w = w->parentWidget()) {
        found = qobject_cast<QScrollArea*>(w);
    }
    if (found == scroll_) {
        return;
    }
    if (scroll_) {
        // Drops every connection from the old scroll bar to this column.
        scroll_->verticalScrollBar()->disconnect(this);
    }
    if (viewport_) {
        viewport_->removeEventFilter(this);
    }
    scroll_ = found;
    viewport_ = found ? found->viewport() : nullptr;
    if (scroll_) {
        connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyColumn::scheduleFill);
        viewport_->installEventFilter(this);
    }
}

bool LazyColumn::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
        scheduleFill();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool LazyColumn::eventFilter(QObject* watched, QEvent* e)
{
    // Only resizes of the viewport being watched queue a fill.
    if (e->type() == QEvent::Resize && viewport_ && watched == viewport_.data()) {
        scheduleFill();
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace plenora
