/*
 * A proxy style that replaces focus rectangles with rounded rings, shown only after a keyboard
 * focus change, and clips menus and combo-box popups to rounded corners. install sets the style
 * once and filters every event of the application. Its eventFilter therefore both reshapes popups
 * on show and resize and clears a window's keyboard-focus flag on any mouse press, which hides the
 * ring again. polish and unpolish attach and detach the filter and the mask on each popup.
 */
#include "platform/ui/kit_style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace plenora::platform::ui {

KitStyle::KitStyle() : QProxyStyle() { setObjectName(QStringLiteral("plenoraKitStyle")); }

// A "focusRadius" property wins. Otherwise the radius is half the height, capped at 20: a 36-pixel
// button gets 18, a 48-pixel one gets 20.
double KitStyle::buttonRadius(const QWidget* button)
{
    const QVariant set = button->property("focusRadius");
    if (set.isValid()) {
        return set.toDouble();
    }
    return std::min(button->height() / 2.0, 20.0);
}

void KitStyle::paintRing(QPainter* painter, const QRectF& area, double radius, const QColor& colour,
                         const QColor& outer)
{
    // Each ring is a 2-pixel pen at 80% alpha. The corner is clamped between zero and half the
    // shorter side, so a small inset rectangle never gets a negative or oversized corner.
    auto ring = [painter](const QRectF& r, double corners, QColor c) {
        c.setAlphaF(0.8);
        painter->setPen(QPen(c, 2));
        const double corner = std::clamp(corners, 0.0, std::min(r.width(), r.height()) / 2);
        painter->drawRoundedRect(r, corner, corner);
    };
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // Two rings, the outer inset 1 and the inner inset 3, with radii reduced by the same insets so
    // they stay concentric: radius 20 gives 19 and 17.
    if (outer.isValid()) {
        ring(area.adjusted(1, 1, -1, -1), radius - 1, outer);
        ring(area.adjusted(3, 3, -3, -3), radius - 3, colour);
    } else {
        ring(area.adjusted(1, 1, -1, -1), radius - 1, colour);
    }
    painter->restore();
}

void KitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // Only the focus rectangle is replaced; every other primitive goes to the base style.
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (!option || !(option->state & State_KeyboardFocusChange)) {
        return;  // a focus the mouse gave shows nothing
    }
    if (qobject_cast<const QAbstractButton*>(widget) && widget->inherits("QPushButton")) {
        // Around the whole pill, not a square inside its label: along its outline in the page's
        // text colour, which stands against the page around it, and inside that in the colour of
        // its label (ink on a lavender fill), which stands against the pill's own fill.
        paintRing(painter, QRectF(widget->rect()), buttonRadius(widget), option->palette.color(QPalette::ButtonText),
                  (widget->parentWidget() ? widget->parentWidget()->palette() : QApplication::palette())
                      .color(QPalette::WindowText));
        return;
    }
    // Any other widget gets one ring around its option rectangle, with a fixed 6-pixel radius, in
    // window-text colour.
    paintRing(painter, QRectF(option->rect), 6, option->palette.color(QPalette::WindowText));
}

namespace {

bool isPopupFrame(const QWidget* w)
{
    return w && (w->inherits("QComboBoxPrivateContainer") || w->inherits("QMenu"));
}

void roundOff(QWidget* w)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(w->rect()), KitStyle::kPopupRadius, KitStyle::kPopupRadius);
    // The mask is a polygon fitted to the current size, so it must be rebuilt whenever the popup
    // resizes.
    w->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

}  // namespace

void KitStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (isPopupFrame(widget)) {
        widget->installEventFilter(this);
        // A widget with no size yet is left alone here; its later Resize or Show event rounds it.
        if (!widget->size().isEmpty()) {
            roundOff(widget);
        }
    }
}

void KitStyle::unpolish(QWidget* widget)
{
    if (isPopupFrame(widget)) {
        widget->removeEventFilter(this);
        widget->clearMask();
    }
    QProxyStyle::unpolish(widget);
}

bool KitStyle::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched->isWidgetType() &&
        isPopupFrame(static_cast<QWidget*>(watched))) {
        roundOff(static_cast<QWidget*>(watched));
    }
    // Any mouse press in a window clears its keyboard-focus flag and repaints the focused widget,
    // so a ring drawn after tabbing disappears once the mouse is used.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window->testAttribute(Qt::WA_KeyboardFocusChange)) {
            window->setAttribute(Qt::WA_KeyboardFocusChange, false);
            if (QWidget* focus = window->focusWidget()) {
                focus->update();
            }
        }
    }
    // Events are never consumed here; they always continue to the base filter.
    return QProxyStyle::eventFilter(watched, event);
}

void KitStyle::install(QApplication* app)
{
    // The property marks the application, so a second call adds neither a second style nor a
    // second filter.
    if (!app || app->property("plenoraKitStyle").toBool()) {
        return;
    }
    app->setProperty("plenoraKitStyle", true);
    auto* style = new KitStyle();
    QApplication::setStyle(style);  // the application owns it
    app->installEventFilter(style);
}

}  // namespace plenora::platform::ui
