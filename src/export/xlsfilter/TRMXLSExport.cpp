#include "export/xlsfilter/TRMXLSExport.h"

#include "common/Error.h"
#include "export/xls/TqelExcelWriter.h"
#include "export/xls/TqelXLSWorkbook.h"
#include "export/xlsfilter/TRMExportPageList.h"
#include "export/xlsfilter/TRMXLSCellContent.h"
#include "export/xlsfilter/TRMXLSExportForm.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "ui/modal/ModalRunner.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kestrane::report {

namespace {

// Paper codes from this one on have no counterpart in a sheet's page setup.
constexpr int kFirstUnknownPaper = 66;

int scaledPixels(int pixels, double factor) {
    // Halves go to the even neighbour.
    return int(std::nearbyint(pixels * factor));
}

bool hasDisplay() {
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != u"offscreen" && platform != u"minimal";
}

void openWithDesktop(const QString& fileName) {
    if (hasDisplay())
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

std::function<void(const QString&)>& fileOpener() {
    static std::function<void(const QString&)> opener = openWithDesktop;
    return opener;
}

bool liesInside(const TRMEFDataRec& inner, const TRMEFDataRec& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

} // namespace

struct TRMXLSExport::PlacedRecord {
    const TRMEFDataRec* rec;
    int left, right, top, bottom; // edge keys
};

TRMXLSExport::TRMXLSExport(QObject* parent) : TRMMainExportFilter(parent) {
    registerFilter(textDescription(), textMask());
}

TRMXLSExport::~TRMXLSExport() = default;

void TRMXLSExport::setFileOpener(std::function<void(const QString&)> opener) {
    fileOpener() = opener ? std::move(opener) : openWithDesktop;
}

bool TRMXLSExport::runOptionsDialog() {
    TRMXLSExportForm form(*this);
    if (ui::execDialog(form) != QDialog::Accepted)
        return false;
    form.apply(*this);
    return true;
}

void TRMXLSExport::OnBeginDoc() {
    endRun();
    m_pageList = std::make_unique<TRMExportPageList>(ExportPages, CurrentPage, pageCount());
    m_workbook = std::make_unique<xls::TqelXLSWorkbook>();
    m_workbook->SetTitle(QStringLiteral("qel_Report"));
    m_rowOffset = 0;
    m_firstPage = true;
}

void TRMXLSExport::OnEndPage() {
    if (m_pageList && m_pageList->contains(pageIndex() + 1))
        exportPage();
    m_columns.clear();
    m_rows.clear();
}

void TRMXLSExport::OnEndDoc() {
    if (!m_workbook || m_workbook->SheetCount() == 0) {
        endRun();
        throw Error(QStringLiteral("页范围“%1”没有选中任何页").arg(ExportPages));
    }
    writeWorkbook(*m_workbook, stream());
    endRun();
}

void TRMXLSExport::writeWorkbook(const xls::TqelXLSWorkbook& workbook, QIODevice& file) {
    xls::TqelExcelWriter().Write(workbook, file);
}

void TRMXLSExport::AfterExport(const QString& fileName) {
    if (ShowAfterExport)
        fileOpener()(fileName);
    TRMMainExportFilter::AfterExport(fileName);
}

void TRMXLSExport::endRun() {
    m_workbook.reset();
    m_pageList.reset();
    m_sheet = nullptr;
    m_columns.clear();
    m_rows.clear();
}

void TRMXLSExport::exportPage() {
    const std::vector<PlacedRecord> placed = placeOnGrid();
    xls::TqelXLSWorksheet& sheet = sheetFor(m_rows.count());
    setRowHeights(sheet);
    exportRecords(sheet, placed);
    if (!MultiSheet) {
        m_rowOffset += m_rows.count();
        sheet.AddPageBreak(m_rowOffset);
    }
    m_firstPage = false;
}

std::vector<TRMXLSExport::PlacedRecord> TRMXLSExport::placeOnGrid() {
    std::vector<PlacedRecord> placed;
    placed.reserve(records().size());
    for (const TRMEFDataRec& rec : records()) {
        PlacedRecord p{&rec, 0, 0, 0, 0};
        p.left = m_columns.edgeAt(rec.x);
        p.right = m_columns.edgeAt(rec.x + rec.width - 1);
        p.top = m_rows.edgeAt(rec.y);
        p.bottom = m_rows.edgeAt(rec.y + rec.height - 1);
        placed.push_back(p);
    }
    m_columns.sort();
    m_rows.sort();
    return placed;
}

xls::TqelXLSWorksheet& TRMXLSExport::sheetFor(int rowCount) {
    if (MultiSheet || m_firstPage) {
        m_rowOffset = 0;
        return addSheet();
    }
    if (m_rowOffset + rowCount > xls::TqelExcelWriter::MaxRows) {
        // The sheet is full: the page goes onto a sheet of its own that looks like the first.
        const xls::TqelXLSWorksheet& first = m_workbook->Sheet(0);
        xls::TqelXLSWorksheet& sheet = m_workbook->AddSheet();
        sheet.SetName(QStringLiteral("Sheet%1").arg(pageIndex() + 1));
        sheet.PageSetup() = first.PageSetup();
        for (const xls::TqelXLSCol& column : first.Columns())
            sheet.ColAt(column.Index()).SetWidth(column.Width());
        m_sheet = &sheet;
        m_rowOffset = 0;
    }
    return *m_sheet;
}

xls::TqelXLSWorksheet& TRMXLSExport::addSheet() {
    const TRMEMFPage& record = pages().page(pageIndex());
    xls::TqelXLSWorksheet& sheet = m_workbook->AddSheet();
    xls::TqelXLSPageSetup& setup = sheet.PageSetup();
    if (record.PaperCode < kFirstUnknownPaper) {
        setup.paperSize = record.PaperCode;
        setup.fitWidth = 1;
        setup.fitHeight = 1;
    }
    setup.landscape = record.Orientation == poLandscape;
    setup.leftMargin = setup.rightMargin = setup.topMargin = setup.bottomMargin = 0;
    setup.headerMargin = setup.footerMargin = 0;
    sheet.SetName(QStringLiteral("Sheet%1").arg(pageIndex() + 1));
    for (int i = 0; i < m_columns.count(); ++i) {
        const int previous = i == 0 ? 0 : m_columns.positionAt(i - 1);
        sheet.ColAt(i).SetWidthPixels(
            scaledPixels(m_columns.positionAt(i) - previous, ColumnWidthFactor));
    }
    m_sheet = &sheet;
    return sheet;
}

void TRMXLSExport::setRowHeights(xls::TqelXLSWorksheet& sheet) {
    for (int i = 0; i < m_rows.count(); ++i) {
        const int previous = i == 0 ? 0 : m_rows.positionAt(i - 1);
        sheet.RowAt(i + m_rowOffset)
            .SetHeightPixels(scaledPixels(m_rows.positionAt(i) - previous, RowHeightFactor));
    }
}

void TRMXLSExport::exportRecords(xls::TqelXLSWorksheet& sheet,
                                 const std::vector<PlacedRecord>& placed) {
    // The records in order of x: those that may lie inside a record start within its width.
    std::vector<int> byX(placed.size());
    std::iota(byX.begin(), byX.end(), 0);
    std::stable_sort(byX.begin(), byX.end(), [&](int a, int b) {
        return placed[size_t(a)].rec->x < placed[size_t(b)].rec->x;
    });
    for (size_t i = 0; i < placed.size(); ++i) {
        if (framesALaterRecord(placed, byX, i))
            continue;
        if (placed[i].rec->bitmap && ExportImages)
            addPicture(sheet, placed[i]);
        else
            addRange(sheet, placed[i]);
    }
}

// An object that frames a later one (or shares its rectangle) is left out.
bool TRMXLSExport::framesALaterRecord(const std::vector<PlacedRecord>& placed,
                                      const std::vector<int>& byX, size_t i) {
    const TRMEFDataRec& outer = *placed[i].rec;
    auto at = std::lower_bound(byX.begin(), byX.end(), outer.x,
                               [&](int j, int x) { return placed[size_t(j)].rec->x < x; });
    for (; at != byX.end() && placed[size_t(*at)].rec->x <= outer.x + outer.width; ++at)
        if (size_t(*at) > i && liesInside(*placed[size_t(*at)].rec, outer))
            return true;
    return false;
}

void TRMXLSExport::addPicture(xls::TqelXLSWorksheet& sheet, const PlacedRecord& placed) {
    const QImage picture =
        TRMExportPicture::picture(*placed.rec->bitmap, PixelFormat, ExportImageFormat, JPEGQuality);
    sheet.AddImage(m_columns.indexOf(placed.left) + 1, m_rows.indexOf(placed.top) + m_rowOffset + 1,
                   m_columns.indexOf(placed.right) + 1,
                   m_rows.indexOf(placed.bottom) + m_rowOffset + 1, &picture, true);
}

void TRMXLSExport::addRange(xls::TqelXLSWorksheet& sheet, const PlacedRecord& placed) {
    const int top = m_rows.indexOf(placed.top) + m_rowOffset;
    const int bottom = m_rows.indexOf(placed.bottom) + m_rowOffset;
    xls::TqelXLSRange& range = sheet.AddRange(m_columns.indexOf(placed.left) + 1, top + 1,
                                              m_columns.indexOf(placed.right), bottom);
    const QString value = TRMXLSCellContent::value(*placed.rec);
    range.SetText(value);
    range.SetStyle(TRMXLSCellContent::style(*placed.rec, value, m_workbook->DefaultStyle()));
}

} // namespace kestrane::report
