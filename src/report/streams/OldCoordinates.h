#pragma once
// View coordinates of old streams. Templates older than version 38.1 and prepared reports
// older than version 39 hold view positions in an older unit: a coordinate x becomes
// round(round(x * 50 / 18) * 96 / 254), and a view's width and height are converted as its
// right and bottom edges less the converted left and top. The arithmetic is done in 64 bits;
// a view whose converted position, size or edges do not fit 32 bits is damage.
#include <QtGlobal>

namespace kestrane::report {

class TRMStreamReader;
class TRMView;

class OldCoordinates {
public:
    // One coordinate in the current unit.
    static qint64 convert(qint64 x);
    // Converts the view's position and size in place. When a result does not fit 32 bits the
    // view is left as it is and the reader's error is thrown at `at` (the view's record).
    static void convertView(TRMView& view, const TRMStreamReader& r, qsizetype at);
};

} // namespace kestrane::report
