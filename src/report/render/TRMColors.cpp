#include "report/render/TRMColors.h"

#include "report/model/TRMView.h"

namespace kestrane::report {

namespace {

// The system colours a report may name, in their usual light scheme.
QRgb systemColor(int index) {
    switch (index) {
    case 5:  // window
    case 14: // highlighted text
        return qRgb(255, 255, 255);
    case 13: // highlight
        return qRgb(0, 120, 215);
    case 15: // button face
    case 4:  // menu
        return qRgb(240, 240, 240);
    case 16: // button shadow
    case 17: // grey text
        return qRgb(160, 160, 160);
    case 1: // background (desktop)
        return qRgb(0, 0, 0);
    default: // window text, button text, frames and the rest
        return qRgb(0, 0, 0);
    }
}

} // namespace

QColor TRMColors::toQColor(qint32 value) {
    if (value == clNone)
        return QColor();
    const auto bits = quint32(value);
    if ((bits & 0xFF000000u) == 0xFF000000u || (bits & 0xFF000000u) == 0x80000000u)
        return QColor(systemColor(int(bits & 0xFF)));
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

} // namespace kestrane::report
