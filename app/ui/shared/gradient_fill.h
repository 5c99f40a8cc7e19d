#pragma once

#include <QColor>
#include <QList>
#include <QImage>
#include <QPointF>
#include <QQuickItem>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <utility>

namespace rivanta {

// A rounded box filled with a linear gradient between two corners (or top to bottom), which a
// Rectangle cannot draw: its gradients run only across or down. The direction is physical, so a
// right-to-left layout leaves it where it is. Each item paints once per size and look; a frame
// only draws its texture. A hidden item paints nothing: a kept page built in idle time holds no
// pixels until it is shown (a painted item would paint it, and keep it twice over with the
// software renderer), and one shown before keeps its image for its return until its look changes.
class GradientFill : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    // Colours from the gradient's start to its end; a colour may be given as text ("#42D69A").
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)
    // Where each colour sits, 0 to 1; none gives them even spacing.
    Q_PROPERTY(QVariantList positions READ positions WRITE setPositions NOTIFY positionsChanged)
    Q_PROPERTY(Direction direction READ direction WRITE setDirection NOTIFY lineChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // The gradient's end points in the item's own coordinates.
    Q_PROPERTY(QPointF start READ start NOTIFY lineChanged)
    Q_PROPERTY(QPointF end READ end NOTIFY lineChanged)

public:
    enum Direction { TopRightToBottomLeft, TopLeftToBottomRight, TopToBottom };
    Q_ENUM(Direction)

    explicit GradientFill(QQuickItem *parent = nullptr);

    // The start and end points of the gradient over a box of `size`.
    static std::pair<QPointF, QPointF> line(QSizeF size, Direction direction);

    QVariantList colors() const { return m_colors; }
    void setColors(const QVariantList &colors);
    QVariantList positions() const { return m_positions; }
    void setPositions(const QVariantList &positions);
    Direction direction() const { return m_direction; }
    void setDirection(Direction direction);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QPointF start() const { return line(size(), m_direction).first; }
    QPointF end() const { return line(size(), m_direction).second; }

signals:
    void colorsChanged();
    void positionsChanged();
    void radiusChanged();
    void lineChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

private:
    void repaint();
    QImage image(QSize pixels, qreal ratio) const;

    bool m_stale = true;
    QVariantList m_colors, m_positions;
    QList<QColor> m_stops;
    Direction m_direction = TopRightToBottomLeft;
    qreal m_radius = 0;
};

}  // namespace rivanta
