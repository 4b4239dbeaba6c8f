#pragma once
// The options dialog of the delimited-text export: empty lines, OEM conversion, the scale and
// the delimiter. apply() reads the choices into the filter: a scale that is not a number is
// 1, and a delimiter text that is empty or begins with a double quote keeps the filter's delimiter.
#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace kestrane::report {

class TRMCSVExport;

class TRMCSVExportForm : public QDialog {
    Q_OBJECT
public:
    explicit TRMCSVExportForm(const TRMCSVExport& filter, QWidget* parent = nullptr);

    void apply(TRMCSVExport& filter) const;

    static QString textCaption() { return QStringLiteral("CSV 导出选项"); }
    // A scale edit's number; 1 for a text that is not one.
    static double readScale(const QString& text);

private:
    QCheckBox* m_killEmptyLines;
    QCheckBox* m_convertToOem;
    QLineEdit* m_scaleX;
    QLineEdit* m_scaleY;
    QLineEdit* m_delimiter;
};

} // namespace kestrane::report
