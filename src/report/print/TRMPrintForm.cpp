/*
 * Builds the print dialog's widgets from a report design and hands back the user's choices through
 * const getters. The constructor lays out groups built by the make helpers, each of which stores
 * its widgets in members that the getters read later. Choosing a printer entry refreshes the
 * status, type and location labels through showPrinter. showPrinter enables the properties button
 * only for an entry that has a device. Offsets move between the report's thousandths of a
 * millimetre and the edits' centimetres through offsetEdit and readOffset.
 */
#include "report/print/TRMPrintForm.h"

#include "report/model/TRMReportDesign.h"
#include "report/print/TRMPrinterList.h"
#include "report/print/TRMPrinterSystem.h"
#include "ui/DialogButtons.h"
#include "ui/modal/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kestrane::report {

using ui::named;

namespace {

// Upper bound of the copies spin box; a report's DefaultCopies above it is clamped down to it.
constexpr int kMaxCopies = 999;
// Offsets are kept in thousandths of a millimetre and shown in centimetres.
constexpr double kThousandthsPerCm = 10000.0;

// Read-only text the user can still select with the mouse, used for the printer's status, type and
// location.
QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* label = named(new QLabel(parent), name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Edit for one offset in centimetres, accepting -99 to 99 with up to four decimals in C locale (a
// dot, not a comma), so its text matches what readOffset parses. Example: 15000 thousandths is
// shown as 1.5.
QLineEdit* offsetEdit(QWidget* parent, const char* name, qint32 thousandths) {
    auto* edit = named(new QLineEdit(parent), name);
    auto* validator = new QDoubleValidator(-99.0, 99.0, 4, edit);
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
    edit->setText(QLocale::c().toString(thousandths / kThousandthsPerCm, 'g', 6));
    edit->setMaximumWidth(80);
    return edit;
}

} // namespace

// currentPage is stored before the groups are built because makePageRangeGroup reads it to enable
// 当前页.
TRMPrintForm::TRMPrintForm(const TRMReportDesign& report, int currentPage, QWidget* parent)
    : QDialog(parent), m_report(report), m_currentPage(currentPage) {
    setObjectName(QStringLiteral("TRMPrintForm"));
    setWindowTitle(textCaption());
    setFont(QFont(QStringLiteral("宋体"), 9));

    auto* middle = new QHBoxLayout;
    middle->addWidget(makePageRangeGroup(), 1);
    middle->addWidget(makeCopiesGroup());

    auto* what = new QHBoxLayout;
    auto* whatLabel = named(new QLabel(QStringLiteral("打印:"), this), "lblPrintPages");
    m_oddEven = named(new QComboBox(this), "cmbPrintPages");
    m_oddEven->addItems(
        {QStringLiteral("全部页"), QStringLiteral("奇数页"), QStringLiteral("偶数页")});
    whatLabel->setBuddy(m_oddEven);
    m_printToForm = named(new QCheckBox(QStringLiteral("套打"), this), "chkTaoda");
    m_printToForm->setChecked(report.PrintToForm);
    auto* left = new QVBoxLayout;
    auto* whatRow = new QHBoxLayout;
    whatRow->addWidget(whatLabel);
    whatRow->addWidget(m_oddEven);
    whatRow->addStretch();
    left->addLayout(whatRow);
    left->addWidget(m_printToForm);
    left->addStretch();
    what->addLayout(left, 1);
    what->addWidget(makeOffsetGroup());

    QHBoxLayout* buttons = ui::okCancelRow(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makePrinterGroup());
    layout->addLayout(middle);
    layout->addLayout(what);
    layout->addLayout(buttons);
    // The size is fixed to the layout's preferred size, widened to at least 460 pixels; the height
    // comes wholly from sizeHint.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

// The combo box is filled from the shared printer list, so its indices are TRMPrinterList entries:
// 0 default, 1 virtual, 2 onward the installed printers.
QWidget* TRMPrintForm::makePrinterGroup() {
    auto* group = named(new QGroupBox(QStringLiteral("打印机"), this), "grpPrinter");
    m_printers = named(new QComboBox(group), "cmbPrinters");
    const TRMPrinterList& list = TRMPrinterList::instance();
    for (int entry = 0; entry < list.count(); ++entry)
        m_printers->addItem(list.displayName(entry));
    m_printers->setMinimumWidth(260);
    m_properties = named(new QPushButton(QStringLiteral("属性"), group), "btnProperties");
    connect(m_properties, &QPushButton::clicked, this, &TRMPrintForm::showProperties);

    auto* nameLabel = named(new QLabel(QStringLiteral("名称(&N):"), group), "lblName");
    nameLabel->setBuddy(m_printers);
    m_status = valueLabel(group, "lblStatus");
    m_type = valueLabel(group, "lblType");
    m_location = valueLabel(group, "lblLocation");

    auto* grid = new QGridLayout(group);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_printers, 0, 1);
    grid->addWidget(m_properties, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("状态:"), group), 1, 0);
    grid->addWidget(m_status, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("类型:"), group), 2, 0);
    grid->addWidget(m_type, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("位置:"), group), 3, 0);
    grid->addWidget(m_location, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    // The signal is connected before the report's printer is chosen, so a change of index updates
    // the labels.
    connect(m_printers, &QComboBox::currentIndexChanged, this, &TRMPrintForm::showPrinter);
    m_printers->setCurrentIndex(list.indexOf(m_report.PrinterName));
    // showPrinter is also called directly: when the stored name maps to entry 0, which is already
    // current after the first addItem, no change signal fires.
    showPrinter(m_printers->currentIndex());
    return group;
}

