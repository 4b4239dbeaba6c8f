/*
 * Turns QPainter calls into recorder calls in device pixels. updateState keeps the painter's pen,
 * brush, font, transform and clip. Each draw method maps its coordinates through the transform,
 * states the clip, pen, brush or font it needs to the recorder, and then records one drawing. The
 * helpers in the anonymous namespace translate Qt's colours, pen and brush styles, font sizes and
 * text widths into the metafile's logical objects. Rectangles and ellipses keep their own records
 * only while the transform neither turns nor shears; otherwise they go as polygons.
 */
#include "export/metafile/MetafilePaintEngine.h"

#include "export/metafile/MetafileRecorder.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <cmath>
#include <numbers>

namespace kestrane::exporting {

namespace {

constexpr double kDotsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;

// Alpha is dropped; red 255, green 128, blue 0 pack as 0x000080FF.
quint32 colourRef(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return quint32(rgb.red()) | quint32(rgb.green()) << 8 | quint32(rgb.blue()) << 16;
}

// The dash style nearest a pen's: custom patterns by the number of their parts.
quint16 penStyle(const QPen& pen) {
    switch (pen.style()) {
    case Qt::NoPen:
        return PS_NULL;
    case Qt::DashLine:
        return PS_DASH;
    case Qt::DotLine:
        return PS_DOT;
    case Qt::DashDotLine:
        return PS_DASHDOT;
    case Qt::DashDotDotLine:
        return PS_DASHDOTDOT;
    // Qt's dash patterns alternate dash and gap in pen widths: six or more entries read as
    // dash-dot-dot, four or five as dash-dot, and a shorter pattern is dotted only when its first
    // dash is at most 1.5, so {1, 2} gives PS_DOT, {4, 2} gives PS_DASH, and an empty pattern
    // gives PS_DASH.
    case Qt::CustomDashLine: {
        const QList<qreal> pattern = pen.dashPattern();
        if (pattern.size() >= 6)
            return PS_DASHDOTDOT;
        if (pattern.size() >= 4)
            return PS_DASHDOT;
        return !pattern.isEmpty() && pattern[0] <= 1.5 ? PS_DOT : PS_DASH;
    }
    // Solid lines and any other style draw solid.
    default:
        return PS_SOLID;
    }
}

LogicalBrush logicalBrush(const QBrush& brush) {
    // The colour is set for every style, the null one included; hatched styles keep it as the
    // colour of the hatch lines.
    LogicalBrush b;
    b.colour = colourRef(brush.color());
    switch (brush.style()) {
    case Qt::NoBrush:
        b.style = BS_NULL;
        break;
    case Qt::HorPattern:
        b.style = BS_HATCHED;
        b.hatch = HS_HORIZONTAL;
        break;
    case Qt::VerPattern:
        b.style = BS_HATCHED;
        b.hatch = HS_VERTICAL;
        break;
    case Qt::CrossPattern:
        b.style = BS_HATCHED;
        b.hatch = HS_CROSS;
        break;
    case Qt::BDiagPattern:
        b.style = BS_HATCHED;
        b.hatch = HS_BDIAGONAL;
        break;
    case Qt::FDiagPattern:
        b.style = BS_HATCHED;
        b.hatch = HS_FDIAGONAL;
        break;
    case Qt::DiagCrossPattern:
        b.style = BS_HATCHED;
        b.hatch = HS_DIAGCROSS;
        break;
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern:
    case Qt::ConicalGradientPattern:
        // A gradient as its first colour.
        if (brush.gradient() && !brush.gradient()->stops().isEmpty())
            b.colour = colourRef(brush.gradient()->stops().first().second);
        break;
    default: // solid, dense and texture patterns: the colour
        break;
    }
    // A fully transparent plain brush draws nothing; gradient brushes are left out of this test,
    // so they keep the colour of their first stop.
    if (brush.style() != Qt::NoBrush && brush.color().alpha() == 0 && !brush.gradient())
        b.style = BS_NULL;
    return b;
}

// The font's em height in pixels at 96 dots per inch.
double emPixels(const QFont& font) {
    // A pixel-sized font keeps its size; a point-sized one converts at 96/72, so 12 pt gives 16
    // pixels.
    return font.pixelSize() > 0 ? font.pixelSize()
                                : font.pointSizeF() * kDotsPerInch / kPointsPerInch;
}

// The advance of every UTF-16 unit of `text`, the last units of a surrogate pair taking
// none, scaled so that they add up to `total` device pixels and rounded without drift.
QList<int> characterAdvances(const QFont& font, const QString& text, double total) {
    // A surrogate pair is measured as one two-unit string, and its advance is stored in its first
    // unit.
    const QFontMetricsF metrics(font);
    std::vector<double> natural(size_t(text.size()), 0.0);
    double sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        natural[size_t(i)] = metrics.horizontalAdvance(text.mid(i, pair ? 2 : 1));
        sum += natural[size_t(i)];
        if (pair)
            ++i;
    }
    // Rounding the running position instead of each advance keeps the sum at lround(total). For
    // example, natural advances 5, 5, 5 spread over 16 give positions 5.33, 10.67 and 16, which
    // round to 5, 11 and 16, so the advances are 5, 6 and 5. When nothing measures wider than
    // zero, the factor is 0 and every advance is 0.
    const double factor = sum > 0 ? total / sum : 0;
    QList<int> advances;
    double at = 0;
    int placed = 0;
    for (const double a : natural) {
        at += a * factor;
        const int next = int(std::lround(at));
        advances << next - placed;
        placed = next;
    }
    return advances;
}

} // namespace

