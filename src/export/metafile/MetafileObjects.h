#pragma once
// The drawing objects and modes a metafile records, as both metafile formats describe them:
// logical pens, brushes and fonts in device pixels, colours as 0x00BBGGRR.
#include <QString>
#include <QtGlobal>

namespace kestrane::exporting {

enum PenStyle : quint16 {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
};

enum BrushStyle : quint16 { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };

enum HatchStyle : quint16 {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5,
};

enum BackgroundMode : quint16 { TRANSPARENT = 1, OPAQUE = 2 };
enum PolyFillMode : quint16 { ALTERNATE = 1, WINDING = 2 };
// The reference point of text: the left end of the base line, the position left unchanged.
constexpr quint16 TA_BASELINE = 24;
constexpr quint8 GB2312_CHARSET = 134;

struct LogicalPen {
    quint16 style = PS_SOLID;
    int width = 0; // 0: one pixel
    quint32 colour = 0;
    bool operator==(const LogicalPen&) const = default;
};

struct LogicalBrush {
    quint16 style = BS_SOLID;
    quint32 colour = 0;
    quint16 hatch = 0;
    bool operator==(const LogicalBrush&) const = default;
};

struct LogicalFont {
    int height = 0;     // negative: the character height without internal leading
    int escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 charSet = GB2312_CHARSET;
    QString face;
    bool operator==(const LogicalFont&) const = default;
};

} // namespace kestrane::exporting
