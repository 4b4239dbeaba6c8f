#pragma once
// The options dialog of the Rich Text export, "RTF 导出选项": whether pictures and frames
// are exported, the pictures' format ("JPG", "PNG") and the JPEG quality (enabled only for
// "JPG").
#include "export/image/TRMExportOptionsForm.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace kestrane::exporting {

class TRMRTFExport;

class TRMRTFExportForm : public TRMExportOptionsForm {
    Q_OBJECT
public:
    explicit TRMRTFExportForm(const TRMRTFExport& filter, QWidget* parent = nullptr);

    void apply(TRMRTFExport& filter) const;

private:
    QCheckBox* m_images = nullptr;
    QCheckBox* m_frames = nullptr;
    QComboBox* m_imageFormat = nullptr;
    QSpinBox* m_quality = nullptr;
};

} // namespace kestrane::exporting
