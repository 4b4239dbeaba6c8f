#pragma once
// The grid report: prints a control that is live on a form without a stored template. Each
// preview, print or rebuild builds a fresh design (pages, bands, views) inside an internal
// report, binds it to the control's dataset through an internal adapter, and runs that report.
// This base class owns the options, the internal report and adapter, the build state that
// converters fill, and the run; TRMFormReport adds the build itself and the control walk.
#include "report/TRMReport.h"
#include "report/gridreport/TRMGridReportOptions.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace kestrane {
class Dataset;
}

namespace kestrane::report {

class TRMDBDataSet;
class TRMDataSource;
class TRMFormReportObject;
class TRMView;
class TRMPage;

// What converters fill while a design is built.
struct TRMGridBuildState {
    QList<int> contentWidths{0}; // per design page: the right edge its views reach
    int contentHeight = 0;
    int usableWidth = 0;
    int usableHeight = 0;
    int originX = 0; // origin of the control being converted, relative to the print control
    int originY = 0;
    bool hasData = false;
    int gridTop = 0;
    int gridHeight = 0;
    QList<TRMView*> headerViews; // grid titles
    QList<TRMView*> dataViews;   // one row of cells
    QList<TRMView*> pageFooterViews;
    QList<TRMView*> columnFooterViews; // the double frame's closing strips
    QList<TRMView*> summaryViews;      // grid footer cells
};

class TRMCustomGridReport : public QObject {
    Q_OBJECT
public:
    explicit TRMCustomGridReport(QObject* parent = nullptr);
    ~TRMCustomGridReport() override;

    // --- published properties -------------------------------------------------------------
    QPointer<kestrane::Dataset> DataSet;
    QPointer<TRMDataSource> DataSource;
    int ReportOptions = kDefaultGridReportOptions;
    TRMPageLayout PageLayout;
    TRMPageHeaderFooter PageHeader;
    TRMPageHeaderFooter PageFooter;
    TRMPageHeaderFooter ColumnFooter;
    TRMScaleOptions ScaleMode;
    TRMMasterDataBandOptions MasterDataBandOptions;
    TRMGridNumOptions GridNumOptions;
    TRMGridFontOptions GridFontOptions;
    int InitialZoom = pzDefault;
    int PreviewButtons =
        pbZoom | pbLoad | pbSave | pbPrint | pbFind | pbPageSetup | pbExit | pbSuperExp;
    QPointer<QObject> Preview;
    int ReportType = rtSimple;
    bool ShowProgress = true;
    QString ReportTitle;
    bool ShowPrintDialog = true;
    bool ModifyPrepared = false;
    QString AutoBooleanString;
    bool ShowMasterData = false;
    bool PageHeaderOnly1 = false;
    TRMGridPageAggrOptions PageAggrOptions;

    std::function<void(TRMBandView* band)> OnBeginBand;
    std::function<void(TRMBandView* band)> OnEndBand;
    std::function<void()> OnBeginDoc;
    std::function<void()> OnEndDoc;
    std::function<void(int pageNo)> OnBeginPage;
    std::function<void(int pageNo)> OnEndPage;
    std::function<void(const QString& name, QVariant& value, bool& handled)> OnGetValue;
    std::function<void(int pageNo)> OnProgress;
    std::function<void()> OnBeginColumn;
    std::function<void()> OnPrintColumn;

    bool option(TRMGridReportOption o) const { return ReportOptions & o; }

    // --- operations -------------------------------------------------------------------------
    // Build and show the preview.
    void PreviewGrid();
    // Build and print (through the print dialog when ShowPrintDialog is set).
    void PrintGrid();
    // Build only. True when a design was built.
    bool RebuildGrid();
    // Copies a confirmed page set-up into PageLayout.
    void ApplyPageSetting(const TRMPageSetting& setting);

    // The internal report and adapter, made on first use.
    TRMReport* Report();
    TRMDBDataSet* Adapter();

    // --- for converters -------------------------------------------------------------------
    TRMGridBuildState& state() { return m_state; }
    // Design page `index` of the internal report.
    TRMPage* designPage(int index);
    int designPageCount();
    // Appends a design page with PageLayout and a content width 0; returns its index.
    int addDesignPage();
    // Places a view on design page `pageIndex`, naming it, and lists it in `list`.
    void addView(QList<TRMView*>& list, int pageIndex, TRMView* view);
    // Keeps a converter until the next build.
    void keepConverter(std::unique_ptr<TRMFormReportObject> converter);
    // A value scaled the way the page split tests widths (rmsmAdjust with a factor).
    int scaled(int value) const;
    // Whether the design may split into continuation pages.
    bool maySplit() const;
    // Scales (and centres) a view placed in a band of page `pageIndex` whose top is `bandTop`.
    void scaleView(TRMView& view, int pageIndex, int bandTop) const;
    // Before every data band, when set (selected rows only).
    std::function<bool()> IsRecordSelected;

protected:
    // Builds the design; false when nothing can be built.
    virtual bool buildDesign() = 0;
    void resetBuildState();

private:
    enum class RunKind { Preview, Print, Rebuild };
    bool run(RunKind kind);
    void copySettingsToReport(TRMReport& report);

    TRMGridBuildState m_state;
    QPointer<TRMReport> m_report;
    QPointer<TRMDBDataSet> m_adapter;
    std::vector<std::unique_ptr<TRMFormReportObject>> m_converters;
};

} // namespace kestrane::report
