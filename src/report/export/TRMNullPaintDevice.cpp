/*
 * Gives a painter a device that records nothing. The device answers size and resolution queries
 * from the size it was built with, at 96 dots per inch. Its engine accepts every drawing call and
 * discards it. The device creates and owns that one engine, and every paintEngine call returns the
 * same one.
 */
#include "report/export/TRMNullPaintDevice.h"

#include <QPaintEngine>
#include <climits>

namespace kestrane::report {

namespace {

constexpr int kDpi = 96;

// Claims every feature, so that the painter hands every call over as it is instead of
// turning text and pictures into paths and images first, and then drops it.
class NullPaintEngine : public QPaintEngine {
public:
    NullPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    Type type() const override { return QPaintEngine::User; }
};

} // namespace

TRMNullPaintDevice::TRMNullPaintDevice(QSize size)
    : m_size(size), m_engine(std::make_unique<NullPaintEngine>()) {}

TRMNullPaintDevice::~TRMNullPaintDevice() = default;

QPaintEngine* TRMNullPaintDevice::paintEngine() const {
    return m_engine.get();
}

int TRMNullPaintDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // Millimetres from pixels at 96 per inch, multiplied before dividing so the integer result
        // is truncated only once: a width of 794 pixels gives 794*254/960 = 210 mm.
        return m_size.width() * 254 / (kDpi * 10);
    case PdmHeightMM:
        return m_size.height() * 254 / (kDpi * 10);
    case PdmNumColors:
        // Claims the largest colour count an int can hold.
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return kDpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The scaled ratio is the ratio 1 times the fixed scale factor that QPaintDevice defines.
        return int(devicePixelRatioFScale());
    }
    // Any metric not listed above reads as zero.
    return 0;
}

} // namespace kestrane::report
