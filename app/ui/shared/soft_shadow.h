#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QSize>

namespace rivanta {

// The shadow of a rounded box of `box` size: black, its edge blurred as a Gaussian whose spread
// is `blur` (standard deviation blur / 2), on a transparent image larger than the box by
// shadowMargin(blur) on every side. Alpha is full under the box; the caller sets the strength.
QImage softShadow(QSize box, int radius, int blur);
int shadowMargin(int blur);

// Serves softShadow to QML as "image://<kImageProvider>/<width>/<height>/<radius>/<blur>". Each
// size is drawn once and kept by the engine, so a frame only draws a texture.
class ShadowImageProvider : public QQuickImageProvider {
public:
    static constexpr const char *kImageProvider = "rivanta-shadow";
    ShadowImageProvider() : QQuickImageProvider(Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

}  // namespace rivanta
