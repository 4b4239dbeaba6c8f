/*
 * Builds the page set-up dialog from a TRMPageSettings, lets the user edit it across four tabs,
 * and reads it back. The constructor fills the widgets with showSettings, then wires every line
 * edit, the column spin box, the paper combo and the portrait button so each edit rebuilds the
 * settings and hands them to the sample widget. settings() starts from the values the dialog
 * opened with and overlays what the widgets hold. accept() offers to fit out-of-range margins
 * before closing. Lengths are kept in thousandths of a millimetre and shown in centimetres with
 * two decimals.
 */
#include "report/preview/TRMPageSetupForm.h"

#include "report/model/TRMPage.h"
#include "report/preview/TRMPageSample.h"
#include "report/print/TRMPrinterList.h"
#include "ui/modal/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kestrane::report {

namespace {

// One entry of the paper size combo box. Its code becomes the item's data, and its portrait sizes
// fill the width and height edits when it is chosen.
struct Paper {
    int code;
    const char* name;
    qint32 width, height; // portrait, thousandths of a millimetre
};

// The order here is the combo box order. The custom entry has no sizes; choosing it only unlocks
// the width and height edits.
const Paper kPapers[] = {
    {9, "A4 210 x 297 毫米", 210000, 297000},
    {8, "A3 297 x 420 毫米", 297000, 420000},
    {11, "A5 148 x 210 毫米", 148000, 210000},
    {13, "B5 182 x 257 毫米", 182000, 257000},
    {1, "Letter 8.5 x 11 英寸", 215900, 279400},
    {5, "Legal 8.5 x 14 英寸", 215900, 355600},
    {kPaperCustom, "自定义", 0, 0},
};

// Paper sources by the printer's bin numbers.
const std::pair<int, const char*> kSources[] = {
    {0, "默认"}, {1, "上层纸盒"}, {2, "下层纸盒"}, {4, "手动进纸"}, {7, "自动选择"},
};

QString centimetres(qint32 thousandthsOfMm) {
    // Dividing by 10000 gives centimetres with two decimals: 210000 gives "21.00", 12345 gives
    // "1.23".
    return QString::number(thousandthsOfMm / 10000.0, 'f', 2);
}

// What an edit holds; a text that is not a number, or still shows the starting value, gives
// the starting value exactly (the edit shows hundredths of a centimetre only).
qint32 readCentimetres(const QLineEdit& edit, qint32 start) {
    const QString text = edit.text().trimmed();
    // Comparing with the start value's own text keeps unedited values exact. A start of 12345
    // shows as "1.23", which would otherwise read back as 12300.
    if (text == centimetres(start))
        return start;
    bool ok = false;
    const double cm = text.toDouble(&ok);
    // Text that does not parse as a plain number falls back to start; "2.5" becomes 25000.
    return ok ? qint32(qRound(cm * 10000.0)) : start;
}

} // namespace

TRMPageSetupForm::TRMPageSetupForm(const TRMPageSettings& settings, QWidget* parent)
    : QDialog(parent), m_start(settings) {
    setObjectName(QStringLiteral("TRMPageSetupForm"));
    setWindowTitle(textCaption());

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl"));
    m_tabs->addTab(makePaperTab(), QStringLiteral("纸张类型(&S)"));
    m_tabs->addTab(makeMarginsTab(), QStringLiteral("页边距(&M)"));
    m_tabs->addTab(makeOtherTab(), QStringLiteral("其它"));
    m_tabs->addTab(makeSourceTab(), QStringLiteral("纸张来源(&P)"));
    // Every tab's title shows in full.
    m_tabs->setMinimumWidth(m_tabs->tabBar()->sizeHint().width() + 8);

    auto* sampleBox = new QGroupBox(QStringLiteral("预览"), this);
    m_sample = new TRMPageSample(sampleBox);
    (new QVBoxLayout(sampleBox))->addWidget(m_sample);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确认"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    // Connecting to QDialog::accept still reaches the overriding accept(), so the margin check
    // runs for the OK button.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(m_tabs, 1);
    top->addWidget(sampleBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    // The widgets are filled before any signal is connected, so these writes trigger neither
    // updateSample, paperChosen nor orientationChosen. The sample is drawn once explicitly below.
    showSettings(settings);
    // findChildren picks up every line edit on all tabs, including the title, so typing a title
    // also redraws the sample.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, &TRMPageSetupForm::updateSample);
    connect(m_columns, &QSpinBox::valueChanged, this, &TRMPageSetupForm::updateSample);
    // activated fires only on a user choice, not on setCurrentIndex in showSettings, so loading
    // settings never overwrites the width and height.
    connect(m_paper, &QComboBox::activated, this, &TRMPageSetupForm::paperChosen);
    // Only the portrait button is connected. When the exclusive pair flips, it emits toggled
    // either way, which is enough to trigger the swap.
    connect(m_portrait, &QRadioButton::toggled, this, &TRMPageSetupForm::orientationChosen);
    updateSample();
}

QLineEdit* TRMPageSetupForm::centimetreEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The edits have no validator; readCentimetres does all the parsing.
    edit->setMaximumWidth(80);
    return edit;
}