// Claiming every feature tells QPainter to hand primitives here with the transform in the state,
// rather than emulating features itself.
MetafilePaintEngine::MetafilePaintEngine(MetafileRecorder& recorder)
    : QPaintEngine(AllFeatures), m_recorder(recorder) {}

// No setup is needed; the recorder takes records from its construction on.
bool MetafilePaintEngine::begin(QPaintDevice*) {
    setActive(true);
    return true;
}

bool MetafilePaintEngine::end() {
    setActive(false);
    return true;
}

// Only the parts flagged dirty change. The transform is taken before the clip, so a clip arriving
// with a new transform is mapped by that new transform.
void MetafilePaintEngine::updateState(const QPaintEngineState& state) {
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyFont)
        m_font = state.font();
    if (flags & DirtyTransform)
        m_transform = state.transform();
    if (flags & DirtyClipEnabled)
        m_clipEnabled = state.isClipEnabled();
    // A clip comes in the coordinates of the transform that holds when it is set.
    if (flags & DirtyClipRegion)
        applyClip(state.clipOperation(), m_transform.map(state.clipRegion()));
    // A clip path is flattened in device pixels and rounded to whole points, and it keeps its own
    // fill rule; curved clips thus become polygonal regions.
    if (flags & DirtyClipPath)
        applyClip(state.clipOperation(),
                  QRegion(m_transform.map(state.clipPath()).toFillPolygon().toPolygon(),
                          state.clipPath().fillRule()));
}

void MetafilePaintEngine::applyClip(Qt::ClipOperation operation, const QRegion& deviceRegion) {
    switch (operation) {
    case Qt::NoClip:
        m_clip.reset();
        break;
    case Qt::ReplaceClip:
        m_clip = deviceRegion;
        break;
    case Qt::IntersectClip:
        // Intersecting while no clip is set simply takes the new region.
        m_clip = m_clip ? *m_clip & deviceRegion : deviceRegion;
        break;
    }
}

// Only the bounding rectangle reaches the recorder, so a clip of two separate squares clips to the
// box around both. A disabled or absent clip passes none, and the recorder then restores the state
// saved before its clip.
void MetafilePaintEngine::prepareClip() {
    m_recorder.useClip(m_clipEnabled && m_clip ? std::optional(m_clip->boundingRect())
                                               : std::nullopt);
}

