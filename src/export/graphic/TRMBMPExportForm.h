#pragma once
// The options dialog of the bitmap export, "BMP 图片导出选项": monochrome, scales and pixel
// format.
#include "export/graphic/TRMGraphicExportForm.h"

class QCheckBox;
class QComboBox;

namespace kestrane::exporting {

class TRMBMPExport;

class TRMBMPExportForm : public TRMGraphicExportForm {
    Q_OBJECT
public:
    explicit TRMBMPExportForm(const TRMBMPExport& filter, QWidget* parent = nullptr);

protected:
    void applyOwn(TRMGraphicExport& filter) const override;

private:
    QCheckBox* m_monochrome = nullptr;
    QComboBox* m_pixelFormat = nullptr;
};

} // namespace kestrane::exporting
