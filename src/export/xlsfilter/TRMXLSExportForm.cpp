/*
 * Options dialog shared by the grid exports, with caption and file suffix taken from the filter.
 * The constructor builds the file row and three groups, fills them from the filter's values and
 * then sets which picture controls are usable. Ticking pictures or changing the image format calls
 * updatePictureControls, which enables and colours the controls through setUsable. After OK, the
 * caller reads the choices back into the filter with apply().
 */
#include "export/xlsfilter/TRMXLSExportForm.h"

#include "export/xlsfilter/TRMExportPageList.h"
#include "export/xlsfilter/TRMGridExport.h"
#include "ui/DialogButtons.h"
#include "ui/TColor.h"
#include "ui/modal/ModalRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrane::report {

using ui::named;

namespace {

// The system colour of inactive window borders, which disabled edits take.
constexpr ui::TColor clInactiveBorder = ui::TColor(0xFF00000B);

// The list entries in the order of the pixel formats they stand for (Device .. 32 bit).
const QStringList& pixelFormatTexts() {
    // The entry order must match TRMPixelFormat's values: the constructor selects entry
    // int(PixelFormat), and apply() casts the chosen index back.
    static const QStringList texts{QStringLiteral("Device"), QStringLiteral("1 bit"),
                                   QStringLiteral("4 bit"),  QStringLiteral("8 bit"),
                                   QStringLiteral("15 bit"), QStringLiteral("16 bit"),
                                   QStringLiteral("24 bit"), QStringLiteral("32 bit")};
    return texts;
}

} // namespace

TRMXLSExportForm::TRMXLSExportForm(const TRMGridExport& filter, QWidget* parent)
    : QDialog(parent), m_caption(filter.optionsCaption()), m_suffix(filter.fileSuffix()) {
    setObjectName(QStringLiteral("TRMXLSExportForm"));
    setWindowTitle(m_caption);
    QFont dialogFont(QStringLiteral("宋体"), 9);
    setFont(dialogFont);

    // The button row is made before the main layout and added last, below the groups.
    QHBoxLayout* buttons = ui::okCancelRow(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFileRow());
    layout->addWidget(makePageGroup());
    layout->addWidget(makeOptionGroup(filter));
    layout->addWidget(makePictureGroup(filter));
    layout->addLayout(buttons);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_fileName->setText(filter.FileName);
    // "All pages" is always chosen at start, whatever ExportPages the filter holds.
    m_allPages->setChecked(true);
    // This must come after all groups are built, because it reads the picture check box, the
    // format list and the picture group.
    updatePictureControls();
}

QWidget* TRMXLSExportForm::makeFileRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(named(new QLabel(QStringLiteral("文件:"), row), "lblFileName"));
    m_fileName = named(new QLineEdit(row), "edtFileName");
    m_fileName->setMinimumWidth(260);
    layout->addWidget(m_fileName);
    auto* browse = named(new QPushButton(QStringLiteral("..."), row), "btnBrowse");
    browse->setFixedWidth(24);
    connect(browse, &QPushButton::clicked, this, &TRMXLSExportForm::browse);
    layout->addWidget(browse);
    return row;
}

QGroupBox* TRMXLSExportForm::makePageGroup() {
    auto* group = named(new QGroupBox(QStringLiteral("页范围"), this), "grpPages");
    m_allPages = named(new QRadioButton(QStringLiteral("全部(&A)"), group), "rbdAllPages");
    m_currentPage = named(new QRadioButton(QStringLiteral("当前页(&g)"), group), "rbdCurPage");
    m_pageRange = named(new QRadioButton(QStringLiteral("页(&P):"), group), "rbdPages");
    m_pages = named(new QLineEdit(group), "edtPages");
    auto* hint = named(new QLabel(textPagesHint(), group), "lblPagesHint");
    // Typing pages chooses them; choosing pages leads to the edit.
    connect(m_pages, &QLineEdit::textEdited, this, [this] { m_pageRange->setChecked(true); });
    // This uses clicked rather than toggled, so only a user's click moves focus to the edit, not
    // setChecked from typing.
    connect(m_pageRange, &QRadioButton::clicked, this, [this] { m_pages->setFocus(); });
    auto* layout = new QGridLayout(group);
    layout->addWidget(m_allPages, 0, 0, 1, 2);
    layout->addWidget(m_currentPage, 1, 0, 1, 2);
    layout->addWidget(m_pageRange, 2, 0);
    layout->addWidget(m_pages, 2, 1);
    layout->addWidget(hint, 3, 0, 1, 2);
    return group;
}

QGroupBox* TRMXLSExportForm::makeOptionGroup(const TRMGridExport& filter) {
    auto* group = named(new QGroupBox(QStringLiteral("选项"), this), "grpOptions");
    m_exportImages = named(new QCheckBox(QStringLiteral("导出图片(&p)"), group), "chkExportImages");
    m_multiSheet = named(new QCheckBox(QStringLiteral("多工作表"), group), "chkMultiSheet");
    m_showAfterExport =
        named(new QCheckBox(QStringLiteral("导出完成后显示Excel"), group), "chkShowAfterExport");
    m_exportImages->setChecked(filter.ExportImages);
    m_multiSheet->setChecked(filter.MultiSheet);
    m_showAfterExport->setChecked(filter.ShowAfterExport);
    // Ticking or clearing "export images" re-runs updatePictureControls to enable or disable the
    // picture controls.
    connect(m_exportImages, &QCheckBox::toggled, this, &TRMXLSExportForm::updatePictureControls);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(m_exportImages);
    layout->addWidget(m_multiSheet);
    layout->addWidget(m_showAfterExport);
    return group;
}

