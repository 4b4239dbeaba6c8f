/*
 * Builds the JPEG options dialog preset from the filter, and on OK copies grey, progressive
 * encoding, quality and pixel format back into it.
 */
#include "export/graphic/TRMJPEGExportForm.h"

#include "export/graphic/TRMJPEGExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace kestrane::exporting {

TRMJPEGExportForm::TRMJPEGExportForm(const TRMJPEGExport& filter, QWidget* parent)
    : TRMGraphicExportForm(QStringLiteral("TRMJPEGExportForm"), QStringLiteral("Jpeg 图片导出选项"),
                           parent) {
    m_grayscale = new QCheckBox(QStringLiteral("灰度"), this);
    m_grayscale->setObjectName(QStringLiteral("chkGrayscale"));
    m_grayscale->setChecked(filter.Grayscale);
    addRow(m_grayscale);
    // This box sets ProgressiveEncoding.
    m_progressive = new QCheckBox(QStringLiteral("显示编码进度"), this);
    m_progressive->setObjectName(QStringLiteral("chkProgressive"));
    m_progressive->setChecked(filter.ProgressiveEncoding);
    addRow(m_progressive);
    m_quality = makeQualityEdit(filter.Quality);
    // The tooltip reads 1 as most compression and 100 as best quality.
    m_quality->setToolTip(QStringLiteral("1 = 最大压缩, 100 = 最高质量"));
    addRow(QStringLiteral("质量"), m_quality);
    addScaleRow(filter.ScaleX, filter.ScaleY);
    m_pixelFormat = makePixelFormatList(filter.PixelFormat);
    addRow(QStringLiteral("分辨率:"), m_pixelFormat);
}

void TRMJPEGExportForm::applyOwn(TRMGraphicExport& filter) const {
    // The cast relies on the filter being the TRMJPEGExport this form was made for.
    auto& jpeg = static_cast<TRMJPEGExport&>(filter);
    jpeg.Grayscale = m_grayscale->isChecked();
    jpeg.ProgressiveEncoding = m_progressive->isChecked();
    jpeg.Quality = m_quality->value();
    // The list's row index becomes the format, so its rows must follow the enum's order.
    jpeg.PixelFormat = TRMPixelFormat(m_pixelFormat->currentIndex());
}

} // namespace kestrane::exporting