QWidget* TRMPageSetupForm::makePaperTab() {
    auto* tab = new QWidget;
    m_printer = new QComboBox(tab);
    m_printer->setObjectName(QStringLiteral("cmbPrinter"));
    const TRMPrinterList& printers = TRMPrinterList::instance();
    // Printers are added in list order, so a combo index equals the printer list index held in
    // printerEntry.
    for (int i = 0; i < printers.count(); ++i)
        m_printer->addItem(printers.displayName(i));
    m_paper = new QComboBox(tab);
    m_paper->setObjectName(QStringLiteral("cmbPaperSize"));
    for (const Paper& paper : kPapers)
        m_paper->addItem(QString::fromUtf8(paper.name), paper.code);
    m_width = centimetreEdit(QStringLiteral("edtPaperWidth"), tab);
    m_height = centimetreEdit(QStringLiteral("edtPaperHeight"), tab);

    auto* orientation = new QGroupBox(QStringLiteral("打印方向"), tab);
    m_portrait = new QRadioButton(QStringLiteral("纵向(&P)"), orientation);
    m_portrait->setObjectName(QStringLiteral("rbPortrait"));
    m_landscape = new QRadioButton(QStringLiteral("横向(&L)"), orientation);
    m_landscape->setObjectName(QStringLiteral("rbLandscape"));
    auto* orientationLayout = new QHBoxLayout(orientation);
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);

    m_title = new QLineEdit(tab);
    m_title->setObjectName(QStringLiteral("edtTitle"));
    m_unlimitedHeight = new QCheckBox(QStringLiteral("不限制高度"), tab);
    m_unlimitedHeight->setObjectName(QStringLiteral("chkUnlimitedHeight"));
    // Pages always have their paper's height: nothing in a design page asks for more, so the
    // option is shown for its place in the dialog but cannot be chosen.
    m_unlimitedHeight->setEnabled(false);

    auto* form = new QFormLayout(tab);
    form->addRow(QStringLiteral("打印机:"), m_printer);
    form->addRow(QStringLiteral("大小:"), m_paper);
    form->addRow(QStringLiteral("宽度(厘米):"), m_width);
    form->addRow(QStringLiteral("高度(厘米):"), m_height);
    form->addRow(orientation);
    form->addRow(QStringLiteral("标题:"), m_title);
    form->addRow(m_unlimitedHeight);
    return tab;
}

QWidget* TRMPageSetupForm::makeMarginsTab() {
    auto* tab = new QWidget;
    m_left = centimetreEdit(QStringLiteral("edtLeft"), tab);
    m_top = centimetreEdit(QStringLiteral("edtTop"), tab);
    m_right = centimetreEdit(QStringLiteral("edtRight"), tab);
    m_bottom = centimetreEdit(QStringLiteral("edtBottom"), tab);
    m_printBackColor = new QCheckBox(QStringLiteral("打印时打印背景颜色"), tab);
    m_printBackColor->setObjectName(QStringLiteral("chkPrintBackColor"));
    auto* form = new QFormLayout(tab);
    form->addRow(QStringLiteral("左(厘米):"), m_left);
    form->addRow(QStringLiteral("上(厘米):"), m_top);
    form->addRow(QStringLiteral("右(厘米):"), m_right);
    form->addRow(QStringLiteral("下(厘米):"), m_bottom);
    form->addRow(m_printBackColor);
    return tab;
}

