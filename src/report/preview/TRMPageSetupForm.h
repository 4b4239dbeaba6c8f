#pragma once
// The page set-up dialog: paper (printer, size, orientation, title), margins, other options
// (print to the previous page, two passes, background picture, columns) and the paper source,
// with a sample of the page. Confirming with a margin outside the paper asks whether to fit
// the margins.
#include "report/preview/TRMPageSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace kestrane::report {

class TRMPageSample;

class TRMPageSetupForm : public QDialog {
    Q_OBJECT
public:
    explicit TRMPageSetupForm(const TRMPageSettings& settings, QWidget* parent = nullptr);

    // The settings as edited (valid after confirmation).
    TRMPageSettings settings() const;

    static QString textCaption() { return QStringLiteral("页面设置"); }
    static QString textFitMargins() {
        return QStringLiteral("有一处或多处页边距设置了页面的可打印区域之外，是否自动调整页边距？");
    }

    void accept() override;

private:
    QWidget* makePaperTab();
    QWidget* makeMarginsTab();
    QWidget* makeOtherTab();
    QWidget* makeSourceTab();
    void showSettings(const TRMPageSettings& s);
    void paperChosen();
    void orientationChosen();
    void updateSample();
    QLineEdit* centimetreEdit(const QString& name, QWidget* parent);

    TRMPageSettings m_start;
    QTabWidget* m_tabs;
    QComboBox* m_printer;
    QComboBox* m_paper;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QLineEdit* m_title;
    QCheckBox* m_unlimitedHeight;
    QLineEdit* m_left;
    QLineEdit* m_top;
    QLineEdit* m_right;
    QLineEdit* m_bottom;
    QCheckBox* m_printBackColor;
    QCheckBox* m_printToPrevPage;
    QCheckBox* m_doublePass;
    QCheckBox* m_noBackPicture;
    QSpinBox* m_columns;
    QLineEdit* m_columnGap;
    QComboBox* m_source;
    TRMPageSample* m_sample;
};

} // namespace kestrane::report
