/*
 * Paints the theme's marble background over the whole widget and holds one child view stretched
 * over it through a vertical layout with no margins or spacing. Replacing the child takes the old
 * one out of the layout and deletes it later.
 */
#include "shared/widgets/marble_background.h"

#include "core/theme/app_decorations.h"

#include <QPainter>
#include <QVBoxLayout>

namespace plenora {

MarbleBackground::MarbleBackground(QWidget* child, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setChild(child);
}

void MarbleBackground::setChild(QWidget* child)
{
    // Setting the same child again returns early; otherwise it would be scheduled for deletion and
    // then added back.
    if (child_ == child) {
        return;
    }
    if (child_) {
        layout()->removeWidget(child_);
        child_->deleteLater();
    }
    child_ = child;
    if (child_) {
        layout()->addWidget(child_);
    }
}

void MarbleBackground::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    platform::ui::paintBoxFillAndBorder(p, QRectF(rect()),
                                        AppDecorations::marbleBackground(platform::ui::brightnessOf(this)));
}

}  // namespace plenora
