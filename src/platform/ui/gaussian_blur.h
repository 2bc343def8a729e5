#pragma once

#include <QImage>

#include <functional>

namespace plenora::platform::ui {

// A Gaussian blur of the given standard deviation (in pixels of the image), approximated by
// three successive box blurs in each direction. Pixels beyond the edges repeat the edge pixel,
// so a flat image stays flat. Works on premultiplied ARGB; other formats are converted.
QImage gaussianBlur(const QImage& image, double sigma);

// gaussianBlur, kept in the cache folder (blurs/) and read from there by later starts: the
// blurred pixels in a file named from the picture's pixels, sigma, the blur's own version and
// the toolkit's, so a file only ever stands for the blur it was made from. For pictures that the
// same screen blurs again at every start (a shadow's shape, a fixed backdrop), not for ones that
// change as the user works. The folder stops taking files once it holds kMaxKeptBlurs of them.
// A caller that draws the picture from a few values can name it by them (`name`, which must
// tell every such picture from every other) instead of having its pixels read for the name.
QImage keptGaussianBlur(const QImage& image, double sigma, const QString& name = {});
// The same, for a named picture of the given size that is drawn (by `draw`) only when no blur of
// it is kept: the picture is not made at all at a start that finds its blur.
QImage keptGaussianBlur(QSize size, double sigma, const QString& name, const std::function<QImage()>& draw);
constexpr int kMaxKeptBlurs = 256;

// The three box widths whose successive application approximates a Gaussian of sigma.
void boxSizesForSigma(double sigma, int sizes[3]);

}  // namespace plenora::platform::ui