QWidget* TRMPrintForm::makePageRangeGroup() {
    auto* group = named(new QGroupBox(QStringLiteral("页范围"), this), "grpPageRange");
    m_all = named(new QRadioButton(QStringLiteral("全部(&A)"), group), "rdbAll");
    m_current = named(new QRadioButton(QStringLiteral("当前页(&g)"), group), "rdbCurPage");
    m_pages = named(new QRadioButton(QStringLiteral("页(&P):"), group), "rdbPages");
    m_pageText = named(new QLineEdit(group), "edtPages");
    auto* hint = named(new QLabel(textPagesHint(), group), "lblPagesHint");
    hint->setWordWrap(true);
    m_all->setChecked(true);
    // With no preview page (0) the current-page option cannot be chosen; 全部 starts checked either
    // way.
    m_current->setEnabled(m_currentPage > 0);

    // Typing page numbers chooses "页"; choosing "页" puts the cursor into the numbers.
    connect(m_pageText, &QLineEdit::textEdited, this, [this] { m_pages->setChecked(true); });
    connect(m_pages, &QRadioButton::clicked, this, [this] { m_pageText->setFocus(); });

    auto* grid = new QGridLayout(group);
    grid->addWidget(m_all, 0, 0, 1, 2);
    grid->addWidget(m_current, 1, 0, 1, 2);
    grid->addWidget(m_pages, 2, 0);
    grid->addWidget(m_pageText, 2, 1);
    grid->addWidget(hint, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget* TRMPrintForm::makeCopiesGroup() {
    auto* group = named(new QGroupBox(this), "grpCopies");
    m_copies = named(new QSpinBox(group), "edtCopies");
    m_copies->setRange(1, kMaxCopies);
    // The clamp keeps an out-of-range default usable: 0 becomes 1, 5000 becomes 999.
    m_copies->setValue(std::clamp(m_report.DefaultCopies, 1, kMaxCopies));
    m_collate = named(new QCheckBox(QStringLiteral("逐份打印"), group), "chkCollate");
    m_collate->setChecked(m_report.DefaultCollate);
    auto* label = named(new QLabel(QStringLiteral("打印份数:"), group), "lblCopies");
    label->setBuddy(m_copies);

    auto* grid = new QGridLayout(group);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_copies, 0, 1);
    grid->addWidget(m_collate, 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
    return group;
}

QWidget* TRMPrintForm::makeOffsetGroup() {
    auto* group = named(new QGroupBox(QStringLiteral("打印偏移"), this), "grpOffset");
    m_offsetTop = offsetEdit(group, "edtOffsetTop", m_report.PrintOffsetTop);
    m_offsetLeft = offsetEdit(group, "edtOffsetLeft", m_report.PrintOffsetLeft);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("上偏移(厘米):"), m_offsetTop);
    form->addRow(QStringLiteral("左偏移(厘米):"), m_offsetLeft);
    return group;
}

// The virtual entry, and the default entry when no printer is installed, have no device name; they
// show empty details and disable 属性 without asking the printer system.
void TRMPrintForm::showPrinter(int entry) {
    const QString device = TRMPrinterList::instance().deviceName(entry);
    const TRMPrinterDetails details =
        device.isEmpty() ? TRMPrinterDetails{} : printerSystem().details(device);
    m_status->setText(details.status);
    m_type->setText(details.type);
    m_location->setText(details.location);
    m_properties->setEnabled(!device.isEmpty());
}

void TRMPrintForm::showProperties() {
    const QString device = TRMPrinterList::instance().deviceName(m_printers->currentIndex());
    const QStringList lines = printerSystem().properties(device);
    // An empty list, which the Qt system returns for a printer it no longer finds, shows no
    // message box.
    if (lines.isEmpty())
        return;
    ui::MessageBox(this, lines.join(u'\n'), QStringLiteral("属性"),
                   ui::MbOk | ui::MbIconInformation);
}

int TRMPrintForm::printerEntry() const {
    return m_printers->currentIndex();
}

// An empty result stands for all pages; the current page is the number passed to the constructor.
QString TRMPrintForm::pageText() const {
    if (m_current->isChecked())
        return QString::number(m_currentPage);
    if (m_pages->isChecked())
        return m_pageText->text();
    return QString();
}

int TRMPrintForm::copies() const {
    return m_copies->value();
}

bool TRMPrintForm::collate() const {
    return m_collate->isChecked();
}

// The combo box items are in the enum's order, so index 0, 1, 2 maps to oeAll, oeOdd, oeEven.
TRMOddEven TRMPrintForm::oddEven() const {
    return TRMOddEven(m_oddEven->currentIndex());
}

bool TRMPrintForm::printToForm() const {
    return m_printToForm->isChecked();
}

// Parses in C locale like the validator, then rounds centimetres to thousandths of a millimetre:
// 1.5 becomes 15000. Text that does not parse, such as an empty edit, returns the fallback, so the
// caller sees no change.
qint32 TRMPrintForm::readOffset(const QLineEdit& edit, qint32 fallback) {
    bool ok = false;
    const double cm = QLocale::c().toDouble(edit.text().trimmed(), &ok);
    return ok ? qint32(std::lround(cm * kThousandthsPerCm)) : fallback;
}

qint32 TRMPrintForm::offsetTop() const {
    return readOffset(*m_offsetTop, m_report.PrintOffsetTop);
}

qint32 TRMPrintForm::offsetLeft() const {
    return readOffset(*m_offsetLeft, m_report.PrintOffsetLeft);
}

} // namespace kestrane::report
