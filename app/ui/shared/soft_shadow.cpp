/*
 * Draws the black, blurred shadow of a rounded box and serves it to QML from an id that carries
 * the four numbers. softShadow paints the sharp shape with empty space around it, copies its alpha
 * into floats, blurs the rows and then the columns with one kernel, and writes the result as the
 * alpha of a black image. Bad sizes or ids end in a null image.
 */
#include "soft_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rivanta {

namespace {

// Boxes larger than any window are not drawn; a malformed id gives an empty image.
constexpr int kLargest = 8192;

// Weights reach three sigmas to each side and are scaled to sum to 1, so blurring keeps full alpha
// far from an edge. `sigma` divides, so it must be above 0.
std::vector<float> gaussianKernel(float sigma)
{
    const int reach = int(std::ceil(3 * sigma));
    std::vector<float> kernel(2 * reach + 1);
    float sum = 0;
    for (int i = -reach; i <= reach; ++i)
        sum += kernel[i + reach] = std::exp(-float(i * i) / (2 * sigma * sigma));
    for (float &k : kernel)
        k /= sum;
    return kernel;
}

// One pass of the separable blur, along rows (`stride` 1) or columns (`stride` width).
void blurPass(const std::vector<float> &from, std::vector<float> &to, int lines, int length, int lineStep, int stride,
              const std::vector<float> &kernel)
{
    // `from` and `to` must be separate buffers: each sum reads neighbours that writing in place
    // would already have changed.
    const int reach = int(kernel.size() / 2);
    for (int line = 0; line < lines; ++line) {
        const float *in = from.data() + line * lineStep;
        float *out = to.data() + line * lineStep;
        for (int i = 0; i < length; ++i) {
            float sum = 0;
            // Neighbours past either end are left out without rescaling the weights, so they count
            // as transparent.
            for (int k = std::max(-reach, -i); k <= std::min(reach, length - 1 - i); ++k)
                sum += kernel[k + reach] * in[(i + k) * stride];
            out[i * stride] = sum;
        }
    }
}

}  // namespace

// Matches the kernel's reach, ceil(3 * blur / 2), so the fade fits inside the image: blur 5 gives
// 8 pixels per side.
int shadowMargin(int blur) { return int(std::ceil(1.5 * std::max(0, blur))); }

QImage softShadow(QSize box, int radius, int blur)
{
    if (box.isEmpty() || box.width() > kLargest || box.height() > kLargest || radius < 0 || blur < 0 || blur > 200)
        return {};
    const int margin = shadowMargin(blur);
    const int width = box.width() + 2 * margin, height = box.height() + 2 * margin;

    QImage shape(width, height, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(margin, margin, box.width(), box.height()), radius, radius);
        painter.fillPath(path, Qt::black);
    }

    std::vector<float> alpha(std::size_t(width) * height), blurred(alpha.size());
    for (int y = 0; y < height; ++y) {
        const uchar *line = shape.constScanLine(y);
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y) * width + x] = line[x] / 255.0f;
    }
    // With no blur, sigma would be 0. The second pass writes back into `alpha`, so the result is
    // there either way.
    if (blur > 0) {
        const std::vector<float> kernel = gaussianKernel(blur / 2.0f);
        blurPass(alpha, blurred, height, width, width, 1, kernel);
        blurPass(blurred, alpha, width, height, 1, width, kernel);
    }

    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(0, 0, 0, qBound(0, int(std::lround(alpha[std::size_t(y) * width + x] * 255)), 255));
    }
    return shadow;
}

QImage ShadowImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    int values[4] = {};
    bool ok = parts.size() == 4;
    // The first part that is not an integer clears `ok` and stops the loop; "100/40/12/8" gives a
    // 124 by 64 image.
    for (int i = 0; ok && i < 4; ++i)
        values[i] = parts[i].toInt(&ok);
    const QImage image = ok ? softShadow(QSize(values[0], values[1]), values[2], values[3]) : QImage();
    if (size)
        *size = image.size();
    return image;
}

}  // namespace rivanta
