/*
 * Builds a full-window page frame over the marble background: an app bar row, the body below it,
 * and an optional floating action button placed over both. Every exit goes through leave(), which
 * asks mayLeave about unsaved work before navigating. The buttons, the back keys and the window
 * close all reach that check. The floating button is parented to the scaffold rather than to the
 * frame, so placeFab positions it by hand on every resize.
 */
#include "shared/widgets/sub_page_scaffold.h"

#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/discard_changes.h"
#include "shared/widgets/page_back_keys.h"
#include "shared/widgets/pop_or_go.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace plenora {

SubPageScaffold::SubPageScaffold(const QString& title, QWidget* body, const QString& fallbackPath,
                                 SubPageScaffoldOptions options, QWidget* parent)
    : MarbleBackground(nullptr, parent), title_(title), fallbackPath_(fallbackPath), body_(body),
      fab_(options.floatingActionButton), fabLocation_(options.floatingActionButtonLocation)
{
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("plenoraPageFrame"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    appBar_ = new QWidget(frame);
    appBar_->setObjectName(QStringLiteral("plenoraAppBar"));
    appBar_->setFixedHeight(kToolbarHeight);
    auto* row = new QHBoxLayout(appBar_);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    back_ = new platform::ui::IconButton(QStringLiteral("arrow_back"), QStringLiteral("Volver"), appBar_);
    connect(back_, &QAbstractButton::clicked, this, [this] {
        // After the click has been handled: popping may remove this page.
        QTimer::singleShot(0, this, [this] { leave(false); });
    });
    row->addWidget(back_);
    row->addSpacing(20);  // the title starts 16 after the 56-wide leading slot
    titleLabel_ = new ThemedLabel(title, [](Brightness b) { return AppTypography::labelLarge(b).withSize(16); }, appBar_);
    // Ignored lets a long title be squeezed instead of widening the bar and pushing the actions
    // and the home button out.
    titleLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(titleLabel_, 1);
    // Null entries are skipped. The rest are reparented into the bar, between the title and the
    // home button, in the given order.
    for (QWidget* action : options.actions) {
        if (action) {
            action->setParent(appBar_);
            row->addWidget(action);
        }
    }
    home_ = new platform::ui::IconButton(QStringLiteral("home"), QStringLiteral("Inicio"), appBar_);
    connect(home_, &QAbstractButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { leave(true); }); });
    row->addWidget(home_);
    column->addWidget(appBar_);

    if (body_) {
        body_->setParent(frame);
        column->addWidget(body_, 1);
    } else {
        column->addStretch(1);
    }
    setChild(frame);
    setFocusPolicy(Qt::ClickFocus);  // the page takes the keys when nothing inside it has them
    // The keys click the back button, so they take the same deferred path and the same
    // unsaved-work check as a click.
    new PageBackKeys(this, [this] { back_->click(); });
    // The window's close asks about the same work as the back and home buttons.
    watchUnsavedWork(this, [this] { return unsaved_ && unsaved_(); });

    if (fab_) {
        fab_->setParent(this);
        fab_->show();
        fab_->raise();
    }
}

QCoro::Task<void> SubPageScaffold::leave(bool home)
{
    // mayLeave may wait on the user, and the page can be destroyed in the meantime. The guarded
    // pointer is checked after the await and is used for the navigation instead of this.
    QPointer<SubPageScaffold> self(this);
    // unsaved_ is asked only once, before the wait. A null callback counts as nothing unsaved.
    QCoro::Task<bool> ask = mayLeave(this, unsaved_ && unsaved_());
    if (!co_await std::move(ask) || !self) {
        co_return;
    }
    if (home) {
        goTo(self, QStringLiteral("/"));
    } else {
        popOrGo(self, self->fallbackPath_);
    }
}

void SubPageScaffold::resizeEvent(QResizeEvent* event)
{
    MarbleBackground::resizeEvent(event);
    placeFab();
}

void SubPageScaffold::showEvent(QShowEvent* event)
{
    MarbleBackground::showEvent(event);
    // The page takes focus only when the window's focus is nowhere or outside this page. A field
    // focused inside the page keeps its focus, and the back keys still reach the page.
    QWidget* focused = window() ? window()->focusWidget() : nullptr;
    if (!focused || (focused != this && !isAncestorOf(focused))) {
        setFocus(Qt::OtherFocusReason);
    }
}

void SubPageScaffold::placeFab()
{
    if (!fab_) {
        return;
    }
    // With a width of 400 and a 56 by 56 button, x is 328 for endFloat, 172 for centerFloat and 16
    // for startFloat. y is the height minus 72.
    const QSize s = fab_->sizeHint().expandedTo(fab_->minimumSize());
    fab_->resize(s);
    int x = width() - kFabMargin - s.width();
    if (fabLocation_ == FabLocation::centerFloat) {
        x = (width() - s.width()) / 2;
    } else if (fabLocation_ == FabLocation::startFloat) {
        x = kFabMargin;
    }
    fab_->move(x, height() - kFabMargin - s.height());
    fab_->raise();
}

}  // namespace plenora
