#pragma once

#include <QProxyStyle>

class QApplication;

namespace plenora::platform::ui {

// The program's style over the platform's own, for what the style sheet cannot say:
// - Qt draws the focus of a control as a square frame inside it, also after a click; here the
//   focus is a ring in the control's own rounded shape, and it shows only while the keyboard
//   moves the focus (Tab, a shortcut). A press of the mouse in a window hides it again.
// - The lists that drop down from a drop-down and the menus are cut to their rounded corners
//   (a window of their own, which would otherwise stay square behind the rounded frame).
class KitStyle : public QProxyStyle {
    Q_OBJECT
public:
    KitStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    // The ring a control with keyboard focus shows: `area` is the control's outline and `radius`
    // its corners. With an `outer` colour the ring is two: the outer one along the outline, which
    // stands against the page around the control, and the ring of `colour` just inside it, which
    // stands against the control's own fill.
    static void paintRing(QPainter* painter, const QRectF& area, double radius, const QColor& colour,
                          const QColor& outer = QColor());
    // The corner radius of a button's outline: its "focusRadius" property when set, else that of
    // the kit's pills (half its height, at most 20).
    static double buttonRadius(const QWidget* button);

    // Makes it the application's style, once (before the style sheet, which then stands on it).
    static void install(QApplication* app);
    // The corner radius of the drop-down lists and menus.
    static constexpr int kPopupRadius = 12;

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace plenora::platform::ui
