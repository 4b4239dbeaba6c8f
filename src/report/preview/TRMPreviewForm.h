#pragma once
// The preview window: the preview control below a toolbar (zoom, magnifier, navigation, find,
// open, save, data conversion, workbook export, print, page set-up, close) with a status line
// and a pop-up menu on the pages. The window previews the keys of its controls (see
// handleKey). It is made per preview; closing it ends a modal preview with OK.
#include <QDialog>
#include <QList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;

namespace kestrane::report {

class TRMPreview;
class TRMPreviewHost;
class TRMReportDesign;
class TRMExportFilter;

class TRMPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TRMPreviewForm(TRMPreviewHost& host, QWidget* parent = nullptr);
    ~TRMPreviewForm() override;

    TRMPreview* preview() const { return m_preview; }
    QToolBar* toolBar() const { return m_toolBar; }
    QMenu* pageMenu() const { return m_pageMenu; }

    // --- commands --------------------------------------------------------------------------
    void openReports();
    void saveReport();
    void exportToWorkbook();
    void convertData();
    void print();
    void printCurrentPage();
    void pageSetup();

    // Print needs prepared pages and an installed printer.
    bool printEnabled() const;
    // The window's caption for a report: "预览 - " and its title, else its file name, else
    // "Untitled".
    static QString captionFor(const TRMReportDesign& report);

    // The zoom combo's entries and what they mean.
    static QStringList zoomEntries();

    static QString textCaption() { return QStringLiteral("预览"); }
    static QString textUntitled() { return QStringLiteral("Untitled"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    TRMReportDesign& report() const;
    void makeToolBar();
    QToolButton* addButton(const QString& name, const QString& hint,
                           void (TRMPreviewForm::*command)(), const QString& text = QString());
    void makePageMenu();
    void applyButtons();
    void applyInitialZoom();
    bool handleKey(QObject* watched, QKeyEvent* event);
    void zoomChosen(int index);
    void zoomTyped();
    void pageTyped();
    void showStatus();
    void appendReport(const QString& path);
    TRMExportFilter* workbookFilter() const;

    TRMPreviewHost& m_host;
    TRMPreview* m_preview;
    QToolBar* m_toolBar;
    QMenu* m_pageMenu = nullptr;
    QComboBox* m_zoom = nullptr;
    QLineEdit* m_pageEdit = nullptr;
    QLabel* m_status = nullptr;
    QList<QList<QAction*>> m_groups; // toolbar groups, in order
    QList<QAction*> m_separators;    // the separator before group n + 1
    QList<QAction*> m_printActions;  // toolbar and menu entries that print
    bool m_preparedHere = true;      // false once pages came from a file
};

} // namespace kestrane::report
