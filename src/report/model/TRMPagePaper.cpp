#include "report/model/TRMPagePaper.h"

#include "report/model/TRMPage.h"
#include "report/model/TRMView.h"

#include <cmath>

namespace kestrane::report {

int micrometresToPixels(qint32 micrometres) {
    return int(std::lround(double(micrometres) * 96.0 / 25400.0));
}

TRMPagePaper TRMPagePaper::of(const TRMPage& page) {
    TRMPagePaper p;
    p.code = page.Size;
    p.width = page.PaperWidth;
    p.height = page.PaperHeight;
    p.orientation = page.Orientation;
    p.left = page.LeftMargin;
    p.top = page.TopMargin;
    p.right = page.RightMargin;
    p.bottom = page.BottomMargin;
    return p;
}

void TRMPagePaper::applyTo(TRMPage& page) const {
    const int dx = micrometresToPixels(left) - micrometresToPixels(page.LeftMargin);
    const int dy = micrometresToPixels(top) - micrometresToPixels(page.TopMargin);
    page.Size = code;
    page.PaperWidth = width;
    page.PaperHeight = height;
    page.Orientation = orientation;
    page.LeftMargin = left;
    page.TopMargin = top;
    page.RightMargin = right;
    page.BottomMargin = bottom;
    // A dialog page's controls stand where the dialog shows them, whatever the paper.
    if ((dx == 0 && dy == 0) || page.Type != ptReport)
        return;
    // Bands move too: a view belongs to the band whose extent holds it, and that stays so.
    for (TRMView* view : page.views()) {
        view->Left += dx;
        view->Top += dy;
    }
}

} // namespace kestrane::report
