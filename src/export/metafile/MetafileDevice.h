#pragma once
// A paint device that records what a QPainter draws as a Windows metafile of W × H pixels at
// 96 pixels per inch: an enhanced metafile or a classic one. Paint on it, end the painter,
// then take the file's bytes.
//
//     MetafileDevice device(MetafileFormat::Enhanced, QSize(794, 1123));
//     QPainter painter(&device);
//     ...
//     painter.end();
//     const QByteArray emf = device.metafile();
#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <memory>

namespace kestrane::exporting {

class MetafilePaintEngine;
class MetafileRecorder;

enum class MetafileFormat { Enhanced, Classic };

class MetafileDevice : public QPaintDevice {
public:
    MetafileDevice(MetafileFormat format, QSize size);
    ~MetafileDevice() override;

    QPaintEngine* paintEngine() const override;
    // The whole file, once no painter is active on the device.
    QByteArray metafile();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<MetafileRecorder> m_recorder;
    std::unique_ptr<MetafilePaintEngine> m_engine;
};

} // namespace kestrane::exporting
