// The kit's style over the platform's: the focus of a control in its own shape, from the keyboard.
#include "platform/ui/kit_style.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFocusRect>

#include <gtest/gtest.h>

namespace plenora::platform::ui {
namespace {

// The focus a 120 × 40 pill button shows, on a transparent picture.
QImage focusOf(bool fromKeyboard)
{
    KitStyle style;
    QPushButton button(QStringLiteral("Guardar"));
    button.resize(120, 40);
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QStyleOptionFocusRect o;
    o.initFrom(&button);
    o.rect = button.rect().adjusted(8, 8, -8, -8);  // Qt's square inside the label
    o.state = QStyle::State_HasFocus | QStyle::State_Enabled;
    if (fromKeyboard) {
        o.state |= QStyle::State_KeyboardFocusChange;
    }
    style.drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, &button);
    p.end();
    return image;
}

TEST(KitStyle, FocusIsARingInTheButtonsShapeAndShowsOnlyFromTheKeyboard)
{
    const QImage clicked = focusOf(false);
    bool any = false;
    for (int y = 0; y < clicked.height(); ++y) {
        for (int x = 0; x < clicked.width(); ++x) {
            any = any || qAlpha(clicked.pixel(x, y)) > 0;
        }
    }
    EXPECT_FALSE(any) << "a focus the mouse gave draws nothing";

    const QImage keys = focusOf(true);
    EXPECT_GT(qAlpha(keys.pixel(60, 1)), 0) << "the pill's top edge";
    EXPECT_GT(qAlpha(keys.pixel(1, 20)), 0) << "its rounded left end";
    EXPECT_EQ(qAlpha(keys.pixel(1, 1)), 0) << "outside the rounded corner";
    // Qt's square would run 8 in from every edge: its sides stay empty.
    EXPECT_EQ(qAlpha(keys.pixel(8, 20)), 0) << "no square frame inside";
    EXPECT_EQ(qAlpha(keys.pixel(60, 8)), 0);
}

}  // namespace
}  // namespace plenora::platform::ui
