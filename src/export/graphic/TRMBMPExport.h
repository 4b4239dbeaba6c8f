#pragma once
// Every prepared page as a Windows bitmap file, registered as "位图文件(*.bmp)" with the mask
// "*.bmp". Monochrome keeps black and white alone; the pixel format gives the file's depth.
#include "export/graphic/TRMGraphicExport.h"
#include "export/image/TRMPixelFormat.h"

namespace kestrane::exporting {

class TRMBMPExport : public TRMGraphicExport {
    Q_OBJECT
public:
    explicit TRMBMPExport(QObject* parent = nullptr);

    bool Monochrome = false;
    TRMPixelFormat PixelFormat = pf24bit;

protected:
    std::unique_ptr<TRMGraphicExportForm> makeOptionsForm() const override;
    void writePage(QIODevice& output) override;
};

} // namespace kestrane::exporting
