#pragma once
// The grid's text for numbers under a display format such as "####0.00" or "#,##0.00" (an
// empty format gives the general form): the report's rules, from the shared decimal
// formatter, so that a value prints the same in the grid and on paper.
#include <QString>

namespace kestrane::grid {

QString formatGridNumber(double value, const QString& displayFormat);

} // namespace kestrane::grid
