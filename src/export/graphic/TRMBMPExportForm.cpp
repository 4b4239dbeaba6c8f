/*
 * Builds the bitmap options dialog preset from the filter, and on OK copies the check box and the
 * pixel-format list back into it.
 */
#include "export/graphic/TRMBMPExportForm.h"

#include "export/graphic/TRMBMPExport.h"

#include <QCheckBox>
#include <QComboBox>

namespace kestrane::exporting {

TRMBMPExportForm::TRMBMPExportForm(const TRMBMPExport& filter, QWidget* parent)
    : TRMGraphicExportForm(QStringLiteral("TRMBMPExportForm"), QStringLiteral("BMP 图片导出选项"),
                           parent) {
    m_monochrome = new QCheckBox(QStringLiteral("单色"), this);
    m_monochrome->setObjectName(QStringLiteral("chkMonochrome"));
    m_monochrome->setChecked(filter.Monochrome);
    addRow(m_monochrome);
    addScaleRow(filter.ScaleX, filter.ScaleY);
    m_pixelFormat = makePixelFormatList(filter.PixelFormat);
    addRow(QStringLiteral("分辨率:"), m_pixelFormat);
}

void TRMBMPExportForm::applyOwn(TRMGraphicExport& filter) const {
    // The cast relies on the filter being the TRMBMPExport this form was made for, as
    // runOptionsDialog passes it.
    auto& bmp = static_cast<TRMBMPExport&>(filter);
    bmp.Monochrome = m_monochrome->isChecked();
    // The list's row index becomes the format, so its rows must follow the enum's order.
    bmp.PixelFormat = TRMPixelFormat(m_pixelFormat->currentIndex());
}

} // namespace kestrane::exporting
