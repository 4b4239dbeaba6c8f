#pragma once
// The options dialog of the delimited-text export: the plain-text export's options (empty
// lines, OEM conversion, the scale) and the delimiter. apply() reads the choices into the
// filter: a delimiter text that is empty or begins with a double quote keeps the filter's
// delimiter.
#include "export/csv/TRMTextExportForm.h"

class QLineEdit;

namespace kestrane::report {

class TRMCSVExport;

class TRMCSVExportForm : public TRMTextExportForm {
    Q_OBJECT
public:
    explicit TRMCSVExportForm(const TRMCSVExport& filter, QWidget* parent = nullptr);

    void apply(TRMCSVExport& filter) const;

    static QString textCaption() { return QStringLiteral("CSV 导出选项"); }

private:
    QLineEdit* m_delimiter;
};

} // namespace kestrane::report
