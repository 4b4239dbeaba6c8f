#pragma once
// A paint device that keeps nothing: a page drawn onto it costs only the layout of its texts.
// The export driver draws each page onto it once to collect the text lines the memos report.
// It measures like a screen of 96 pixels per inch, the resolution pages are laid out in.
#include <QPaintDevice>
#include <QSize>
#include <memory>

class QPaintEngine;

namespace kestrane::report {

class TRMNullPaintDevice : public QPaintDevice {
public:
    explicit TRMNullPaintDevice(QSize size);
    ~TRMNullPaintDevice() override;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<QPaintEngine> m_engine;
};

} // namespace kestrane::report
