#pragma once

#include "platform/ui/backdrop_blur.h"

#include <QWidget>

namespace plenora::platform::ui {

// Holds one child view clipped to a rounded rectangle and drawn over a blur of what lies behind
// the rectangle.
class BackdropFilter : public QWidget {
    Q_OBJECT
public:
    BackdropFilter(QWidget* child, double radius, double sigma, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    double radius() const { return radius_; }
    const BackdropBlur& blur() const { return blur_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* child_;
    double radius_;
    BackdropBlur blur_;
};

// The region of a rounded rectangle, for clipping child views (whole pixels).
QRegion roundedRegion(const QRect& rect, double radius);

}  // namespace plenora::platform::ui
