/*
 * Keeps a stack of study pages over a fixed home widget in one stacked layout, and gives each
 * pushed page a frame with an app bar, a title and back keys. push() appends a page and shows it;
 * close() drops that page and every page above it, then shows whatever is left on top, or the
 * home. Pages are held through QPointer, so one deleted elsewhere is skipped by pages() and top().
 * A StudyPageFrame finds its stack by walking up its parents with of(), so it must sit inside the
 * stack for closePage() to pop it rather than only hide.
 */
#include "features/study/study_page_stack.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "platform/ui/brightness.h"
#include "platform/ui/icon_button.h"

#include "platform/ui/modal_overlay.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace plenora {

StudyPageStack::StudyPageStack(QWidget* home, QWidget* parent) : QWidget(parent), home_(home)
{
    setObjectName(QStringLiteral("StudyPageStack"));
    layout_ = new QStackedLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // The home is the layout's first widget and is never in pages_, so close() can never remove
    // it.
    layout_->addWidget(home_);
}

void StudyPageStack::push(QWidget* page)
{
    pages_.append(page);
    layout_->addWidget(page);
    layout_->setCurrentWidget(page);
    // Focus moves to the new page so its Escape and Alt+Left shortcuts, which fire only with the
    // focus inside the page, work at once.
    page->setFocus();
}

void StudyPageStack::close(QWidget* page)
{
    const qsizetype at = pages_.indexOf(page);
    // A page not in the stack, such as one already closed by an earlier back press, is ignored.
    if (at < 0) {
        return;
    }
    // Pops from the top down to and including index at: with pages A, B, C, closing B takes C,
    // then B, and leaves A on top.
    while (pages_.size() > at) {
        QPointer<QWidget> gone = pages_.takeLast();
        // A page already destroyed leaves a null QPointer and is only dropped from the list.
        if (gone) {
            layout_->removeWidget(gone);
            gone->hide();
            // Deleted later, since close() is reached from the page's own button and shortcuts.
            gone->deleteLater();
        }
    }
    // top() skips dead pointers, so the highest live page below is shown, else the home.
    QWidget* shown = top() ? top() : home_;
    layout_->setCurrentWidget(shown);
    shown->setFocus();
    emit pageClosed();
}

QList<QWidget*> StudyPageStack::pages() const
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& p : pages_) {
        if (p) {
            out.append(p);
        }
    }
    return out;
}

QWidget* StudyPageStack::top() const
{
    const QList<QWidget*> all = pages();
    return all.isEmpty() ? nullptr : all.last();
}

StudyPageStack* StudyPageStack::of(const QWidget* view)
{
    // Starts at the parent, so a stack passed in is not its own holder; a null view gives null.
    for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<StudyPageStack*>(w)) {
            return stack;
        }
    }
    return nullptr;
}

void addBackKeys(QWidget* view, std::function<void()> back)
{
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto* shortcut = new QShortcut(keys, view);
        // The keys fire only while the focus is inside view, so the pages under the top one and
        // the home do not react.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, view, [view, back] {
            // After the key has been handled: going back may remove the view.
            QTimer::singleShot(0, view, back);
        });
    }
}

StudyPageFrame::StudyPageFrame(const QString& title, QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("plenoraAppBar"));
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 16, 0);
    row->setSpacing(0);
    back_ = new platform::ui::IconButton(QStringLiteral("arrow_back"), QStringLiteral("Volver"), bar);
    // Closing deletes this frame and its button, so the close waits until the click has been fully
    // handled.
    connect(back_, &QAbstractButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { closePage(); }); });
    row->addWidget(back_);
    row->addSpacing(20);
    title_ = new ThemedLabel(title, [](Brightness b) { return AppTypography::labelLarge(b).withSize(16); }, bar);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(title_, 1);
    column_->addWidget(bar);
    addBackKeys(this, [this] { closePage(); });
    // A control that had the focus may go (an answered question's tiles, the rating row): the
    // page takes the focus back, so that its keys keep working. A dialog keeps what it takes.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Only focus leaving this page, while it is shown, matters.
        if (!old || !isVisible() || (old != this && !isAncestorOf(old))) {
            return;
        }
        // Focus that stays in the page or moves into a modal overlay is left alone.
        if (now && (now == this || isAncestorOf(now) || platform::ui::ModalOverlay::of(now))) {
            return;
        }
        QPointer<StudyPageFrame> self(this);
        // Waits a turn, since the real focus is only settled after the control goes; self guards
        // against the page being deleted by then.
        QTimer::singleShot(0, this, [self] {
            QWidget* focused = QApplication::focusWidget();
            if (self && self->isVisible() && (!focused || (!self->isAncestorOf(focused) && !platform::ui::ModalOverlay::of(focused)))) {
                self->setFocus();
            }
        });
    });
}

void StudyPageFrame::setBody(QWidget* body)
{
    if (body_) {
        column_->removeWidget(body_);
        // Only one body stays in the column; the old one is deleted later.
        body_->deleteLater();
    }
    body_ = body;
    body_->setParent(this);
    column_->addWidget(body_, 1);
}

void StudyPageFrame::setTitle(const QString& title) { title_->setText(title); }

QString StudyPageFrame::title() const { return title_->text(); }

void StudyPageFrame::closePage()
{
    if (StudyPageStack* stack = StudyPageStack::of(this)) {
        stack->close(this);
    } else {
        hide();
    }
}

void StudyPageFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus a child already holds is kept; otherwise the frame takes it so the back keys work once
    // shown.
    if (!focusWidget() || !isAncestorOf(focusWidget())) {
        setFocus();
    }
}

void StudyPageFrame::paintEvent(QPaintEvent*)
{
    // A plain page: the theme's background colour.
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
}

}  // namespace plenora