QWidget* TRMPageSetupForm::makeOtherTab() {
    auto* tab = new QWidget;
    auto* options = new QGroupBox(QStringLiteral("选项"), tab);
    m_printToPrevPage = new QCheckBox(QStringLiteral("打印到前一页(&P)"), options);
    m_printToPrevPage->setObjectName(QStringLiteral("chkPrintToPrevPage"));
    m_doublePass = new QCheckBox(QStringLiteral("两遍报表(&T)"), options);
    m_doublePass->setObjectName(QStringLiteral("chkDoublePass"));
    m_noBackPicture = new QCheckBox(QStringLiteral("不打印背景图"), options);
    m_noBackPicture->setObjectName(QStringLiteral("chkNoBackPicture"));
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(m_printToPrevPage);
    optionsLayout->addWidget(m_doublePass);
    optionsLayout->addWidget(m_noBackPicture);

    auto* columns = new QGroupBox(QStringLiteral("分栏"), tab);
    m_columns = new QSpinBox(columns);
    m_columns->setObjectName(QStringLiteral("edtColumns"));
    // The spin box keeps columns within 1 to 32, so setValue in showSettings clamps a stored count
    // outside that range.
    m_columns->setRange(1, 32);
    m_columnGap = centimetreEdit(QStringLiteral("edtColumnGap"), columns);
    auto* columnsLayout = new QFormLayout(columns);
    columnsLayout->addRow(QStringLiteral("栏数(&N):"), m_columns);
    columnsLayout->addRow(QStringLiteral("栏间隔(厘米):"), m_columnGap);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(options);
    layout->addWidget(columns);
    layout->addStretch();
    return tab;
}

QWidget* TRMPageSetupForm::makeSourceTab() {
    auto* tab = new QWidget;
    m_source = new QComboBox(tab);
    m_source->setObjectName(QStringLiteral("cmbPaperSource"));
    // The bin number is the item data; showSettings appends an entry for a bin not in this list.
    for (const auto& [bin, name] : kSources)
        m_source->addItem(QString::fromUtf8(name), bin);
    auto* form = new QFormLayout(tab);
    form->addRow(QStringLiteral("纸张来源:"), m_source);
    return tab;
}

void TRMPageSetupForm::showSettings(const TRMPageSettings& s) {
    m_printer->setCurrentIndex(s.printerEntry);
    // A paper code the list does not know is shown as the custom entry.
    int paper = m_paper->findData(s.paperCode);
    if (paper < 0)
        paper = m_paper->findData(kPaperCustom);
    m_paper->setCurrentIndex(paper);
    m_width->setText(centimetres(s.paperWidth));
    m_height->setText(centimetres(s.paperHeight));
    (s.orientation == poLandscape ? m_landscape : m_portrait)->setChecked(true);
    m_title->setText(s.title);
    m_left->setText(centimetres(s.leftMargin));
    m_top->setText(centimetres(s.topMargin));
    m_right->setText(centimetres(s.rightMargin));
    m_bottom->setText(centimetres(s.bottomMargin));
    m_printBackColor->setChecked(s.printBackColor);
    m_printToPrevPage->setChecked(s.printToPrevPage);
    m_doublePass->setChecked(s.doublePass);
    // The checkbox is worded as the negation, so showBackPicture is inverted here and again in
    // settings().
    m_noBackPicture->setChecked(!s.showBackPicture);
    m_columns->setValue(s.columns);
    m_columnGap->setText(centimetres(s.columnGap));
    int source = m_source->findData(s.paperSource);
    // An unknown bin is added under its number, so it survives the round trip instead of being
    // replaced by another source.
    if (source < 0) {
        m_source->addItem(QString::number(s.paperSource), s.paperSource);
        source = m_source->count() - 1;
    }
    m_source->setCurrentIndex(source);
    // Sizes stay editable for the custom entry and for an unknown code, which is also shown as
    // custom.
    const bool custom = s.paperCode == kPaperCustom || m_paper->findData(s.paperCode) < 0;
    m_width->setEnabled(custom);
    m_height->setEnabled(custom);
}

