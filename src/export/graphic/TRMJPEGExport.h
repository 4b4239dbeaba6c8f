#pragma once
// Every prepared page as a JPEG file, registered as "JPEG Image File (*.jpg)" with the mask
// "*.jpg". The page is drawn onto a bitmap of the chosen colour depth and encoded through
// libjpeg with the quality, in grey or colour, progressive or baseline.
#include "export/graphic/TRMGraphicExport.h"
#include "export/image/TRMPixelFormat.h"

namespace kestrane::exporting {

class TRMJPEGExport : public TRMGraphicExport {
    Q_OBJECT
public:
    explicit TRMJPEGExport(QObject* parent = nullptr);

    bool Grayscale = false;
    bool ProgressiveEncoding = true;
    int Quality = 100;
    TRMPixelFormat PixelFormat = pf24bit;

protected:
    std::unique_ptr<TRMGraphicExportForm> makeOptionsForm() const override;
    void writePage(QIODevice& output) override;
};

} // namespace kestrane::exporting
