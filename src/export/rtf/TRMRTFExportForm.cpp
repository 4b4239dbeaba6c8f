/*
 * Builds the Rich Text export's options dialog from a TRMRTFExport and copies the edited values
 * back in apply. A single update lambda, connected to the images box and the format list and run
 * once at the end of the constructor, keeps the format and quality widgets enabled only when they
 * can matter.
 */
#include "export/rtf/TRMRTFExportForm.h"

#include "export/rtf/TRMRTFExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace kestrane::exporting {

TRMRTFExportForm::TRMRTFExportForm(const TRMRTFExport& filter, QWidget* parent)
    : TRMExportOptionsForm(QStringLiteral("TRMRTFExportForm"), QStringLiteral("RTF 导出选项"),
                           parent) {
    m_images = new QCheckBox(QStringLiteral("导出图片"), this);
    m_images->setObjectName(QStringLiteral("chkExportImages"));
    m_images->setChecked(filter.ExportImages);
    addRow(m_images);
    m_frames = new QCheckBox(QStringLiteral("导出边框和底色"), this);
    m_frames->setObjectName(QStringLiteral("chkExportFrames"));
    m_frames->setChecked(filter.ExportFrames);
    addRow(m_frames);

    m_imageFormat = new QComboBox(this);
    m_imageFormat->setObjectName(QStringLiteral("cmbImageFormat"));
    m_imageFormat->addItem(QStringLiteral("JPG"), int(rifJPG));
    m_imageFormat->addItem(QStringLiteral("PNG"), int(rifPNG));
    // A format not in the list (findData gives -1) falls back to the first entry, JPG.
    m_imageFormat->setCurrentIndex(std::max(0, m_imageFormat->findData(int(filter.ImageFormat))));
    addRow(QStringLiteral("图片格式"), m_imageFormat);
    m_quality = makeQualityEdit(filter.JPEGQuality);
    addRow(QStringLiteral("质量"), m_quality);

    const auto update = [this] {
        m_imageFormat->setEnabled(m_images->isChecked());
        // Quality is JPEG-only, so it needs both exported images and the JPG entry; the frames box
        // takes no part in this.
        m_quality->setEnabled(m_images->isChecked() &&
                              m_imageFormat->currentData().toInt() == rifJPG);
    };
    connect(m_images, &QCheckBox::toggled, this, update);
    connect(m_imageFormat, &QComboBox::currentIndexChanged, this, update);
    update();
}

void TRMRTFExportForm::apply(TRMRTFExport& filter) const {
    filter.ExportImages = m_images->isChecked();
    filter.ExportFrames = m_frames->isChecked();
    filter.ImageFormat = TRMRTFImageFormat(m_imageFormat->currentData().toInt());
    filter.JPEGQuality = m_quality->value();
}

} // namespace kestrane::exporting
