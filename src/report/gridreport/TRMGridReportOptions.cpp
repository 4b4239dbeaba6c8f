/*
 * Converts page geometry between the units these options keep (screen pixels at 96 per inch for
 * margins and column gap, tenths of a millimetre for paper size) and the units a design page keeps
 * (thousandths of a millimetre), swapping width and height for landscape. paper() fills a scratch
 * page through applyTo, so both directions share the same conversion rules.
 */
#include "report/gridreport/TRMGridReportOptions.h"

#include <cmath>

namespace kestrane::report {

namespace {
constexpr int kScreenPixelsPerInch = 96;

// Screen pixels to thousandths of a millimetre, the unit of a design page's margins.
qint32 pixelsToMicrometres(int pixels) {
    // An inch is 25400 micrometres; the default 38-pixel margin gives 38 × 25400 / 96 ≈ 10054.
    return qint32(std::lround(pixels * 25400.0 / kScreenPixelsPerInch));
}

int tenthsToPixels(int tenths) {
    // An inch is 254 tenths of a millimetre; A4's 2100 tenths give 2100 / 254 × 96 ≈ 793.7, so 794
    // pixels.
    return int(std::lround(tenths / 254.0 * kScreenPixelsPerInch));
}
} // namespace

int mmToScreenPixels(double mm) {
    // The default 10 mm margin gives 10 × 96 × 0.03937 ≈ 37.8, rounded to 38.
    return int(std::lround(mm * kScreenPixelsPerInch * 0.03937));
}

int TRMPageLayout::pageWidthPixels() const {
    return tenthsToPixels(pgOr == poLandscape ? Height : Width);
}

int TRMPageLayout::pageHeightPixels() const {
    return tenthsToPixels(pgOr == poLandscape ? Width : Height);
}

void TRMPageLayout::applyTo(TRMPage& page) const {
    page.Size = pgSize;
    page.Orientation = pgOr;
    // Tenths of a millimetre times 100 are micrometres: 2100 becomes 210000.
    page.PaperWidth = (pgOr == poLandscape ? Height : Width) * 100;
    page.PaperHeight = (pgOr == poLandscape ? Width : Height) * 100;
    page.PaperSource = pgBin;
    page.LeftMargin = pixelsToMicrometres(LeftMargin);
    page.TopMargin = pixelsToMicrometres(TopMargin);
    page.RightMargin = pixelsToMicrometres(RightMargin);
    page.BottomMargin = pixelsToMicrometres(BottomMargin);
    // The default of 0 columns, or any negative count, becomes one column.
    page.Columns = qMax(1, Columns);
    page.ColumnGap = pixelsToMicrometres(ColumnSpace);
}

TRMPagePaper TRMPageLayout::paper() const {
    TRMPage page;
    applyTo(page);
    return TRMPagePaper::of(page);
}

void TRMPageLayout::setPaper(const TRMPagePaper& paper) {
    // Margins convert the way a page set-up's do; the size is kept standing upright.
    const auto pixels = [](qint32 micrometres) { return mmToScreenPixels(micrometres / 1000.0); };
    const auto tenths = [](qint32 micrometres) { return int(std::lround(micrometres / 100.0)); };
    const bool landscape = paper.orientation == poLandscape;
    pgSize = paper.code;
    pgOr = paper.orientation;
    // Landscape paper holds the longer edge as its width, so the edges are swapped back before
    // they are stored.
    Width = tenths(landscape ? paper.height : paper.width);
    Height = tenths(landscape ? paper.width : paper.height);
    LeftMargin = pixels(paper.left);
    TopMargin = pixels(paper.top);
    RightMargin = pixels(paper.right);
    BottomMargin = pixels(paper.bottom);
}

} // namespace kestrane::report
