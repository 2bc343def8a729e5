#include "platform/system/image_reading.h"

#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace plenora::platform {

namespace {

// The picture's size as it is shown (turned a quarter when its file says so), from its header.
QSize shownSize(QImageReader& reader, QSize stored)
{
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) ? stored.transposed() : stored;
}

bool fitsTheLimit(QSize size)
{
    return qint64(size.width()) * size.height() * 4 <= qint64(kImageAllocationLimitMb) * 1024 * 1024;
}

QSize atLeastOne(QSize size) { return size.expandedTo(QSize(1, 1)); }

}  // namespace

QImage readImageWithin(QImageReader& reader, QSize bound)
{
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kImageAllocationLimitMb);
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty()) {
        // A format that cannot decode at a smaller size decodes every pixel first.
        if (!reader.supportsOption(QImageIOHandler::ScaledSize) && !fitsTheLimit(stored)) {
            return {};
        }
        const QSize shown = shownSize(reader, stored);
        if (bound.isValid() && (shown.width() > bound.width() || shown.height() > bound.height())) {
            const QSize scaled = atLeastOne(shown.scaled(bound, Qt::KeepAspectRatio));
            // The reader scales before it turns the picture.
            reader.setScaledSize(shown == stored ? scaled : scaled.transposed());
        }
    }
    QImage image = reader.read();
    if (!image.isNull() && bound.isValid() && (image.width() > bound.width() || image.height() > bound.height())) {
        // A header without its size: the picture came whole (within the limit).
        image = image.scaled(atLeastOne(image.size().scaled(bound, Qt::KeepAspectRatio)), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    }
    return image;
}

QImage readImageCover(QImageReader& reader, QSize box)
{
    if (box.isEmpty()) {
        return {};
    }
    reader.setAutoTransform(true);
    QSize bound;
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty()) {
        // As large as the box needs: the side that fills the box exactly, the other longer.
        const QSize shown = shownSize(reader, stored);
        const double scale = std::max(double(box.width()) / shown.width(), double(box.height()) / shown.height());
        if (scale < 1) {
            bound = atLeastOne(QSize(int(std::ceil(shown.width() * scale)), int(std::ceil(shown.height() * scale))));
        }
    }
    const QImage image = readImageWithin(reader, bound);
    if (image.isNull()) {
        return {};
    }
    // The centred part with the box's proportions, then scaled to the box.
    const double scale = std::max(double(box.width()) / image.width(), double(box.height()) / image.height());
    const int w = std::clamp(int(std::lround(box.width() / scale)), 1, image.width());
    const int h = std::clamp(int(std::lround(box.height() / scale)), 1, image.height());
    const QImage part = image.copy((image.width() - w) / 2, (image.height() - h) / 2, w, h);
    return part.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace plenora::platform
