#include "shared/widgets/sub_page_scaffold.h"

#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/pop_or_go.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QMouseEvent>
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
        QTimer::singleShot(0, this, [this] { popOrGo(this, fallbackPath_); });
    });
    row->addWidget(back_);
    row->addSpacing(20);  // the title starts 16 after the 56-wide leading slot
    titleLabel_ = new ThemedLabel(title, [](Brightness b) { return AppTypography::labelLarge(b).withSize(16); }, appBar_);
    titleLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(titleLabel_, 1);
    for (QWidget* action : options.actions) {
        if (action) {
            action->setParent(appBar_);
            row->addWidget(action);
        }
    }
    home_ = new platform::ui::IconButton(QStringLiteral("home"), QStringLiteral("Inicio"), appBar_);
    connect(home_, &QAbstractButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { goTo(this, QStringLiteral("/")); }); });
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

    if (fab_) {
        fab_->setParent(this);
        fab_->show();
        fab_->raise();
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
    // While shown, the frame sees the back keys before the page's widgets do (see eventFilter).
    qApp->installEventFilter(this);
    QWidget* focused = window() ? window()->focusWidget() : nullptr;
    if (!focused || (focused != this && !isAncestorOf(focused))) {
        setFocus(Qt::OtherFocusReason);
    }
}

void SubPageScaffold::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    MarbleBackground::hideEvent(event);
}

bool SubPageScaffold::frames(const QObject* watched) const
{
    if (!watched->isWidgetType()) {
        return false;
    }
    for (auto* w = static_cast<const QWidget*>(watched); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<const SubPageScaffold*>(w)) {
            return frame == this;
        }
        if (w->isWindow()) {
            return false;
        }
    }
    return false;
}

bool SubPageScaffold::eventFilter(QObject* watched, QEvent* event)
{
    // A one-line field or a scroll area would take Alt+Left (a scroll area scrolls on Left with any
    // modifier) and a field the mouse's back button; the frame takes them first. Escape keeps its
    // way through the widgets: a field leaves its focus, a pop-up closes, then keyPressEvent.
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool back = (key->key() == Qt::Key_Left && mods == Qt::AltModifier) || key->key() == Qt::Key_Back;
        if (back && isVisible() && frames(watched)) {
            key->accept();
            back_->click();
            return true;
        }
    } else if (type == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::BackButton && isVisible() && frames(watched)) {
            mouse->accept();
            back_->click();
            return true;
        }
    }
    return MarbleBackground::eventFilter(watched, event);
}

void SubPageScaffold::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool escape = event->key() == Qt::Key_Escape && mods == Qt::NoModifier;
    const bool altLeft = event->key() == Qt::Key_Left && mods == Qt::AltModifier;
    if (!escape && !altLeft && event->key() != Qt::Key_Back) {
        MarbleBackground::keyPressEvent(event);
        return;
    }
    QWidget* focused = window() ? window()->focusWidget() : nullptr;
    if (escape && focused && (qobject_cast<QLineEdit*>(focused) || qobject_cast<QTextEdit*>(focused) ||
                              qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QAbstractSpinBox*>(focused))) {
        setFocus(Qt::OtherFocusReason);  // out of the field first; what was typed stays
        event->accept();
        return;
    }
    event->accept();
    back_->click();
}

void SubPageScaffold::mouseReleaseEvent(QMouseEvent* event)
{
    // The pages' own widgets leave the back button alone, so it arrives here.
    if (event->button() == Qt::BackButton) {
        event->accept();
        back_->click();
        return;
    }
    MarbleBackground::mouseReleaseEvent(event);
}

void SubPageScaffold::placeFab()
{
    if (!fab_) {
        return;
    }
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
