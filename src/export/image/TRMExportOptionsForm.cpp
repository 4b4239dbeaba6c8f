/*
 * Builds the frame that the export options dialogs share: a vertical layout with a form of rows
 * above a confirm and cancel button box. It also provides makers for the quality spin box, the
 * pixel-format list and the scale edits, which subclasses place in those rows. A subclass calls
 * the constructor, adds its rows, then calls run. Scale texts are read back with scaleFromText,
 * which uses the C locale in the same way addScaleRow writes them.
 */
#include "export/image/TRMExportOptionsForm.h"

#include "common/Error.h"
#include "ui/modal/ModalRunner.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrane::exporting {

TRMExportOptionsForm::TRMExportOptionsForm(const QString& objectName, const QString& caption,
                                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setFont(QFont(QStringLiteral("宋体"), 9));
    auto* layout = new QVBoxLayout(this);
    // Rows added later go into this form, which sits above the buttons added at the end, so the
    // buttons stay last whatever is added.
    m_rows = new QFormLayout;
    layout->addLayout(m_rows);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("确认"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    // As the default button, confirm is triggered by Enter.
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool TRMExportOptionsForm::run() {
    return ui::execDialog(*this) == QDialog::Accepted;
}

void TRMExportOptionsForm::addRow(const QString& label, QWidget* control) {
    m_rows->addRow(label, control);
}

void TRMExportOptionsForm::addRow(QWidget* control) {
    m_rows->addRow(control);
}

QSpinBox* TRMExportOptionsForm::makeQualityEdit(int quality) {
    auto* edit = new QSpinBox(this);
    edit->setObjectName(QStringLiteral("edQuality"));
    edit->setRange(1, 100);
    // Clamped so an out-of-range setting shows its nearest allowed value, e.g. 0 shows 1 and 150
    // shows 100.
    edit->setValue(std::clamp(quality, 1, 100));
    return edit;
}

QComboBox* TRMExportOptionsForm::makePixelFormatList(TRMPixelFormat format) {
    auto* list = new QComboBox(this);
    list->setObjectName(QStringLiteral("cmbPixelFormat"));
    list->addItems(pixelFormatNames());
    // The index is the enum's value, which follows the order of pixelFormatNames: pf8bit is 3, the
    // entry "8 bit".
    list->setCurrentIndex(int(format));
    return list;
}

void TRMExportOptionsForm::addScaleRow(double scaleX, double scaleY) {
    const auto edit = [this](const char* name, double value) {
        // The C locale with six significant digits writes e.g. 1.5 as "1.5" with a dot whatever
        // the user's locale, so scaleFromText reads it back.
        auto* e = new QLineEdit(QLocale::c().toString(value, 'g', 6), this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    m_scaleX = edit("edScaleX", scaleX);
    m_scaleY = edit("edScaleY", scaleY);
    auto* pair = new QWidget(this);
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_scaleX);
    row->addWidget(m_scaleY);
    addRow(QStringLiteral("缩放比例:"), pair);
}

double scaleFromText(const QString& text) {
    bool ok = false;
    // Surrounding spaces are ignored. An empty edit or a text such as "abc" does not parse and
    // throws.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw kestrane::Error(QStringLiteral("“%1”不是有效的数字").arg(text));
    return value;
}

} // namespace kestrane::exporting
