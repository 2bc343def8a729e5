#pragma once

#include <QImage>
#include <QSize>

class QImageReader;

namespace plenora::platform {

// The most memory one decoded picture may take, in MB (Qt's image allocation limit): a 16
// megapixel picture decoded whole. A picture that needs more for what is decoded is not read.
inline constexpr int kImageAllocationLimitMb = 64;

// The reader's picture (turned as its file says) decoded at most `bound` large, keeping its
// proportions (never enlarged); a null image when it cannot be read or what is decoded would
// need more than kImageAllocationLimitMb. Formats that decode at a smaller size (JPEG, PNG)
// decode at that size; the others (BMP, GIF) are decoded whole within the limit and scaled down.
QImage readImageWithin(QImageReader& reader, QSize bound);

// The reader's picture cut to fill `box` (centred) and scaled to it: the picture is decoded at
// most as large as the box needs, the part that shows is cut out first and only that part is
// scaled, so that a very long, thin picture stays as small as the box. Null as readImageWithin.
QImage readImageCover(QImageReader& reader, QSize box);

}  // namespace plenora::platform
