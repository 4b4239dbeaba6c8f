/*
 * clNone becomes an invalid QColor, which callers test to skip drawing.
 */
#include "report/render/TRMColors.h"

#include "report/model/TRMView.h"
#include "ui/TColor.h"

namespace kestrane::report {

QColor TRMColors::toQColor(qint32 value) {
    return value == clNone ? QColor() : ui::toQColor(value);
}

} // namespace kestrane::report
