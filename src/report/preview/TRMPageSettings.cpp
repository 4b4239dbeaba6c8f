/*
 * Moves page set-up values between a report design and the flat TRMPageSettings record that the
 * dialog edits. read fills the record from design page 0 and then, when prepared pages exist,
 * overrides the paper, orientation, source and margins from the first prepared page. apply writes
 * the record back to the report and to every design page through paper(). pageSetting converts the
 * same record to millimetres and tenths, and marginsOutsidePaper and fitMargins check and repair
 * the margins before they are applied.
 */
#include "report/preview/TRMPageSettings.h"

#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMReportDesign.h"
#include "report/print/TRMPrinterList.h"

#include <algorithm>
#include <cmath>

namespace kestrane::report {

TRMPageSettings TRMPageSettings::read(const TRMReportDesign& report) {
    TRMPageSettings s;
    // The printer is kept as its position in TRMPrinterList, which is also the order the dialog's
    // printer combo box is filled in.
    s.printerEntry = TRMPrinterList::instance().indexOf(report.PrinterName);
    s.title = report.Title();
    s.doublePass = report.DoublePass;
    s.printBackColor = report.PrintBackColor;
    // Without a design page, the record keeps its defaults: code 9, 210000 x 297000, portrait, one
    // column, zero margins.
    if (const TRMPage* design = report.page(0)) {
        s.columns = design->Columns;
        s.columnGap = design->ColumnGap;
        s.printToPrevPage = design->PrintToPrevPage;
        s.showBackPicture = design->ShowBackPicture;
        s.paperCode = design->Size;
        s.paperWidth = design->PaperWidth;
        s.paperHeight = design->PaperHeight;
        s.orientation = design->Orientation;
        s.paperSource = design->PaperSource;
        s.leftMargin = design->LeftMargin;
        s.topMargin = design->TopMargin;
        s.rightMargin = design->RightMargin;
        s.bottomMargin = design->BottomMargin;
    }
    // Prepared pages replace the design page's paper, orientation, source and margins. Columns,
    // column gap and the two page flags keep the design page's values.
    if (report.EMFPages()->Count() > 0) {
        const TRMEMFPage& first = report.EMFPages()->page(0);
        s.paperCode = first.PaperCode;
        s.paperWidth = first.PaperWidth;
        s.paperHeight = first.PaperHeight;
        s.orientation = first.Orientation;
        s.paperSource = first.PaperSource;
        s.leftMargin = first.LeftMargin;
        s.topMargin = first.TopMargin;
        s.rightMargin = first.RightMargin;
        s.bottomMargin = first.BottomMargin;
    }
    return s;
}

void TRMPageSettings::apply(TRMReportDesign& report) const {
    // The title is written as ReportInfo's first element, so an empty list gets one element first
    // to keep the indexed write in range.
    if (report.ReportInfo.isEmpty())
        report.ReportInfo.append(QString());
    report.ReportInfo[0] = title;
    report.DoublePass = doublePass;
    report.PrintBackColor = printBackColor;
    // Built once and applied to each page, so every design page gets the same paper, orientation
    // and margins.
    const TRMPagePaper chosen = paper();
    for (TRMPage* page : report.pages()) {
        chosen.applyTo(*page);
        page->PaperSource = paperSource;
        page->Columns = columns;
        page->ColumnGap = columnGap;
        page->PrintToPrevPage = printToPrevPage;
        page->ShowBackPicture = showBackPicture;
    }
}

TRMPagePaper TRMPageSettings::paper() const {
    TRMPagePaper p;
    p.code = paperCode;
    p.width = paperWidth;
    p.height = paperHeight;
    p.orientation = orientation;
    p.left = leftMargin;
    p.top = topMargin;
    p.right = rightMargin;
    p.bottom = bottomMargin;
    return p;
}

TRMPageSetting TRMPageSettings::pageSetting(const QString& printerName) const {
    // Margins and the column gap become millimetres as doubles (12500 gives 12.5). Paper sides
    // become rounded tenths of a millimetre (210000 gives 2100, 215900 gives 2159).
    const auto mm = [](qint32 micrometres) { return micrometres / 1000.0; };
    const auto tenths = [](qint32 micrometres) { return int(std::lround(micrometres / 100.0)); };
    const bool landscape = orientation == poLandscape;
    TRMPageSetting s;
    s.Title = title;
    s.PrinterName = printerName;
    s.DoublePass = doublePass;
    s.Orientation = orientation;
    s.Columns = columns;
    s.ColumnGap = mm(columnGap);
    s.PrintBackColor = printBackColor;
    s.LeftMargin = mm(leftMargin);
    s.TopMargin = mm(topMargin);
    s.RightMargin = mm(rightMargin);
    s.BottomMargin = mm(bottomMargin);
    // The stored sides are already turned for landscape, so they are swapped back to the upright
    // sheet: landscape A4 stored as 297000 x 210000 gives Width 2100 and Height 2970.
    s.Width = tenths(landscape ? paperHeight : paperWidth);
    s.Height = tenths(landscape ? paperWidth : paperHeight);
    s.Bin = paperSource;
    s.PaperSize = paperCode;
    return s;
}

// On a 210000-wide paper, left 110000 with right 100000 already counts as outside, because the sum
// equals the width.
bool TRMPageSettings::marginsOutsidePaper() const {
    return std::min({leftMargin, topMargin, rightMargin, bottomMargin}) < 0 ||
           leftMargin + rightMargin >= paperWidth || topMargin + bottomMargin >= paperHeight;
}

void TRMPageSettings::fitMargins() {
    // Negative margins become 0; margins that leave no room give each side at most a quarter
    // of the paper.
    auto fit = [](qint32& a, qint32& b, qint32 size) {
        a = std::max(0, a);
        b = std::max(0, b);
        // Example: on a 210000-wide paper, left 150000 with right 80000 sums to 230000, so each
        // side is capped at 52500. A pair that already fits keeps its values once negatives are
        // set to 0.
        if (a + b >= size) {
            a = std::min(a, size / 4);
            b = std::min(b, size / 4);
        }
    };
    fit(leftMargin, rightMargin, paperWidth);
    fit(topMargin, bottomMargin, paperHeight);
}

} // namespace kestrane::report
