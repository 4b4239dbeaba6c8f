#pragma once
// The paint engine of the metafile device: every QPainter call becomes metafile records in
// device pixels. The engine takes the painter's transform itself (so text stays text when
// scaled or turned, and an unturned ellipse stays an ellipse), turns Qt's pens, brushes and
// fonts into the metafile's objects, and keeps the clip as the bounding rectangle of the
// painter's clip region. Paths become polygons; pictures become bitmaps.
#include <QBrush>
#include <QFont>
#include <QPaintEngine>
#include <QPen>
#include <QRegion>
#include <QTransform>
#include <optional>

namespace kestrane::exporting {

class MetafileRecorder;

class MetafilePaintEngine : public QPaintEngine {
public:
    explicit MetafilePaintEngine(MetafileRecorder& recorder);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override;

    void drawRects(const QRectF* rects, int count) override;
    void drawRects(const QRect* rects, int count) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawLines(const QLine* lines, int count) override;
    void drawEllipse(const QRectF& rect) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override;
    void drawTextItem(const QPointF& origin, const QTextItem& item) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override;

private:
    void applyClip(Qt::ClipOperation operation, const QRegion& deviceRegion);
    // The clip in the recorder; and the pen and brush of a figure.
    void prepareClip();
    void prepareFigure(bool withPen, bool withBrush);
    bool turned() const;
    QPolygon toDevice(const QPolygonF& polygon) const;
    // A filled, outlined polygon, or an open line when `closed` is false.
    void figure(const QPolygonF& polygon, bool closed, Qt::FillRule rule);

    MetafileRecorder& m_recorder;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
    bool m_clipEnabled = false;
    std::optional<QRegion> m_clip; // in device pixels
};

} // namespace kestrane::exporting
