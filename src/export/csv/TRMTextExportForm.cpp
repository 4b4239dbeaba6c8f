/*
 * Builds the plain-text options dialog from a filter's current properties, and apply writes the
 * edited values back. Derived dialogs add rows to the grid returned by optionGrid.
 */
#include "export/csv/TRMTextExportForm.h"

#include "export/csv/TRMTextExport.h"
#include "ui/DialogButtons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane::report {

using ui::named;

namespace {

QString scaleText(double scale) {
    // The C locale always writes a '.' decimal point, matching readScale, and 6 significant digits
    // turn 1.0 into "1".
    return QLocale::c().toString(scale, 'g', 6);
}

} // namespace

TRMTextExportForm::TRMTextExportForm(const TRMTextExport& filter, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TRMTextExportForm"));
    setWindowTitle(textCaption());
    setFont(QFont(QStringLiteral("宋体"), 9));

    m_killEmptyLines =
        named(new QCheckBox(QStringLiteral("压缩空行(&K)"), this), "chkKillEmptyLines");
    m_convertToOem = named(new QCheckBox(QStringLiteral("转换到DOS(&D)"), this), "chkConvertToOEM");
    m_scaleX = named(new QLineEdit(scaleText(filter.ScaleX), this), "edtScaleX");
    m_scaleY = named(new QLineEdit(scaleText(filter.ScaleY), this), "edtScaleY");
    m_killEmptyLines->setChecked(filter.KillEmptyLines);
    m_convertToOem->setChecked(filter.ConvertToOEM);

    // The grid is kept in a member so a derived dialog can add rows to it after the base
    // constructor has run.
    m_grid = new QGridLayout;
    m_grid->addWidget(named(new QLabel(QStringLiteral("缩放比例:"), this), "lblScale"), 0, 0, 1, 4);
    m_grid->addWidget(new QLabel(QStringLiteral("X"), this), 1, 0);
    m_grid->addWidget(m_scaleX, 1, 1);
    m_grid->addWidget(new QLabel(QStringLiteral("Y"), this), 1, 2);
    m_grid->addWidget(m_scaleY, 1, 3);

    QHBoxLayout* buttons = ui::okCancelRow(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_killEmptyLines);
    layout->addWidget(m_convertToOem);
    layout->addLayout(m_grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

double TRMTextExportForm::readScale(const QString& text) {
    bool ok = false;
    // The text is trimmed first, so " 2.5 " reads 2.5, while "2,5" does not read as a number and
    // gives 1.
    const double scale = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? scale : 1.0;
}

void TRMTextExportForm::apply(TRMTextExport& filter) const {
    // All four properties are overwritten; runOptionsDialog calls this only after the dialog is
    // accepted.
    filter.ScaleX = readScale(m_scaleX->text());
    filter.ScaleY = readScale(m_scaleY->text());
    filter.KillEmptyLines = m_killEmptyLines->isChecked();
    filter.ConvertToOEM = m_convertToOem->isChecked();
}

} // namespace kestrane::report
