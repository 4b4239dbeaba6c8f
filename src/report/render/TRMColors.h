#pragma once
// Stored colours (0x00BBGGRR, the engine's colour values) as Qt colours. Values with the
// high byte 0xFF name a system colour by its index; clNone is no colour at all.
#include <QColor>

namespace kestrane::report {

class TRMColors {
public:
    // An invalid QColor for clNone.
    static QColor toQColor(qint32 value);
};

} // namespace kestrane::report
