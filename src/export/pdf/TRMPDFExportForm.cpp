/*
 * Builds the PDF export's options dialog from a TRMPDFExport's current options and writes the
 * edited values back with apply. The constructor seeds every widget from the filter, wires the
 * image format list and the searchable box to updateQualityEnabled, and runs it once so the
 * enabled states match the seeded values before the dialog is shown; apply then copies each
 * widget's value into the filter.
 */
#include "export/pdf/TRMPDFExportForm.h"

#include "export/pdf/TRMPDFExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPalette>
#include <QSpinBox>

namespace kestrane::exporting {

TRMPDFExportForm::TRMPDFExportForm(const TRMPDFExport& filter, QWidget* parent)
    : TRMExportOptionsForm(QStringLiteral("TRMPDFExportForm"), QStringLiteral("PDF 导出选项"),
                           parent) {
    m_imageFormat = new QComboBox(this);
    m_imageFormat->setObjectName(QStringLiteral("cmbImageFormat"));
    m_imageFormat->addItem(QStringLiteral("JPG"), int(ifJPG));
    m_imageFormat->addItem(QStringLiteral("BMP"), int(ifBMP));
    // findData gives -1 when the filter's format is not in the list, so the list falls back to its
    // first entry, JPG.
    m_imageFormat->setCurrentIndex(
        std::max(0, m_imageFormat->findData(int(filter.exportImageFormat()))));
    addRow(QStringLiteral("图片格式"), m_imageFormat);

    m_quality = makeQualityEdit(filter.JPEGQuality);
    addRow(QStringLiteral("质量"), m_quality);

    m_pixelFormat = makePixelFormatList(filter.PixelFormat);
    addRow(QStringLiteral("分辨率:"), m_pixelFormat);

    m_compression = new QComboBox(this);
    m_compression->setObjectName(QStringLiteral("cmbCompression"));
    // The fourth entry has no text of its own; like the others it changes nothing.
    m_compression->addItems(
        {QStringLiteral("不压缩"), QStringLiteral("最快"), QStringLiteral("一般"), QString()});
    // An out-of-range stored method, such as 7, selects the last entry rather than none.
    m_compression->setCurrentIndex(std::clamp(int(filter.CompressionMethod), 0, 3));
    addRow(QStringLiteral("压缩率:"), m_compression);

    m_searchable = new QCheckBox(QStringLiteral("文本可搜索"), this);
    m_searchable->setObjectName(QStringLiteral("chkSearchableText"));
    m_searchable->setChecked(filter.SearchableText);
    addRow(m_searchable);

    connect(m_imageFormat, &QComboBox::currentIndexChanged, this,
            &TRMPDFExportForm::updateQualityEnabled);
    connect(m_searchable, &QCheckBox::toggled, this, &TRMPDFExportForm::updateQualityEnabled);
    updateQualityEnabled();
}

// The quality edit is for JPEG alone; disabled it shows the inactive-border colour.
void TRMPDFExportForm::updateQualityEnabled() {
    // With searchable text checked the pages are not pictures, so every picture option is switched
    // off; the quality needs both pictures and the JPG entry.
    const bool pictures = !m_searchable->isChecked();
    const bool jpeg = m_imageFormat->currentData().toInt() == ifJPG;
    m_imageFormat->setEnabled(pictures);
    m_pixelFormat->setEnabled(pictures);
    m_compression->setEnabled(pictures);
    m_quality->setEnabled(pictures && jpeg);
    QPalette palette = m_quality->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base,
                     palette.color(QPalette::Inactive, QPalette::Window));
    m_quality->setPalette(palette);
}

void TRMPDFExportForm::apply(TRMPDFExport& filter) const {
    filter.setExportImageFormat(m_imageFormat->currentData().toInt());
    filter.JPEGQuality = m_quality->value();
    // The pixel format and compression are stored as the lists' positions, not as item data.
    filter.PixelFormat = TRMPixelFormat(m_pixelFormat->currentIndex());
    filter.CompressionMethod = TRMCompressionMethod(m_compression->currentIndex());
    filter.SearchableText = m_searchable->isChecked();
}

} // namespace kestrane::exporting