void MetafilePaintEngine::prepareFigure(bool withPen, bool withBrush) {
    // The clip goes first because changing it restores the saved state and clears the recorder's
    // recorded modes; a mode stated before it, such as the background mode below, would be undone.
    prepareClip();
    LogicalPen pen;
    // The pen is null when the figure takes none or when the pen's colour is fully transparent.
    pen.style = withPen && m_pen.color().alpha() > 0 ? penStyle(m_pen) : quint16(PS_NULL);
    // A non-cosmetic width scales with the square root of the determinant's size: scaling by 2
    // gives determinant 4, so width 1.5 becomes 3. A cosmetic width is already in device pixels,
    // and width 0 stays 0, the one-pixel pen.
    const double scale = std::sqrt(std::abs(m_transform.determinant()));
    pen.width = m_pen.isCosmetic() ? int(std::lround(m_pen.widthF()))
                                   : int(std::lround(m_pen.widthF() * scale));
    // Every null pen gets colour 0 so that null pens compare equal, and a change of the unused
    // colour records no new pen.
    pen.colour = pen.style == PS_NULL ? 0 : colourRef(m_pen.color());
    m_recorder.usePen(pen);
    LogicalBrush brush = withBrush ? logicalBrush(m_brush) : LogicalBrush{BS_NULL, 0, 0};
    m_recorder.useBrush(brush);
    // Leaves the gaps between hatch lines unfilled; the mode is stated only for hatched brushes.
    if (brush.style == BS_HATCHED)
        m_recorder.useBackgroundMode(TRANSPARENT);
}

// Covers rotation, shear and projection; a box mapped through these is no longer that same upright
// rectangle.
bool MetafilePaintEngine::turned() const {
    return m_transform.type() > QTransform::TxScale;
}

QPolygon MetafilePaintEngine::toDevice(const QPolygonF& polygon) const {
    return m_transform.map(polygon).toPolygon();
}

void MetafilePaintEngine::figure(const QPolygonF& polygon, bool closed, Qt::FillRule rule) {
    // Fewer than two points draw nothing.
    if (polygon.size() < 2)
        return;
    // An open line takes only the pen; a closed figure also takes the brush and states its fill
    // rule before the polygon.
    prepareFigure(true, closed);
    if (!closed) {
        m_recorder.polyline(toDevice(polygon));
        return;
    }
    m_recorder.usePolyFillMode(rule == Qt::WindingFill ? WINDING : ALTERNATE);
    m_recorder.polygon(toDevice(polygon));
}

// A rectangle with an outline as a rectangle record; a fill alone as a polygon, which every
// reader fills exactly to its edges.
void MetafilePaintEngine::drawRects(const QRectF* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const QRectF& r = rects[i];
        // A turned rectangle also goes as a polygon, with its four corners mapped one by one.
        if (m_pen.style() != Qt::NoPen && !turned()) {
            prepareFigure(true, true);
            // mapRect, then toRect, rounds the mapped box to whole pixels.
            m_recorder.rectangle(m_transform.mapRect(r).toRect());
        } else {
            figure(QPolygonF{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}, true,
                   Qt::OddEvenFill);
        }
    }
}

void MetafilePaintEngine::drawRects(const QRect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const QRectF r(rects[i]);
        drawRects(&r, 1);
    }
}

void MetafilePaintEngine::drawLines(const QLineF* lines, int count) {
    for (int i = 0; i < count; ++i)
        figure(QPolygonF{lines[i].p1(), lines[i].p2()}, false, Qt::OddEvenFill);
}

void MetafilePaintEngine::drawLines(const QLine* lines, int count) {
    for (int i = 0; i < count; ++i) {
        const QLineF line(lines[i]);
        drawLines(&line, 1);
    }
}

void MetafilePaintEngine::drawEllipse(const QRectF& rect) {
    // A turned ellipse goes as a path, which drawPath flattens into polygons.
    if (turned()) {
        QPainterPath path;
        path.addEllipse(rect);
        drawPath(path);
        return;
    }
    prepareFigure(true, true);
    m_recorder.ellipse(m_transform.mapRect(rect).toRect());
}

