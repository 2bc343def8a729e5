#pragma once

#include <QImage>

namespace plenora::platform::ui {

// A Gaussian blur of the given standard deviation (in pixels of the image), approximated by
// three successive box blurs in each direction. Pixels beyond the edges repeat the edge pixel,
// so a flat image stays flat. Works on premultiplied ARGB; other formats are converted.
QImage gaussianBlur(const QImage& image, double sigma);

// The three box widths whose successive application approximates a Gaussian of sigma.
void boxSizesForSigma(double sigma, int sizes[3]);

}  // namespace plenora::platform::ui
