/*
 * Builds an in-memory BIFF8 workbook through the grid export's hooks and writes it out at the end.
 * beginWorkbook makes a fresh workbook. addSheet or continueOnNewSheet then makes a sheet current
 * in m_sheet, and addPage and addPageBreak write into that sheet, so one of them must come first.
 * endWorkbook hands the whole workbook to writeWorkbook. dropWorkbook discards it, and after that
 * hasSheets is false.
 */
#include "export/xlsfilter/TRMXLSExport.h"

#include "export/xls/TqelExcelWriter.h"
#include "export/xls/TqelXLSWorkbook.h"
#include "export/xlsfilter/TRMXLSCellContent.h"

namespace kestrane::report {

TRMXLSExport::TRMXLSExport(QObject* parent) : TRMGridExport(parent) {
    registerFilter(textDescription(), textMask());
}

TRMXLSExport::~TRMXLSExport() = default;

void TRMXLSExport::writeWorkbook(const xls::TqelXLSWorkbook& workbook, QIODevice& file) {
    xls::TqelExcelWriter().Write(workbook, file);
}

void TRMXLSExport::beginWorkbook() {
    // Any earlier workbook is replaced, and the sheet pointer is cleared so that nothing writes
    // into a sheet of the old one.
    m_workbook = std::make_unique<xls::TqelXLSWorkbook>();
    m_workbook->SetTitle(QStringLiteral("qel_Report"));
    m_sheet = nullptr;
}

bool TRMXLSExport::sheetHolds(int firstRow, int rowCount, const std::vector<TRMGridArea>&) const {
    // Only rows are counted; the areas play no part. A page that ends exactly at MaxRows still
    // fits, and one more row does not.
    return firstRow + rowCount <= xls::TqelExcelWriter::MaxRows;
}

void TRMXLSExport::addSheet(const TRMGridSheet& layout) {
    xls::TqelXLSWorksheet& sheet = m_workbook->AddSheet();
    xls::TqelXLSPageSetup& setup = sheet.PageSetup();
    // A known paper code also fits the printout to one page wide and one tall; without a code, the
    // paper size and fitting keep their defaults.
    if (layout.paperCode > 0) {
        setup.paperSize = layout.paperCode;
        setup.fitWidth = 1;
        setup.fitHeight = 1;
    }
    setup.landscape = layout.landscape;
    setup.leftMargin = setup.rightMargin = setup.topMargin = setup.bottomMargin = 0;
    setup.headerMargin = setup.footerMargin = 0;
    sheet.SetName(layout.name);
    for (size_t i = 0; i < layout.columnPixels.size(); ++i)
        sheet.ColAt(int(i)).SetWidthPixels(layout.columnPixels[i]);
    m_sheet = &sheet;
}

void TRMXLSExport::continueOnNewSheet(const QString& name) {
    // A continuation sheet copies the page setup and column widths of sheet 0, not of the current
    // sheet. At least one sheet must already exist.
    const xls::TqelXLSWorksheet& first = m_workbook->Sheet(0);
    xls::TqelXLSWorksheet& sheet = m_workbook->AddSheet();
    sheet.SetName(name);
    sheet.PageSetup() = first.PageSetup();
    for (const xls::TqelXLSCol& column : first.Columns())
        sheet.ColAt(column.Index()).SetWidth(column.Width());
    m_sheet = &sheet;
}

void TRMXLSExport::addPage(int firstRow, const std::vector<int>& rowPixels,
                           const std::vector<TRMGridArea>& areas) {
    // Page row i becomes sheet row firstRow + i.
    for (size_t i = 0; i < rowPixels.size(); ++i)
        m_sheet->RowAt(firstRow + int(i)).SetHeightPixels(rowPixels[i]);
    for (const TRMGridArea& area : areas) {
        if (area.picture)
            addPicture(firstRow, area);
        else
            addRange(firstRow, area);
    }
}

void TRMXLSExport::addPageBreak(int row) {
    m_sheet->AddPageBreak(row);
}

bool TRMXLSExport::hasSheets() const {
    return m_workbook && m_workbook->SheetCount() > 0;
}

void TRMXLSExport::endWorkbook(QIODevice& file) {
    writeWorkbook(*m_workbook, file);
}

void TRMXLSExport::dropWorkbook() {
    m_workbook.reset();
    m_sheet = nullptr;
}

void TRMXLSExport::addPicture(int firstRow, const TRMGridArea& area) {
    // The anchor ends one column and one row past the area's last cell. For example, area columns
    // 2..4 and rows 0..1 with firstRow 10 give (2,10) to (5,12).
    const QImage picture =
        TRMExportPicture::picture(*area.rec->bitmap, PixelFormat, ExportImageFormat, JPEGQuality);
    m_sheet->AddImage(area.left, firstRow + area.top, area.right + 1, firstRow + area.bottom + 1,
                      &picture, true);
}

void TRMXLSExport::addRange(int firstRow, const TRMGridArea& area) {
    // The range is inclusive, and all area coordinates are shifted down by firstRow.
    xls::TqelXLSRange& range =
        m_sheet->AddRange(area.left, firstRow + area.top, area.right, firstRow + area.bottom);
    const QString value = TRMXLSCellContent::value(*area.rec);
    range.SetText(value);
    // The look starts from the workbook's own default style.
    range.SetStyle(TRMXLSCellContent::style(*area.rec, value, m_workbook->DefaultStyle()));
}

} // namespace kestrane::report
