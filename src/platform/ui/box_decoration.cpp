#include "platform/ui/box_decoration.h"

#include "platform/ui/gaussian_blur.h"

#include <QCache>
#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plenora::platform::ui {

double fittedRadius(const QRectF& rect, double radius)
{
    return std::max(0.0, std::min({radius, rect.width() / 2, rect.height() / 2}));
}

QPainterPath roundedRectPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    const double r = fittedRadius(rect, radius);
    if (r <= 0) {
        path.addRect(rect);
    } else {
        path.addRoundedRect(rect, r, r);
    }
    return path;
}

namespace {

// The blurred mask of a rounded rectangle, cached by its shape and resolution.
QImage shadowMask(QSizeF size, double radius, double sigma, qreal dpr)
{
    static QCache<QString, QImage> cache(64);
    const QString key = QStringLiteral("%1x%2 r%3 s%4 d%5")
                            .arg(size.width()).arg(size.height()).arg(radius).arg(sigma).arg(dpr);
    if (QImage* hit = cache.object(key)) {
        return *hit;
    }
    const double margin = std::ceil(sigma * 3);
    const QSize px(static_cast<int>(std::ceil((size.width() + 2 * margin) * dpr)),
                   static_cast<int>(std::ceil((size.height() + 2 * margin) * dpr)));
    QImage mask(px, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.fillPath(roundedRectPath(QRectF(QPointF(margin, margin), size), radius), Qt::black);
    }
    QImage blurred = gaussianBlur(mask, sigma * dpr);
    blurred.setDevicePixelRatio(dpr);
    cache.insert(key, new QImage(blurred));
    return blurred;
}

}  // namespace

void paintShadow(QPainter& painter, const QRectF& rect, double radius, const BoxShadow& shadow)
{
    const QRectF box = rect.adjusted(-shadow.spreadRadius, -shadow.spreadRadius, shadow.spreadRadius,
                                     shadow.spreadRadius)
                           .translated(shadow.offset);
    if (box.isEmpty() || shadow.color.alpha() == 0) {
        return;
    }
    const double sigma = shadow.sigma();
    const double r = radius + shadow.spreadRadius;
    if (sigma <= 0) {
        painter.fillPath(roundedRectPath(box, r), shadow.color);
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage mask = shadowMask(box.size(), r, sigma, dpr);
    // Tint the mask with the shadow colour.
    QImage tinted(mask.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.setDevicePixelRatio(dpr);
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.drawImage(0, 0, mask);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), shadow.color);
    }
    const double margin = std::ceil(sigma * 3);
    painter.drawImage(box.topLeft() - QPointF(margin, margin), tinted);
}

void paintBoxFillAndBorder(QPainter& painter, const QRectF& rect, const BoxDecoration& d)
{
    const QPainterPath outer = roundedRectPath(rect, d.borderRadius);
    if (d.gradient) {
        const auto at = [&rect](QPointF a) {
            return QPointF(rect.center().x() + a.x() * rect.width() / 2,
                           rect.center().y() + a.y() * rect.height() / 2);
        };
        QLinearGradient g(at(d.gradient->begin), at(d.gradient->end));
        for (const auto& [pos, colour] : d.gradient->stops) {
            g.setColorAt(pos, colour);
        }
        painter.fillPath(outer, g);
    } else if (d.color) {
        painter.fillPath(outer, *d.color);
    }
    if (d.borderColor && d.borderWidth > 0) {
        const double w = d.borderWidth;
        const QRectF innerRect = rect.adjusted(w, w, -w, -w);
        QPainterPath ring = outer;
        if (!innerRect.isEmpty()) {
            ring = outer.subtracted(roundedRectPath(innerRect, std::max(0.0, fittedRadius(rect, d.borderRadius) - w)));
        }
        painter.fillPath(ring, *d.borderColor);
    }
}

void paintBoxDecoration(QPainter& painter, const QRectF& rect, const BoxDecoration& d)
{
    for (const BoxShadow& s : d.shadows) {
        paintShadow(painter, rect, d.borderRadius, s);
    }
    paintBoxFillAndBorder(painter, rect, d);
}

}  // namespace plenora::platform::ui
