#pragma once
// The options dialog of the JPEG export, "Jpeg 图片导出选项": grey, progressive encoding,
// quality, scales and pixel format.
#include "export/graphic/TRMGraphicExportForm.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace kestrane::exporting {

class TRMJPEGExport;

class TRMJPEGExportForm : public TRMGraphicExportForm {
    Q_OBJECT
public:
    explicit TRMJPEGExportForm(const TRMJPEGExport& filter, QWidget* parent = nullptr);

protected:
    void applyOwn(TRMGraphicExport& filter) const override;

private:
    QCheckBox* m_grayscale = nullptr;
    QCheckBox* m_progressive = nullptr;
    QSpinBox* m_quality = nullptr;
    QComboBox* m_pixelFormat = nullptr;
};

} // namespace kestrane::exporting
