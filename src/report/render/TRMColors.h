#pragma once
// Stored colours (0x00BBGGRR, system colours with the high byte 0xFF) as Qt colours, through
// the product's one conversion; clNone, the report's "no colour", is an invalid colour.
#include <QColor>

namespace kestrane::report {

class TRMColors {
public:
    static QColor toQColor(qint32 value);
};

} // namespace kestrane::report
