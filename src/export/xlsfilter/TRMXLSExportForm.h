#pragma once
// The options dialog of the workbook exports (.xls and .xlsx, captioned by the filter): the file,
// the pages, what to export and how pictures are made. It starts from the filter's values
// ("全部(&A)" chosen) and gives them back with apply() after OK. OK with an empty file name keeps
// the dialog open.
//
// The picture controls are usable only while "导出图片(&p)" is ticked, and the quality only
// while pictures are made as JPEG; usable edits and lists have the window colour, the others
// the inactive-border colour.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace kestrane::report {

class TRMGridExport;

class TRMXLSExportForm : public QDialog {
    Q_OBJECT
public:
    explicit TRMXLSExportForm(const TRMGridExport& filter, QWidget* parent = nullptr);

    // Puts the choices into the filter's properties.
    void apply(TRMGridExport& filter) const;

    static QString textPagesHint() {
        return QStringLiteral("输入页号或页范围,逗号分隔.例如: 1,3,5-12");
    }
    // The file chooser's filter for files with `suffix` ("excel file(*.xls)").
    static QString textSaveFilter(const QString& suffix) {
        return QStringLiteral("excel file(*.%1)").arg(suffix);
    }

    void accept() override;

private:
    QWidget* makeFileRow();
    QGroupBox* makePageGroup();
    QGroupBox* makeOptionGroup(const TRMGridExport& filter);
    QGroupBox* makePictureGroup(const TRMGridExport& filter);
    void browse();
    void updatePictureControls();
    static void setUsable(QWidget* control, bool usable);

    QString m_caption;
    QString m_suffix;
    QLineEdit* m_fileName;
    QRadioButton* m_allPages;
    QRadioButton* m_currentPage;
    QRadioButton* m_pageRange;
    QLineEdit* m_pages;
    QCheckBox* m_exportImages;
    QCheckBox* m_multiSheet;
    QCheckBox* m_showAfterExport;
    QGroupBox* m_pictureGroup;
    QCheckBox* m_showExcel;
    QComboBox* m_imageFormat;
    QLabel* m_qualityLabel;
    // An edit with its up-down arrows (1 to 100) that takes digits only.
    QSpinBox* m_quality;
    QComboBox* m_pixelFormat;
};

} // namespace kestrane::report
