/*
 * Drives the grid export of a document. OnBeginDoc clears any earlier run, parses the page
 * selection and starts a workbook. Each OnEndPage turns the records gathered for a selected page
 * into grid areas and hands them, with the sheet setup and row heights, to the derived workbook
 * format. OnEndDoc writes the workbook, or reports that nothing was selected. The column and row
 * edges are cleared after every page, so each page gets its own grid, and endRun releases the
 * run's state after success and failure alike.
 */
#include "export/xlsfilter/TRMGridExport.h"

#include "common/Error.h"
#include "export/xlsfilter/TRMExportPageList.h"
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
    // One opener is shared by every filter instance; setFileOpener replaces it for all of them.
    static std::function<void(const QString&)> opener = openWithDesktop;
    return opener;
}

bool liesInside(const TRMEFDataRec& inner, const TRMEFDataRec& outer) {
    // Inclusive on all sides, so two records with the same rectangle each lie inside the other.
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

} // namespace

TRMGridExport::TRMGridExport(QObject* parent) : TRMMainExportFilter(parent) {}

TRMGridExport::~TRMGridExport() = default;

void TRMGridExport::setFileOpener(std::function<void(const QString&)> opener) {
    fileOpener() = opener ? std::move(opener) : openWithDesktop;
}

bool TRMGridExport::runOptionsDialog() {
    TRMXLSExportForm form(*this);
    if (ui::execDialog(form) != QDialog::Accepted)
        return false;
    form.apply(*this);
    return true;
}

void TRMGridExport::OnBeginDoc() {
    // Drops anything left by a run that ended without OnEndDoc; the page list may throw here,
    // before a workbook exists.
    endRun();
    m_pageList = std::make_unique<TRMExportPageList>(ExportPages, CurrentPage, pageCount());
    beginWorkbook();
    m_rowOffset = 0;
    m_firstPage = true;
}

void TRMGridExport::OnEndPage() {
    // pageIndex() counts from 0 and the page list from 1. The grid is cleared even for pages that
    // are skipped.
    if (m_pageList && m_pageList->contains(pageIndex() + 1))
        exportPage();
    m_columns.clear();
    m_rows.clear();
}

void TRMGridExport::OnEndDoc() {
    // No sheet means the selection matched no page of the document.
    if (!hasSheets()) {
        endRun();
        throw Error(QStringLiteral("页范围“%1”没有选中任何页").arg(ExportPages));
    }
    try {
        endWorkbook(stream());
    } catch (...) {
        endRun();
        throw;
    }
    endRun();
}

void TRMGridExport::AfterExport(const QString& fileName) {
    if (ShowAfterExport)
        fileOpener()(fileName);
    TRMMainExportFilter::AfterExport(fileName);
}

void TRMGridExport::endRun() {
    dropWorkbook();
    m_pageList.reset();
    m_columns.clear();
    m_rows.clear();
}

void TRMGridExport::exportPage() {
    const std::vector<TRMGridArea> areas = placeOnGrid();
    if (MultiSheet || m_firstPage) {
        m_rowOffset = 0;
        addSheet(sheetOfPage());
    } else if (!sheetHolds(m_rowOffset, m_rows.count(), areas)) {
        m_rowOffset = 0;
        continueOnNewSheet(QStringLiteral("Sheet%1").arg(pageIndex() + 1));
    }
    addPage(m_rowOffset, rowPixels(), areas);
    if (!MultiSheet) {
        // Example: a first page of 30 rows fills rows 0-29, the break goes at row 30, and the next
        // page starts there.
        m_rowOffset += m_rows.count();
        addPageBreak(m_rowOffset);
    }
    m_firstPage = false;
}

// The page's records on the grid, in the page's order, without those that frame a later one
// (or share its rectangle).
std::vector<TRMGridArea> TRMGridExport::placeOnGrid() {
    struct Keys {
        int left, right, top, bottom;
    };
    std::vector<Keys> keys;
    keys.reserve(records().size());
    for (const TRMEFDataRec& rec : records())
        keys.push_back({m_columns.edgeAt(rec.x), m_columns.edgeAt(rec.x + rec.width - 1),
                        m_rows.edgeAt(rec.y), m_rows.edgeAt(rec.y + rec.height - 1)});
    m_columns.sort();
    m_rows.sort();

    std::vector<TRMGridArea> all;
    all.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const TRMEFDataRec& rec = records()[i];
        TRMGridArea area;
        area.rec = &rec;
        area.picture = rec.bitmap && ExportImages;
        // A record's first cell is the one that starts at its left edge and its last is the one
        // ending at its right edge. max keeps at least one cell when both edges merged, as for a
        // record two pixels wide.
        area.left = m_columns.indexOf(keys[i].left) + 1;
        area.right = std::max(area.left, m_columns.indexOf(keys[i].right));
        area.top = m_rows.indexOf(keys[i].top) + 1;
        area.bottom = std::max(area.top, m_rows.indexOf(keys[i].bottom));
        all.push_back(area);
    }
    // The records in order of x: those that may lie inside a record start within its width.
    std::vector<int> byX(all.size());
    std::iota(byX.begin(), byX.end(), 0);
    std::stable_sort(byX.begin(), byX.end(),
                     [&](int a, int b) { return all[size_t(a)].rec->x < all[size_t(b)].rec->x; });
    std::vector<TRMGridArea> kept;
    kept.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        if (!framesALaterRecord(all, byX, i))
            kept.push_back(all[i]);
    return kept;
}

bool TRMGridExport::framesALaterRecord(const std::vector<TRMGridArea>& areas,
                                       const std::vector<int>& byX, size_t i) {
    const TRMEFDataRec& outer = *areas[i].rec;
    // Records starting left of outer.x cannot lie inside it, and the scan stops past its right
    // side, so only the candidates within its width are tested.
    auto at = std::lower_bound(byX.begin(), byX.end(), outer.x,
                               [&](int j, int x) { return areas[size_t(j)].rec->x < x; });
    for (; at != byX.end() && areas[size_t(*at)].rec->x <= outer.x + outer.width; ++at)
        if (size_t(*at) > i && liesInside(*areas[size_t(*at)].rec, outer))
            return true;
    return false;
}

TRMGridSheet TRMGridExport::sheetOfPage() const {
    const TRMEMFPage& record = pages().page(pageIndex());
    TRMGridSheet sheet;
    sheet.name = QStringLiteral("Sheet%1").arg(pageIndex() + 1);
    // Codes at or above kFirstUnknownPaper fall back to 0.
    sheet.paperCode = record.PaperCode < kFirstUnknownPaper ? record.PaperCode : 0;
    sheet.landscape = record.Orientation == poLandscape;
    for (int i = 0; i < m_columns.count(); ++i) {
        // Each column's width is the distance from the previous sorted edge; the first column is
        // measured from 0.
        const int previous = i == 0 ? 0 : m_columns.positionAt(i - 1);
        sheet.columnPixels.push_back(
            scaledPixels(m_columns.positionAt(i) - previous, ColumnWidthFactor));
    }
    return sheet;
}

std::vector<int> TRMGridExport::rowPixels() const {
    std::vector<int> heights;
    heights.reserve(size_t(m_rows.count()));
    for (int i = 0; i < m_rows.count(); ++i) {
        const int previous = i == 0 ? 0 : m_rows.positionAt(i - 1);
        heights.push_back(scaledPixels(m_rows.positionAt(i) - previous, RowHeightFactor));
    }
    return heights;
}

} // namespace kestrane::report
