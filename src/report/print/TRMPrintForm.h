#pragma once
// The print dialog: which printer, which pages, how many copies, collated or not, all, odd or
// even pages, printing onto forms, and the print offsets. It starts from the report's printer,
// DefaultCopies, DefaultCollate, print-to-form flag and offsets; the caller reads the choices
// after confirmation.
#include "report/print/TRMPrintSequence.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kestrane::report {

class TRMReportDesign;

class TRMPrintForm : public QDialog {
    Q_OBJECT
public:
    // `currentPage` is the page a preview shows; 0 (no preview) leaves "当前页" disabled.
    explicit TRMPrintForm(const TRMReportDesign& report, int currentPage = 0,
                          QWidget* parent = nullptr);

    // --- the choices ---------------------------------------------------------------------
    int printerEntry() const;
    // The page list to print: empty for all pages, the current page's number, or the text.
    QString pageText() const;
    int copies() const;
    bool collate() const;
    TRMOddEven oddEven() const;
    bool printToForm() const;
    // Print offsets in thousandths of a millimetre (the edits read centimetres); an edit that
    // is not a number keeps the report's offset.
    qint32 offsetTop() const;
    qint32 offsetLeft() const;

    // --- texts ------------------------------------------------------------------------------
    static QString textCaption() { return QStringLiteral("打印"); }
    static QString textPagesHint() {
        return QStringLiteral("输入页号或页范围,逗号分隔.例如: 1,3,5-12");
    }

private:
    QWidget* makePrinterGroup();
    QWidget* makePageRangeGroup();
    QWidget* makeCopiesGroup();
    QWidget* makeOffsetGroup();
    void showPrinter(int entry);
    void showProperties();
    static qint32 readOffset(const QLineEdit& edit, qint32 fallback);

    const TRMReportDesign& m_report;
    int m_currentPage;

    QComboBox* m_printers;
    QPushButton* m_properties;
    QLabel* m_status;
    QLabel* m_type;
    QLabel* m_location;
    QRadioButton* m_all;
    QRadioButton* m_current;
    QRadioButton* m_pages;
    QLineEdit* m_pageText;
    QSpinBox* m_copies;
    QCheckBox* m_collate;
    QComboBox* m_oddEven;
    QCheckBox* m_printToForm;
    QLineEdit* m_offsetTop;
    QLineEdit* m_offsetLeft;
};

} // namespace kestrane::report
