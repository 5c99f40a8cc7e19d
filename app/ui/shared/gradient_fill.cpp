/*
 * Paints a rounded gradient box into an image and gives it to the scene graph as a texture. The
 * setters, a new size and a new pixel ratio go through repaint(), which sets m_stale and asks for
 * an update. updatePaintNode() calls image() only while m_stale is set and otherwise draws the
 * texture it already has.
 */
#include "gradient_fill.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>

namespace rivanta {

namespace {
QColor colourOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return QColor(value.toString());
    return value.value<QColor>();
}
}  // namespace

GradientFill::GradientFill(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
}

// The points are corners of the box, so the slope follows its shape: a 10 by 4 box from top right
// to bottom left runs from (10, 0) to (0, 4).
std::pair<QPointF, QPointF> GradientFill::line(QSizeF size, Direction direction)
{
    const qreal w = size.width(), h = size.height();
    switch (direction) {
    case TopLeftToBottomRight:
        return {{0, 0}, {w, h}};
    case TopToBottom:
        return {{0, 0}, {0, h}};
    case TopRightToBottomLeft:
        break;
    }
    return {{w, 0}, {0, h}};
}

void GradientFill::setColors(const QVariantList &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    // Converted once here, so that painting does not parse colour texts again.
    m_stops.clear();
    for (const QVariant &colour : colors)
        m_stops.append(colourOf(colour));
    emit colorsChanged();
    repaint();
}

void GradientFill::setPositions(const QVariantList &positions)
{
    if (positions == m_positions)
        return;
    m_positions = positions;
    emit positionsChanged();
    repaint();
}

void GradientFill::setDirection(Direction direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    emit lineChanged();
    repaint();
}

void GradientFill::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    repaint();
}

void GradientFill::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone changes no pixels and keeps the texture. A new size also moves the end points,
    // hence lineChanged().
    if (newGeometry.size() != oldGeometry.size()) {
        emit lineChanged();
        repaint();
    }
}

void GradientFill::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged)
        repaint();
    else if (change == ItemVisibleHasChanged && isVisible())
        update();  // paints what changed while hidden
}

void GradientFill::repaint()
{
    m_stale = true;
    update();
}

QSGNode *GradientFill::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    auto *imageNode = static_cast<QSGImageNode *>(node);
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Whole pixels at one to one, the box drawn at its exact size within them: a scaled image would
    // blur the edges of a box of fractional size.
    const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
    // Hidden, it keeps what it drew for when it shows again, but draws nothing new.
    if (!isVisible() && imageNode && !m_stale)
        return imageNode;
    // With nothing to draw, the old node has to be deleted here before null is returned. The flag
    // is set again because the texture goes with it.
    if (!isVisible() || m_stops.isEmpty() || pixels.isEmpty() || !window()) {
        delete imageNode;
        m_stale = true;
        return nullptr;
    }
    if (!imageNode) {
        imageNode = window()->createImageNode();
        // The node frees its texture when it is deleted or given another one.
        imageNode->setOwnsTexture(true);
        imageNode->setFiltering(QSGTexture::Nearest);  // drawn one to one
        m_stale = true;
    }
    if (m_stale) {
        // The texture takes over the pixels: no copy is kept here.
        imageNode->setTexture(window()->createTextureFromImage(image(pixels, ratio), QQuickWindow::TextureHasAlphaChannel));
        m_stale = false;
    }
    // The rectangle covers the whole pixels rather than the item: 10.5 wide at a ratio of 1.5
    // gives 16 pixels, so about 10.67 wide.
    imageNode->setRect(QRectF(QPointF(0, 0), QSizeF(pixels) / ratio));
    return imageNode;
}

QImage GradientFill::image(QSize pixels, qreal ratio) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // From here the painter works in the item's own units, so width(), height() and the radius
    // need no scaling.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, and those outside the rounded corners are never
    // painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const auto [from, to] = line(size(), m_direction);
    QLinearGradient gradient(from, to);
    const qsizetype count = m_stops.size();
    // Positions count only when there is one for each colour, so a mismatch while the two lists
    // are set one after the other falls back to even spacing.
    const bool placed = m_positions.size() == count;
    for (qsizetype i = 0; i < count; ++i) {
        // Three colours sit at 0, 0.5 and 1. A single one is put at 0, which avoids dividing by
        // zero.
        const qreal at = placed ? m_positions[i].toReal() : count == 1 ? 0 : qreal(i) / qreal(count - 1);
        gradient.setColorAt(std::clamp(at, 0.0, 1.0), m_stops[i]);
    }
    // As a Rectangle does: the radius is at most half the shorter side.
    const qreal r = std::clamp(m_radius, 0.0, std::min(width(), height()) / 2);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), r, r);
    painter.end();
    return image;
}

}  // namespace rivanta