QGroupBox* TRMXLSExportForm::makePictureGroup(const TRMGridExport& filter) {
    m_pictureGroup = named(new QGroupBox(this), "grpPicture");
    m_showExcel =
        named(new QCheckBox(QStringLiteral("显示导出过程"), m_pictureGroup), "chkShowExcel");
    m_imageFormat = named(new QComboBox(m_pictureGroup), "cmbImageFormat");
    // Index 0 is JPG and index 1 is BMP; the constructor, updatePictureControls and apply() all
    // depend on this order.
    m_imageFormat->addItems({QStringLiteral("JPG"), QStringLiteral("BMP")});
    m_qualityLabel = named(new QLabel(QStringLiteral("质量"), m_pictureGroup), "lblQuality");
    m_quality = named(new QSpinBox(m_pictureGroup), "edtQuality");
    m_quality->setRange(1, 100);
    m_pixelFormat = named(new QComboBox(m_pictureGroup), "cmbPixelFormat");
    m_pixelFormat->addItems(pixelFormatTexts());

    m_showExcel->setChecked(filter.ShowExcel);
    // Any format other than BMP, GIF included, shows as JPG, and apply() writes back ifJPG.
    m_imageFormat->setCurrentIndex(filter.ExportImageFormat == TRMImageFormat::ifBMP ? 1 : 0);
    m_quality->setValue(filter.JPEGQuality);
    const int pixelEntry = int(filter.PixelFormat);
    // A pixel format beyond the list falls back to entry 0.
    m_pixelFormat->setCurrentIndex(pixelEntry < pixelFormatTexts().size() ? pixelEntry : 0);
    connect(m_showExcel, &QCheckBox::toggled, this, &TRMXLSExportForm::updatePictureControls);
    connect(m_imageFormat, &QComboBox::currentIndexChanged, this,
            &TRMXLSExportForm::updatePictureControls);

    auto* layout = new QGridLayout(m_pictureGroup);
    layout->addWidget(m_showExcel, 0, 0, 1, 2);
    layout->addWidget(
        named(new QLabel(QStringLiteral("图片格式"), m_pictureGroup), "lblImageFormat"), 1, 0);
    layout->addWidget(m_imageFormat, 1, 1);
    layout->addWidget(m_qualityLabel, 2, 0);
    layout->addWidget(m_quality, 2, 1);
    layout->addWidget(
        named(new QLabel(QStringLiteral("分辨率:"), m_pictureGroup), "lblPixelFormat"), 3, 0);
    layout->addWidget(m_pixelFormat, 3, 1);
    return m_pictureGroup;
}

void TRMXLSExportForm::browse() {
    // The chooser opens at the current file name and lists only files with the filter's suffix.
    QFileDialog dialog(this, m_caption, m_fileName->text(), textSaveFilter(m_suffix));
    dialog.setObjectName(QStringLiteral("dlgSaveXls"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets the filter's suffix.
    dialog.setDefaultSuffix(m_suffix);
    if (!m_fileName->text().isEmpty())
        dialog.selectFile(m_fileName->text());
    // The edit changes only when the chooser is accepted and returned at least one file.
    if (ui::execDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_fileName->setText(dialog.selectedFiles().first());
}

void TRMXLSExportForm::setUsable(QWidget* control, bool usable) {
    control->setEnabled(usable);
    // Only edits, lists and spin boxes get their base colour changed; labels and check boxes are
    // only enabled or disabled.
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
        qobject_cast<QSpinBox*>(control)) {
        QPalette palette = control->palette();
        palette.setColor(QPalette::Base, ui::toQColor(usable ? ui::clWindow : clInactiveBorder));
        control->setPalette(palette);
    }
}

void TRMXLSExportForm::updatePictureControls() {
    const bool pictures = m_exportImages->isChecked();
    // Every direct child of the picture group, quality included, follows the "export images" box
    // first. The JPEG check below then overrides the quality controls, so the two steps must stay
    // in this order.
    for (QWidget* control : m_pictureGroup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        setUsable(control, pictures);
    // With pictures ticked and BMP chosen (index 1), jpeg is false and the quality label and edit
    // are disabled.
    const bool jpeg = pictures && m_imageFormat->currentIndex() == 0;
    setUsable(m_qualityLabel, jpeg);
    setUsable(m_quality, jpeg);
}

void TRMXLSExportForm::accept() {
    // An empty name keeps the dialog open without a message; a name of only spaces is not empty
    // and passes.
    if (m_fileName->text().isEmpty())
        return;
    QDialog::accept();
}

void TRMXLSExportForm::apply(TRMGridExport& filter) const {
    filter.FileName = m_fileName->text();
    // "All" clears the page list, "current" stores the page list's current-page text, and a range
    // stores the typed text without checking it.
    if (m_allPages->isChecked())
        filter.ExportPages.clear();
    else if (m_currentPage->isChecked())
        filter.ExportPages = TRMExportPageList::textCurrentPage();
    else
        filter.ExportPages = m_pages->text();
    filter.ExportImages = m_exportImages->isChecked();
    filter.MultiSheet = m_multiSheet->isChecked();
    filter.ShowAfterExport = m_showAfterExport->isChecked();
    filter.ShowExcel = m_showExcel->isChecked();
    filter.ExportImageFormat =
        m_imageFormat->currentIndex() == 1 ? TRMImageFormat::ifBMP : TRMImageFormat::ifJPG;
    filter.JPEGQuality = m_quality->value();
    // The list index is cast back to the pixel format, relying on the entry order in
    // pixelFormatTexts.
    filter.PixelFormat = TRMPixelFormat(m_pixelFormat->currentIndex());
}

} // namespace kestrane::report
