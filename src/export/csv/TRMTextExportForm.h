#pragma once
// The options dialog of the plain-text export, and the frame the delimited-text export's
// dialog builds on: empty lines, OEM conversion, the scale, then whatever rows the derived
// dialog adds, then the buttons. apply() reads the choices into the filter: a scale that is
// not a number is 1.
#include <QDialog>

class QCheckBox;
class QGridLayout;
class QLineEdit;

namespace kestrane::report {

class TRMTextExport;

class TRMTextExportForm : public QDialog {
    Q_OBJECT
public:
    explicit TRMTextExportForm(const TRMTextExport& filter, QWidget* parent = nullptr);

    void apply(TRMTextExport& filter) const;

    static QString textCaption() { return QStringLiteral("文本导出选项"); }
    // A scale edit's number; 1 for a text that is not one.
    static double readScale(const QString& text);

protected:
    // The grid under the check boxes: the scale in rows 0 and 1, derived dialogs add from
    // row 2 on.
    QGridLayout* optionGrid() const { return m_grid; }

private:
    QCheckBox* m_killEmptyLines;
    QCheckBox* m_convertToOem;
    QLineEdit* m_scaleX;
    QLineEdit* m_scaleY;
    QGridLayout* m_grid;
};

} // namespace kestrane::report
