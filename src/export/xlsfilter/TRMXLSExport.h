#pragma once
// Exports prepared pages to an Excel 97-2003 workbook. A grid is laid over each page, with a
// column edge at every left and right edge of the page's objects and a row edge at every top
// and bottom edge; every text object becomes one cell or merged area with its text, font,
// frame lines, fill and alignment, every other object a picture anchored to the same grid.
// Pages go one under the other onto one sheet, separated by page breaks, or one page per
// sheet (MultiSheet).
//
// The workbook is written into the export's file before the document ends, so a failure
// anywhere leaves no file behind. A sheet holds at most the format's 65536 rows: on one sheet,
// a page that would pass that limit starts a new sheet, named as a page's own sheet would be
// and with the first page's column widths.
#include "export/xlsfilter/TRMExportEdges.h"
#include "export/xlsfilter/TRMExportPicture.h"
#include "export/xlsfilter/TRMMainExportFilter.h"

#include <functional>
#include <memory>

namespace kestrane::xls {
class TqelXLSWorkbook;
class TqelXLSWorksheet;
} // namespace kestrane::xls

namespace kestrane::report {

class TRMExportPageList;

class TRMXLSExport : public TRMMainExportFilter {
    Q_OBJECT
public:
    static constexpr double ColumnWidthFactor = 0.91;
    static constexpr double RowHeightFactor = 0.98;

    explicit TRMXLSExport(QObject* parent = nullptr);
    ~TRMXLSExport() override;

    static QString textDescription() { return QStringLiteral("Excel 工作簿 (*.xls)"); }
    static QString textMask() { return QStringLiteral("*.xls"); }

    // --- properties -----------------------------------------------------------------------
    // The file the options dialog chose (the preview's workbook button exports to it).
    QString FileName;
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

    void OnBeginDoc() override;
    void OnEndPage() override;
    void OnEndDoc() override;
    void AfterExport(const QString& fileName) override;

protected:
    bool runOptionsDialog() override;
    bool exportsLines() const override { return false; }
    // Stores the finished workbook in the export's file.
    virtual void writeWorkbook(const xls::TqelXLSWorkbook& workbook, QIODevice& file);

private:
    struct PlacedRecord; // a record with the keys of its edges
    void exportPage();
    std::vector<PlacedRecord> placeOnGrid();
    xls::TqelXLSWorksheet& sheetFor(int rowCount);
    xls::TqelXLSWorksheet& addSheet();
    void setRowHeights(xls::TqelXLSWorksheet& sheet);
    void exportRecords(xls::TqelXLSWorksheet& sheet, const std::vector<PlacedRecord>& placed);
    static bool framesALaterRecord(const std::vector<PlacedRecord>& placed,
                                   const std::vector<int>& byX, size_t i);
    void addPicture(xls::TqelXLSWorksheet& sheet, const PlacedRecord& placed);
    void addRange(xls::TqelXLSWorksheet& sheet, const PlacedRecord& placed);
    void endRun();

    std::unique_ptr<xls::TqelXLSWorkbook> m_workbook;
    std::unique_ptr<TRMExportPageList> m_pageList;
    TRMExportEdges m_columns;
    TRMExportEdges m_rows;
    int m_rowOffset = 0;
    bool m_firstPage = true;
    xls::TqelXLSWorksheet* m_sheet = nullptr;
};

} // namespace kestrane::report
