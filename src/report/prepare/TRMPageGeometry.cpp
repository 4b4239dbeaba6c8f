/*
 * Converts a design page's paper size and margins from micrometres into design pixels, giving the
 * printable area's edges as page coordinates.
 */
#include "report/prepare/TRMPageGeometry.h"

#include "report/model/TRMPage.h"
#include "report/model/TRMPagePaper.h"

namespace kestrane::report {

int TRMPageGeometry::toPixels(qint32 micrometres) {
    return micrometresToPixels(micrometres);
}

TRMPageGeometry TRMPageGeometry::of(const TRMPage& page) {
    TRMPageGeometry g;
    g.paperWidth = toPixels(page.PaperWidth);
    g.paperHeight = toPixels(page.PaperHeight);
    g.left = toPixels(page.LeftMargin);
    g.top = toPixels(page.TopMargin);
    // Right and bottom are positions measured from the paper's origin, not margin widths, so each
    // margin is taken off the paper size.
    g.right = g.paperWidth - toPixels(page.RightMargin);
    g.bottom = g.paperHeight - toPixels(page.BottomMargin);
    return g;
}

} // namespace kestrane::report
