/*
 * Converts view positions from the old unit to the current one. All edges are computed in 64 bits
 * before the range check, and size is taken as the difference of the converted edges rather than
 * converted on its own.
 */
#include "report/streams/OldCoordinates.h"

#include "report/model/TRMView.h"
#include "report/streams/TRMStreamReader.h"

#include <cmath>
#include <utility>

namespace kestrane::report {

qint64 OldCoordinates::convert(qint64 x) {
    // Example: x = 100 gives round(277.78) = 278, then round(278 * 96 / 254) = round(105.07) =
    // 105.
    const double a = std::round(double(x) * 50.0 / 18.0);
    return std::llround(a * 96.0 / 254.0);
}

void OldCoordinates::convertView(TRMView& view, const TRMStreamReader& r, qsizetype at) {
    const qint64 left = convert(view.Left);
    const qint64 top = convert(view.Top);
    const qint64 right = convert(qint64(view.Left) + view.Width);
    const qint64 bottom = convert(qint64(view.Top) + view.Height);
    // Deriving size from converted edges keeps adjacent views touching: left 100 and width 100
    // give left 105, right convert(200) = 210, and width 105.
    const qint64 width = right - left;
    const qint64 height = bottom - top;
    // The edges too: a view whose right or bottom edge lies beyond 32 bits cannot be placed.
    for (const qint64 value : {left, top, right, bottom, width, height})
        if (!std::in_range<int>(value))
            r.failAt(at, QStringLiteral("view left %1, top %2, width %3, height %4 is out of "
                                        "range once converted from the old unit")
                             .arg(view.Left)
                             .arg(view.Top)
                             .arg(view.Width)
                             .arg(view.Height));
    // The view's fields are written only after every value has passed the check, because failAt
    // throws.
    view.Left = int(left);
    view.Top = int(top);
    view.Width = int(width);
    view.Height = int(height);
}

} // namespace kestrane::report
