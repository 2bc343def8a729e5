/*
 * Puts a child in a margin-free layout and clips the widget and its children to a rounded pixel
 * mask. Under the child it paints a BackdropBlur of what lies behind it.
 */
#include "platform/ui/backdrop_filter.h"

#include "platform/ui/box_decoration.h"

#include <QPainter>
#include <QVBoxLayout>

namespace plenora::platform::ui {

QRegion roundedRegion(const QRect& rect, double radius)
{
    return QRegion(roundedRectPath(QRectF(rect), radius).toFillPolygon().toPolygon());
}

BackdropFilter::BackdropFilter(QWidget* child, double radius, double sigma, QWidget* parent)
    : QWidget(parent), child_(child), radius_(radius), blur_(sigma)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child_) {
        layout->addWidget(child_);
    }
}

void BackdropFilter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The mask is rebuilt on every resize, since the rounded region depends on the current rect.
    setMask(roundedRegion(rect(), radius_));
}

void BackdropFilter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    blur_.paint(p, this, roundedRectPath(QRectF(rect()), radius_));
}

}  // namespace plenora::platform::ui
