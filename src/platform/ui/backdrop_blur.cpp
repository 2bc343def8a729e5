#include "platform/ui/backdrop_blur.h"

#include "platform/ui/gaussian_blur.h"

#include <QPaintDevice>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace plenora::platform::ui {

QImage renderBehind(const QWidget* target, const QRect& region, double scale, QRect* actual)
{
    if (!target) {
        return {};
    }
    const QWidget* window = target->window();
    const QPoint origin = target->mapTo(window, QPoint(0, 0));
    const QRect inWindow = region.translated(origin).intersected(window->rect());
    if (actual) {
        *actual = inWindow.translated(-origin);
    }
    if (inWindow.isEmpty()) {
        return {};
    }
    const QSize px(std::max(1, static_cast<int>(std::ceil(inWindow.width() * scale))),
                   std::max(1, static_cast<int>(std::ceil(inWindow.height() * scale))));
    QImage image(px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    // The chain of widgets from the window down to the target.
    QList<const QWidget*> chain;
    for (const QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        chain.prepend(w);
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    painter.translate(-inWindow.topLeft());

    auto renderOne = [&](const QWidget* w, QWidget::RenderFlags flags) {
        const QPoint at = w->mapTo(window, QPoint(0, 0));
        const QRect local = inWindow.translated(-at).intersected(w->rect());
        if (local.isEmpty()) {
            return;
        }
        painter.save();
        painter.translate(at);
        const_cast<QWidget*>(w)->render(&painter, local.topLeft(), QRegion(local), flags);
        painter.restore();
    };

    for (int level = 0; level + 1 < chain.size(); ++level) {
        const QWidget* ancestor = chain[level];
        const QWidget* next = chain[level + 1];
        renderOne(ancestor, level == 0 ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        for (QObject* o : ancestor->children()) {
            if (o == next) {
                break;
            }
            auto* sibling = qobject_cast<QWidget*>(o);
            if (!sibling || sibling->isWindow() || sibling->isHidden()) {
                continue;
            }
            renderOne(sibling, QWidget::DrawChildren);
        }
    }
    return image;
}

void BackdropBlur::setSigma(double sigma)
{
    if (sigma != sigma_) {
        sigma_ = sigma;
        invalidate();
    }
}

void BackdropBlur::paint(QPainter& painter, const QWidget* target, const QPainterPath& clip)
{
    if (!target || busy_ || sigma_ <= 0) {
        return;
    }
    const QWidget* window = target->window();
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRect bounds = clip.boundingRect().toAlignedRect();
    const Key key{bounds.translated(target->mapTo(window, QPoint(0, 0))), window->size(), dpr,
                  target->palette().cacheKey()};
    // Sample at a scale where the blur is about three pixels wide: the result is as smooth as a
    // full-resolution blur and costs a small fraction of it.
    const double scale = std::min<double>(dpr, 3.0 / sigma_);
    if (!(key == key_) || image_.isNull()) {
        const int margin = static_cast<int>(std::ceil(sigma_ * 3));
        busy_ = true;
        QRect actual;
        QImage behind = renderBehind(target, bounds.adjusted(-margin, -margin, margin, margin), scale, &actual);
        busy_ = false;
        // What lies behind a widget when it is first painted is the same at every start (the
        // window's background where the widget stands): that first blur is kept in the cache
        // folder. Later ones (the widget scrolled) are made anew.
        image_ = renders_ == 0 ? keptGaussianBlur(behind, sigma_ * scale) : gaussianBlur(behind, sigma_ * scale);
        imageRect_ = actual;
        key_ = key;
        ++renders_;
    }
    if (image_.isNull()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.drawImage(QRectF(imageRect_), image_);
    painter.restore();
}

}  // namespace plenora::platform::ui
