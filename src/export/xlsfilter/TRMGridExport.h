#pragma once
// The base of the filters that turn pages into workbook cells. A grid is laid over each page,
// with a column edge at every left and right edge of the page's objects and a row edge at
// every top and bottom edge; every text object becomes one cell or merged area with its text,
// font, frame lines, fill and alignment, every other object a picture anchored to the same
// grid. Pages go one under the other onto one sheet, separated by page breaks, or one page
// per sheet (MultiSheet). A page that would pass a limit of the sheet it goes on (rows, merged
// areas: the workbook format's own) starts a new sheet, named as a page's own sheet would be
// and laid out like the first.
//
// What a workbook format makes of the sheets, rows, cells and pictures is the derived
// filter's: it receives them page by page, rows of a page in order.
#include "export/xlsfilter/TRMExportEdges.h"
#include "export/xlsfilter/TRMExportPicture.h"
#include "export/xlsfilter/TRMMainExportFilter.h"

#include <functional>
#include <memory>
#include <vector>

namespace kestrane::report {

class TRMExportPageList;

// Cells of a sheet an object covers, inclusive, counted from 0; rows from the page's first
// sheet row. A picture ends at the start of the cell after `right` and `bottom`.
struct TRMGridArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    const TRMEFDataRec* rec = nullptr;
    bool picture = false;

    bool merged() const { return left != right || top != bottom; }
};

// How a new sheet is set up from the page that opens it.
struct TRMGridSheet {
    QString name;
    // The page's paper code when a sheet can print on it (fit to one page), else 0.
    int paperCode = 0;
    bool landscape = false;
    // Column widths in pixels, already scaled by ColumnWidthFactor.
    std::vector<int> columnPixels;
};

class TRMGridExport : public TRMMainExportFilter {
    Q_OBJECT
public:
    static constexpr double ColumnWidthFactor = 0.91;
    static constexpr double RowHeightFactor = 0.98;

    explicit TRMGridExport(QObject* parent = nullptr);
    ~TRMGridExport() override;

    // --- properties -----------------------------------------------------------------------
    // Empty: all pages; "CURPAGE": the preview's current page; else a list such as 1,3,5-12.
    QString ExportPages;
    // Shown and edited in the options dialog only.
    bool ShowExcel = true;
    // Open the written file with the desktop's program for it.
    bool ShowAfterExport = true;
    TRMPixelFormat PixelFormat = TRMPixelFormat::Bit24;
    bool MultiSheet = false;
    TRMImageFormat ExportImageFormat = TRMImageFormat::ifJPG;
    int JPEGQuality = 100;

    // How the written file is opened after export; by default the desktop's "open" action,
    // and nothing without a display (the offscreen or minimal platform of the batch driver).
    // An empty opener puts the default back.
    static void setFileOpener(std::function<void(const QString&)> opener);

    // The options dialog's caption and the suffix its file chooser gives ("xls").
    virtual QString optionsCaption() const = 0;
    virtual QString fileSuffix() const = 0;

    void OnBeginDoc() override;
    void OnEndPage() override;
    void OnEndDoc() override;
    void AfterExport(const QString& fileName) override;

protected:
    bool runOptionsDialog() override;
    bool exportsLines() const override { return false; }

    // --- what the workbook format does ----------------------------------------------------
    virtual void beginWorkbook() = 0;
    // True when a page of `rowCount` rows and these areas still fits on the current sheet
    // from `firstRow` on.
    virtual bool sheetHolds(int firstRow, int rowCount,
                            const std::vector<TRMGridArea>& areas) const = 0;
    virtual void addSheet(const TRMGridSheet& sheet) = 0;
    // The current sheet is full: a new one named `name`, set up like the first sheet.
    virtual void continueOnNewSheet(const QString& name) = 0;
    // The page's rows from `firstRow` on (heights in pixels, scaled by RowHeightFactor) and
    // what lies on them; areas count rows from `firstRow`.
    virtual void addPage(int firstRow, const std::vector<int>& rowPixels,
                         const std::vector<TRMGridArea>& areas) = 0;
    virtual void addPageBreak(int row) = 0;
    virtual bool hasSheets() const = 0;
    // Stores the finished workbook in the export's file.
    virtual void endWorkbook(QIODevice& file) = 0;
    // Drops whatever the run built (also after a failure).
    virtual void dropWorkbook() = 0;

private:
    void exportPage();
    std::vector<TRMGridArea> placeOnGrid();
    TRMGridSheet sheetOfPage() const;
    std::vector<int> rowPixels() const;
    static bool framesALaterRecord(const std::vector<TRMGridArea>& areas,
                                   const std::vector<int>& byX, size_t i);
    void endRun();

    std::unique_ptr<TRMExportPageList> m_pageList;
    TRMExportEdges m_columns;
    TRMExportEdges m_rows;
    int m_rowOffset = 0;
    bool m_firstPage = true;
};

} // namespace kestrane::report
