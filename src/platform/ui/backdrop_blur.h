#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QSize>

class QPainter;
class QWidget;

namespace plenora::platform::ui {

// What lies behind a widget: the part of its window painted before it (its ancestors' own
// painting and the siblings below it at every level), without the widget and anything above it.
// The region is in the widget's coordinates; it is clipped to the window and `actual` receives
// the part that was rendered. The image has `scale` pixels per logical pixel.
QImage renderBehind(const QWidget* target, const QRect& region, double scale, QRect* actual = nullptr);

// A backdrop blur for one widget: paints the blurred content behind the widget, clipped to a
// shape. The blurred image is kept while the widget's place in its window, the window's size,
// the resolution and the palette stay the same, so repaints of the widget itself (typing in a
// field on a card) do not blur again; moving the widget (scrolling) renders anew.
class BackdropBlur {
public:
    explicit BackdropBlur(double sigma = 12) : sigma_(sigma) {}

    double sigma() const { return sigma_; }
    void setSigma(double sigma);

    // Paints the backdrop of `target` blurred, clipped to `clip` (widget coordinates).
    void paint(QPainter& painter, const QWidget* target, const QPainterPath& clip);

    // Forgets the kept image, e.g. when the content behind changed.
    void invalidate() { key_ = {}; image_ = {}; }
    // How many times the backdrop was rendered and blurred (for tests of the cache).
    int renders() const { return renders_; }

private:
    struct Key {
        QRect inWindow;
        QSize windowSize;
        qreal dpr = 0;
        qint64 palette = 0;
        bool operator==(const Key&) const = default;
    };

    double sigma_;
    Key key_;
    QImage image_;       // blurred, at the sampling scale
    QRect imageRect_;    // what image_ covers, in widget coordinates at the time of rendering
    int renders_ = 0;
    bool busy_ = false;  // guards against painting ourselves while rendering what lies behind
};

}  // namespace plenora::platform::ui
