#pragma once
// Where a band is printed on the current page: its top, the column offset of its views, the
// height it prints with (its own, or more when stretched), the page's bottom limit that cuts
// what reaches below it, and whether it is an empty copy (AutoAppendBlank).
#include <QtGlobal>
#include <algorithm>
#include <climits>

namespace kestrane::report {

// Positions are sums of stored 32-bit values a damaged template may set to anything: they
// are added in 64 bits and kept within int.
inline int clampToInt(qint64 v) {
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

// A view's place on the page.
struct TRMViewBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    qint64 bottom() const { return qint64(top) + height; }
};

struct TRMBandPlacement {
    int x = 0;
    int y = 0;
    int height = 0;
    int cutAt = INT_MAX;
    bool blank = false;
    // The printable area's left edge and width, for views aligned to the page width.
    int pageLeft = 0;
    int pageWidth = 0;
};

} // namespace kestrane::report
