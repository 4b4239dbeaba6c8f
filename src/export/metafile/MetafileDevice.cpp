/*
 * Makes a QPaintDevice whose painting becomes metafile records: the constructor picks the enhanced
 * or classic recorder by format and builds the paint engine over it, QPainter draws through
 * paintEngine(), and metafile() has the recorder close and assemble the file.
 */
#include "export/metafile/MetafileDevice.h"

#include "export/metafile/EmfRecorder.h"
#include "export/metafile/MetafilePaintEngine.h"
#include "export/metafile/WmfRecorder.h"

#include <cmath>

namespace kestrane::exporting {

namespace {
constexpr int kDotsPerInch = 96;
constexpr double kMillimetresPerInch = 25.4;

// Any format but Enhanced, that is Classic, gets the classic recorder.
std::unique_ptr<MetafileRecorder> makeRecorder(MetafileFormat format, QSize size) {
    if (format == MetafileFormat::Enhanced)
        return std::make_unique<EmfRecorder>(size);
    return std::make_unique<WmfRecorder>(size);
}
} // namespace

// Members are built in declaration order, so m_recorder exists before the engine takes a reference
// to it, and the engine is destroyed before the recorder.
MetafileDevice::MetafileDevice(MetafileFormat format, QSize size)
    : m_size(size), m_recorder(makeRecorder(format, size)),
      m_engine(std::make_unique<MetafilePaintEngine>(*m_recorder)) {}

MetafileDevice::~MetafileDevice() = default;

QPaintEngine* MetafileDevice::paintEngine() const {
    return m_engine.get();
}

QByteArray MetafileDevice::metafile() {
    return m_recorder->finish();
}

// Physical size follows from the fixed 96 pixels per inch: 794 × 1123 pixels give lround(794 ×
// 25.4 / 96) = 210 by lround(1123 × 25.4 / 96) = 297 millimetres.
int MetafileDevice::metric(PaintDeviceMetric metric) const {
    const auto millimetres = [](int pixels) {
        return int(std::lround(pixels * kMillimetresPerInch / kDotsPerInch));
    };
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        return millimetres(m_size.width());
    case PdmHeightMM:
        return millimetres(m_size.height());
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return kDotsPerInch;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace kestrane::exporting
