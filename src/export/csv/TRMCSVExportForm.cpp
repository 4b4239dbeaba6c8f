/*
 * Builds the delimited-text options dialog on top of the plain-text one and copies its delimiter
 * choice back into the filter.
 */
#include "export/csv/TRMCSVExportForm.h"

#include "export/csv/TRMCSVExport.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace kestrane::report {

TRMCSVExportForm::TRMCSVExportForm(const TRMCSVExport& filter, QWidget* parent)
    : TRMTextExportForm(filter, parent) {
    setObjectName(QStringLiteral("TRMCSVExportForm"));
    setWindowTitle(textCaption());
    m_delimiter = new QLineEdit(QString(filter.Delimiter), this);
    m_delimiter->setObjectName(QStringLiteral("edtDelimiter"));
    auto* label = new QLabel(QStringLiteral("&CSV 分隔"), this);
    label->setObjectName(QStringLiteral("lblDelimiter"));
    // Row 2 is the first row the base dialog leaves free below its scale rows.
    optionGrid()->addWidget(label, 2, 0, 1, 2);
    optionGrid()->addWidget(m_delimiter, 2, 2, 1, 2);
}

void TRMCSVExportForm::apply(TRMCSVExport& filter) const {
    TRMTextExportForm::apply(filter);
    const QString delimiter = m_delimiter->text();
    // Only the first character is taken, so "||" gives '|'.
    if (!delimiter.isEmpty() && delimiter.at(0) != u'"')
        filter.Delimiter = delimiter.at(0);
}

} // namespace kestrane::report
