/*
 * Gives a number's grid text by passing its display format to DecimalFormat.
 */
#include "grid/NumberText.h"

#include "data/DecimalFormat.h"

namespace kestrane::grid {

QString formatGridNumber(double value, const QString& displayFormat) {
    return DecimalFormat::format(displayFormat, value);
}

} // namespace kestrane::grid
