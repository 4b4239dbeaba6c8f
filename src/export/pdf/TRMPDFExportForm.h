#pragma once
// The options dialog of the PDF export, "PDF 导出选项": image format ("JPG", "BMP"), JPEG
// quality (enabled only for "JPG"), pixel format and compression, and "文本可搜索", which
// writes real text and vector frames instead of page pictures (the picture options then
// have nothing to do and are disabled).
#include "export/image/TRMExportOptionsForm.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace kestrane::exporting {

class TRMPDFExport;

class TRMPDFExportForm : public TRMExportOptionsForm {
    Q_OBJECT
public:
    explicit TRMPDFExportForm(const TRMPDFExport& filter, QWidget* parent = nullptr);

    // The dialog's values into the filter's options.
    void apply(TRMPDFExport& filter) const;

private:
    void updateQualityEnabled();

    QComboBox* m_imageFormat = nullptr;
    QSpinBox* m_quality = nullptr;
    QComboBox* m_pixelFormat = nullptr;
    QComboBox* m_compression = nullptr;
    QCheckBox* m_searchable = nullptr;
};

} // namespace kestrane::exporting