TRMPageSettings TRMPageSetupForm::settings() const {
    // Starting from m_start carries over every field that no widget edits.
    TRMPageSettings s = m_start;
    s.printerEntry = m_printer->currentIndex();
    // For the custom entry this is kPaperCustom, even when the dialog opened with an unknown code.
    s.paperCode = m_paper->currentData().toInt();
    s.paperWidth = readCentimetres(*m_width, m_start.paperWidth);
    s.paperHeight = readCentimetres(*m_height, m_start.paperHeight);
    s.orientation = m_landscape->isChecked() ? poLandscape : poPortrait;
    s.title = m_title->text();
    s.leftMargin = readCentimetres(*m_left, m_start.leftMargin);
    s.topMargin = readCentimetres(*m_top, m_start.topMargin);
    s.rightMargin = readCentimetres(*m_right, m_start.rightMargin);
    s.bottomMargin = readCentimetres(*m_bottom, m_start.bottomMargin);
    s.printBackColor = m_printBackColor->isChecked();
    s.printToPrevPage = m_printToPrevPage->isChecked();
    s.doublePass = m_doublePass->isChecked();
    s.showBackPicture = !m_noBackPicture->isChecked();
    s.columns = m_columns->value();
    s.columnGap = readCentimetres(*m_columnGap, m_start.columnGap);
    // Reads the bin stored as item data, including one that showSettings appended.
    s.paperSource = m_source->currentData().toInt();
    return s;
}

void TRMPageSetupForm::paperChosen() {
    const int code = m_paper->currentData().toInt();
    // Choosing custom only unlocks the edits and keeps whatever sizes they hold.
    const bool custom = code == kPaperCustom;
    m_width->setEnabled(custom);
    m_height->setEnabled(custom);
    for (const Paper& paper : kPapers)
        if (paper.code == code && !custom) {
            // A listed paper's sizes are written turned to the current orientation: A5 in
            // landscape sets width 21.00 and height 14.80.
            const bool landscape = m_landscape->isChecked();
            m_width->setText(centimetres(landscape ? paper.height : paper.width));
            m_height->setText(centimetres(landscape ? paper.width : paper.height));
        }
}

void TRMPageSetupForm::orientationChosen() {
    // The paper turns: width and height trade places when they no longer fit the orientation.
    const qint32 w = readCentimetres(*m_width, m_start.paperWidth);
    const qint32 h = readCentimetres(*m_height, m_start.paperHeight);
    // The swap depends on the sizes, not on which button changed. Switching to landscape with
    // 21.00 x 29.70 gives 29.70 x 21.00, while a square sheet is left alone. Texts that do not
    // parse fall back to the opening sizes.
    if ((m_landscape->isChecked() && w < h) || (m_portrait->isChecked() && w > h)) {
        m_width->setText(centimetres(h));
        m_height->setText(centimetres(w));
    }
}

void TRMPageSetupForm::updateSample() {
    // The whole record is rebuilt on every edit, so a half-typed number shows the opening value in
    // the sample.
    m_sample->showSettings(settings());
}

void TRMPageSetupForm::accept() {
    TRMPageSettings s = settings();
    // Margins are checked only on confirmation. No closes the dialog with them unchanged. Yes fits
    // them and writes them into the edits, from which settings() later reads them back to a
    // hundredth of a centimetre.
    if (s.marginsOutsidePaper() && ui::MessageBox(this, textFitMargins(), ui::kCaptionQuestion,
                                                  ui::MbYesNo | ui::MbIconQuestion) == ui::IdYes) {
        s.fitMargins();
        showSettings(s);
    }
    QDialog::accept();
}

} // namespace kestrane::report
