/*
 * Starts a fetch in the constructor. The coroutine awaits the cache, checks a lifetime token so a
 * widget destroyed in the meantime is left alone, then stores the result, marks the load finished
 * and emits loaded, even when the image came back null. In width fit, layouts size the widget
 * through heightForWidth: a 16:9 guess until the image arrives, then the image's own ratio.
 * Painting always crops to cover the widget inside the rounded clip.
 */
#include "shared/widgets/cached_network_image.h"

#include "core/theme/app_colors.h"
#include "shared/widgets/network_image_cache.h"

#include <QPainter>
#include <QPainterPath>

namespace plenora {

CachedNetworkImage::CachedNetworkImage(std::shared_ptr<NetworkImageCache> cache, QString url, Fit fit, double radius,
                                       QWidget* parent)
    : QWidget(parent), url_(std::move(url)), fit_(fit), radius_(radius)
{
    if (fit_ == Fit::width) {
        // Not Fixed: a fixed policy caps the height at the size hint's, whatever the width.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // The task is started and not kept; the token is what protects the widget when it is gone
    // before the await ends.
    fetch(std::move(cache));
}

QCoro::Task<void> CachedNetworkImage::fetch(std::shared_ptr<NetworkImageCache> cache)
{
    // Taken before the first await, so it reflects destruction during the load.
    const platform::LifetimeGuard::Token alive = guard_.token();
    QImage image = co_await cache->load(url_);
    if (!alive) {
        co_return;
    }
    image_ = std::move(image);
    // Set even for a null image: hasFinished separates a failed load from one still in progress,
    // while isLoaded needs real pixels.
    finished_ = true;
    if (fit_ == Fit::width) {
        updateGeometry();
    }
    update();
    emit loaded();
}

int CachedNetworkImage::heightForWidth(int width) const
{
    if (image_.isNull() || image_.width() <= 0) {
        // Example: width 320 gives 180.
        return width * 9 / 16;
    }
    // Example: an 800×600 image at width 320 gives 240.
    return int(double(width) * image_.height() / image_.width());
}

QSize CachedNetworkImage::sizeHint() const
{
    if (fit_ == Fit::width) {
        return {320, heightForWidth(320)};
    }
    // Falls back to 72×72 when QWidget gives no valid hint, as with no layout.
    return QWidget::sizeHint().isValid() ? QWidget::sizeHint() : QSize(72, 72);
}

void CachedNetworkImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius_, radius_);
    p.setClipPath(clip);
    if (image_.isNull()) {
        QColor fill(AppColors::lavender);
        fill.setAlphaF(0.35);
        p.fillRect(rect(), fill);
        return;
    }
    // Cropped to fill: the picture scaled to cover the box, centred.
    const QSizeF box = size();
    // Example: a 100×100 box and a 200×100 image give scales 0.5 and 1.0; 1.0 wins, so it is drawn
    // 200×100 at x −50.
    const double scale = std::max(box.width() / image_.width(), box.height() / image_.height());
    const QSizeF drawn(image_.width() * scale, image_.height() * scale);
    const QRectF target((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2, drawn.width(),
                        drawn.height());
    p.drawImage(target, image_);
}

}  // namespace plenora