// The fill as one polygon set without outline, then each subpath's outline as a line.
void MetafilePaintEngine::drawPath(const QPainterPath& path) {
    if (m_brush.style() != Qt::NoBrush) {
        QList<QPolygon> polygons;
        // toFillPolygons maps through the transform, so the points are already in device pixels;
        // pieces of fewer than three points enclose nothing and are dropped.
        for (const QPolygonF& p : path.toFillPolygons(m_transform))
            if (p.size() > 2)
                polygons << p.toPolygon();
        if (!polygons.isEmpty()) {
            // The fill takes no pen, so each outline is drawn only once, below.
            prepareFigure(false, true);
            m_recorder.usePolyFillMode(path.fillRule() == Qt::WindingFill ? WINDING : ALTERNATE);
            if (polygons.size() == 1)
                m_recorder.polygon(polygons.first());
            else
                m_recorder.polyPolygon(polygons);
        }
    }
    if (m_pen.style() == Qt::NoPen)
        return;
    // Each subpath's outline becomes its own polyline, with the pen but no brush.
    for (const QPolygonF& p : path.toSubpathPolygons(m_transform)) {
        if (p.size() < 2)
            continue;
        prepareFigure(true, false);
        m_recorder.polyline(p.toPolygon());
    }
}

void MetafilePaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    const QPolygonF polygon(QList<QPointF>(points, points + count));
    // Polyline mode draws an open line; winding mode fills by the winding rule, and odd-even and
    // convex modes fill by the alternate rule.
    figure(polygon, mode != PolylineMode, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
}

void MetafilePaintEngine::drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) {
    QPolygonF polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPointF(points[i]);
    // The integer points are widened to floating point and take the same path.
    drawPolygon(polygon.constData(), count, mode);
}

// Text as text: the font at the transform's size and angle, base line at the origin, the
// characters spread over the width Qt laid them out in.
void MetafilePaintEngine::drawTextItem(const QPointF& origin, const QTextItem& item) {
    const QString text = item.text();
    // The text colour is the pen's, so text under NoPen is not drawn.
    if (text.isEmpty() || m_pen.style() == Qt::NoPen)
        return;
    const QFont& font = item.font();
    // These are the lengths of the transformed unit x and y axes; with a scale of 2 both are 2,
    // and a 12 pt font gets height -32.
    const double scaleX = std::hypot(m_transform.m11(), m_transform.m12());
    const double scaleY = std::hypot(m_transform.m21(), m_transform.m22());
    LogicalFont logical;
    logical.height = -int(std::lround(emPixels(font) * scaleY));
    // This is the angle of the transformed x axis, turned counter-clockwise because device y grows
    // downward: QTransform().rotate(90) has m11 = 0 and m12 = 1, and gives escapement -900.
    logical.escapement = int(
        std::lround(std::atan2(-m_transform.m12(), m_transform.m11()) * 1800.0 / std::numbers::pi));
    logical.weight = font.weight();
    logical.italic = font.italic();
    logical.underline = font.underline();
    logical.strikeOut = font.strikeOut();
    logical.face = font.family();
    // The clip is stated before the font and modes, as in prepareFigure, so that its restore
    // cannot undo them.
    prepareClip();
    m_recorder.useFont(logical);
    m_recorder.useTextColour(colourRef(m_pen.color()));
    m_recorder.useBackgroundMode(TRANSPARENT);
    m_recorder.useTextAlign(TA_BASELINE);
    // Qt's laid-out width, scaled along the base line, is spread over the characters, so the text
    // spans in the metafile what it spanned for the painter.
    m_recorder.text(m_transform.map(origin).toPoint(), text,
                    characterAdvances(font, text, item.width() * scaleX));
}

void MetafilePaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap,
                                     const QRectF& source) {
    // Pixmaps go through drawImage as images.
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

// The part of the picture shown, as a 24-bit bitmap stretched into the target's device
// rectangle (its bounding rectangle when the transform turns it).
void MetafilePaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                                    Qt::ImageConversionFlags) {
    // toAlignedRect widens the source to whole pixels; when that covers the whole image, no copy
    // is made.
    const QImage part =
        source.toAlignedRect() == image.rect() ? image : image.copy(source.toAlignedRect());
    // A null picture draws nothing.
    if (part.isNull())
        return;
    prepareClip();
    // mapRect gives the bounding box of the mapped target, so a turned picture fills that box
    // upright.
    m_recorder.stretchBitmap(m_transform.mapRect(target).toRect(), trueColourBitmap(part),
                             part.size());
}

} // namespace kestrane::exporting
