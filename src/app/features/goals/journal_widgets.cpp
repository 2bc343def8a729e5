#include "features/goals/journal_widgets.h"

#include "core/theme/app_colors.h"
#include "platform/ui/icon_loader.h"

#include "shared/widgets/pop_or_go.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

namespace plenora {

IconGlyph::IconGlyph(const QString& name, const QColor& color, int size, QWidget* parent)
    : QWidget(parent), name_(name), color_(color)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconGlyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    platform::ui::IconLoader::paint(p, QRectF(rect()), name_, color_);
}

namespace {

// Gives the page the focus when it is shown without the focus inside it.
class FocusOnShow : public QObject {
public:
    explicit FocusOnShow(QWidget* page) : QObject(page), page_(page) { page->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == page_ && event->type() == QEvent::Show) {
            QTimer::singleShot(0, page_, [p = QPointer<QWidget>(page_)] {
                QWidget* focus = p ? p->window()->focusWidget() : nullptr;
                if (p && p->isVisible() && (!focus || (focus != p && !p->isAncestorOf(focus)))) {
                    p->setFocus(Qt::OtherFocusReason);
                }
            });
        }
        return false;
    }

private:
    QWidget* page_;
};

}  // namespace

void installBackKeys(QWidget* page, const QString& fallbackPath)
{
    page->setFocusPolicy(Qt::StrongFocus);
    new FocusOnShow(page);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto* shortcut = new QShortcut(key, page);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, page, [page, fallbackPath] {
            // Through the page's back arrow when it has one, which asks first when work is not
            // saved; later, as the back arrow does: the pop may delete the page.
            if (auto* scaffold = page->findChild<SubPageScaffold*>(); scaffold && scaffold->backButton()) {
                scaffold->backButton()->click();
                return;
            }
            QTimer::singleShot(0, page, [page, fallbackPath] { popOrGo(page, fallbackPath); });
        });
    }
}

}  // namespace plenora
