#pragma once
// The frame every options dialog of the picture and document exports shares: its caption,
// the product's dialog font, rows of labelled controls, the buttons "确认" and "取消", centred
// on the screen; and the controls they have in common (the quality edit, the scale edits, the
// pixel-format list).
#include "export/image/TRMPixelFormat.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;

namespace kestrane::exporting {

class TRMExportOptionsForm : public QDialog {
    Q_OBJECT
public:
    TRMExportOptionsForm(const QString& objectName, const QString& caption,
                         QWidget* parent = nullptr);

    // Shows the dialog through the modal seam; true on "确认".
    bool run();

protected:
    // A row with a label (empty for none) and a control.
    void addRow(const QString& label, QWidget* control);
    void addRow(QWidget* control);

    // The quality edit with its up-down control, 1 to 100, digits only.
    QSpinBox* makeQualityEdit(int quality);
    // The list "Device" ... "32 bit", preset to `format`.
    QComboBox* makePixelFormatList(TRMPixelFormat format);
    // The two scale edits side by side under "缩放比例:".
    void addScaleRow(double scaleX, double scaleY);
    QLineEdit* scaleEditX() const { return m_scaleX; }
    QLineEdit* scaleEditY() const { return m_scaleY; }

private:
    QFormLayout* m_rows = nullptr;
    QLineEdit* m_scaleX = nullptr;
    QLineEdit* m_scaleY = nullptr;
};

// A scale edit's text as a number. Throws kestrane::Error ("“abc”不是有效的数字") when it is
// not one.
double scaleFromText(const QString& text);

} // namespace kestrane::exporting
