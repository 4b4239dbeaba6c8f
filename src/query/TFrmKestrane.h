#pragma once
// The query screen "已勾兑验收单明细查询": a date range and one of six views, the condition
// dialog, the host query month by month, and the result grid with its totals, sorting,
// filter, column chooser and remembered layout.
#include "module/HostContext.h"
#include "module/HostService.h"
#include "module/TFrmBase.h"
#include "params/TMirvoClass.h"
#include "params/TsysmsgInfo.h"
#include "query/QueryStatementBuilder.h"

#include <QImage>
#include <QList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QFrame;
class QKeyEvent;
class QLabel;
class QRadioButton;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace kestrane {
class MemTable;
class RecordsetDataset;
} // namespace kestrane

namespace kestrane::grid {
class TAdvDBGridEh;
}

namespace kestrane::gridprint {
class TRMPrintEHAddIn;
}

namespace kestrane::report {
class TRMDBDataSet;
class TRMExportFilter;
class TRMFormReport;
class TRMReport;
} // namespace kestrane::report

namespace kestrane::ui {
class TRopWin;
}

namespace kestrane::query {

// Values the screen takes at start-up and its printing reads later.
struct TFrmKestraneValues {
    QString printDate; // YYYYMMDD
    QString printTime; // HHMMSS
    QString operatorName;
    QVariant serverDate;     // the whole text of the host's date: the end date's bound
    QVariant startYearMonth; // "qyny": the start date's bound
};

class TFrmKestrane : public module::TFrmBase {
    Q_OBJECT
public:
    // The form is owned by `owner` and asks `host` for everything it shows.
    TFrmKestrane(QWidget* owner, const module::HostContext& host);
    ~TFrmKestrane() override;

    QWidget* contentPanel() const override { return pnlMain; }

    // ---- state -------------------------------------------------------------------------
    int currentView() const { return m_currentView; } // 1 .. 6
    bool queryRunning() const { return m_queryRunning; }
    // Whether the condition panel is switched on, also while the form itself is not shown.
    bool conditionPanelShown() const;
    const TFrmKestraneValues& values() const { return m_values; }
    const params::TsysmsgInfo& sysmsgInfo() const { return m_info; }
    // Result dataset of a view (0-based position in FCB).
    RecordsetDataset* resultDataset(int view) const { return m_results[std::size_t(view)]; }
    // INI section of the current view's grid layout ("FrmKestrane0" .. "FrmKestrane5").
    QString layoutSection() const;
    // The whole text of the shortcut help.
    static QStringList helpLines();

    // ---- commands ----------------------------------------------------------------------
    void btnSearchClick();
    void btnSelectClick();
    void btnConditionClick();
    void btnFilterClick();
    void btnPreviewClick();
    void btnPrintClick();
    void btnClearFilterClick();
    void btnHelpClick();
    void btnExitClick();
    void FCBChange();
    void refreshConditionText();

