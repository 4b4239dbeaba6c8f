#pragma once
// A design page's paper and printable area in design pixels (96 per inch), the unit every
// view position is stored in. Views keep page coordinates: a view at the left margin has
// Left = the margin in pixels.
#include <QtGlobal>

namespace kestrane::report {

class TRMPage;

struct TRMPageGeometry {
    int paperWidth = 0;
    int paperHeight = 0;
    // Edges of the printable area (inside the margins).
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int printableWidth() const { return right - left; }
    static TRMPageGeometry of(const TRMPage& page);
    // Thousandths of a millimetre to design pixels, rounded.
    static int toPixels(qint32 micrometres);
};

} // namespace kestrane::report