    // ---- printing without a display (the batch driver calls these by name) -----------
    // Prepares the pages of the chosen mode as the preview would show them: the page
    // count, or -1 when nothing was prepared (a message may have been shown).
    Q_INVOKABLE int PreparePrint();
    // The text lines page `page` (from 1) of the last preparation draws.
    Q_INVOKABLE QStringList PreparedPageText(int page) const;
    // Page `page` (from 1) of the last preparation drawn at `dpi` on white paper; a null
    // image when there is no such page.
    Q_INVOKABLE QImage PreparedPageImage(int page, double dpi) const;
    // Prepares and writes a file through the export filter whose mask matches the file's
    // extension; ".rmp" saves the prepared report. An error box tells what went wrong.
    Q_INVOKABLE bool ExportPrint(const QString& fileName);
    // Prepares and prints every page on the named printer; "pdf:FILE" prints into a PDF file
    // through Qt's PDF output.
    Q_INVOKABLE bool PrintOn(const QString& printer);
    static QString textUnknownOperator(const QString& code) {
        return QStringLiteral(
                   "操作员“%1”不存在，查询无法进行。请以操作员档案中的操作员代码重新登录，"
                   "或请系统管理员添加该操作员。")
            .arg(code);
    }
    static QString textNoTemplate() { return QStringLiteral("未选择报表模板!"); }
    static QString textTemplateMissing(const QString& name) {
        return name + QStringLiteral("报表模板不存在!");
    }
    static QString textNoExportFilter(const QString& suffix) {
        return QStringLiteral("没有能导出“.%1”文件的导出过滤器。").arg(suffix);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // ---- components (tests and tools find them by object name) --------------------------
    QWidget* pnlMain;
    QToolBar* ToolBar1;
    QToolButton* btnSearch;
    QToolButton* btnSelect;
    QToolButton* btnCondition;
    QToolButton* btnFilter;
    QFrame* Panel2;
    QLabel* Label25;
    QComboBox* ChkTemplate;
    QRadioButton* chkNormal;
    QRadioButton* chktemp;
    QToolButton* btnPreview;
    QToolButton* btnPrint;
    QToolButton* btnHelp;
    QToolButton* btnExit;
    QTextEdit* MemoCondition;
    QFrame* Shape1;
    QFrame* Panel1;
    QLabel* Label1;
    QDateEdit* FDTPStart;
    QLabel* Label2;
    QDateEdit* FDTPEnd;
    QLabel* Label3;
    QComboBox* FCB;
    grid::TAdvDBGridEh* dgdview1;
    grid::TAdvDBGridEh* dgdView;
    QFrame* pnlStatus;
    QLabel* lblStatus;
    QLabel* lblFilter;
    QToolButton* btnClearFilter;
    ui::TRopWin* RopWin;
    MemTable* cdsquery;
    MemTable* CdsTemplate;
    MemTable* cdsWhere;
    MemTable* cdsWhere1;
    RecordsetDataset* cdsPrint;
    report::TRMFormReport* RMFormReport1;
    gridprint::TRMPrintEHAddIn* RMPrintEHAddIn1;
    report::TRMReport* RMR;
    report::TRMDBDataSet* RMDBDataSet1;
    QList<report::TRMExportFilter*> exportFilters;

    void buildLayout();
    void buildToolBar();
    void buildDatasets();
    void designTimeColumns();
    void buildStatusArea();
    void fitTemplateList();
    // Runs one of the screen's commands inside the command boundary; `name`, the control that
    // gave the command, is what the log records.
    void run(const char* name, void (TFrmKestrane::*command)());
    void reportSilencedFailure(const QString& command, const QString& text);
    bool readAtStart(const std::function<bool()>& read);
    void showStatus(const QString& text, bool failure = false);
    // The first column's footer: the number of rows the grid shows.
    void showRecordCount();
    void showFilterState();
    void FormCreate();
    // An operator code the operator archive does not know sees nothing: every command that
    // reads or hands out receipt rows says so instead of running. True when refused.
    bool refusedForUnknownOperator();
    // Runs a key through the form's shortcuts before its controls see it.
    void FormKeyDown(QKeyEvent* e);
    void dgdViewColWidthsChanged();
    void showResult(QueryView view, std::shared_ptr<Recordset> recordset);
    void loadLayout();
    HostService host() const;

    // Printing (TFrmKestranePrint.cpp).
    enum class PrintAction { Preview, Print, Prepare };
    void buildReports();
    void printCommand(PrintAction action);
    void plainPrint(PrintAction action);
    void templatePrint(PrintAction action);
    void bindPrintDataset();
    QString conditionSummary() const;
    static void runReport(report::TRMReport& report, PrintAction action);
    // The report whose pages the last command prepared.
    report::TRMReport* m_printed = nullptr;

    module::HostContext m_host;
    std::unique_ptr<params::TMirvoClass> m_loader;
    params::TsysmsgInfo m_info;
    TFrmKestraneValues m_values;
    std::array<RecordsetDataset*, kQueryViewCount> m_results{};
    int m_currentView = 1;
    bool m_queryRunning = false;
    bool m_operatorUnknown = false;
    struct SeenKey {
        const QKeyEvent* event = nullptr;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp = 0;
        bool operator==(const SeenKey&) const = default;
    };
    SeenKey m_lastKey;
};

} // namespace kestrane::query
