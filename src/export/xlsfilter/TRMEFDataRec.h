#pragma once
// What the main export filter keeps of one object of a page: its rectangle on the page, and
// either its text with font, alignment, fill and frame lines, or a rendered picture of it.
#include <QImage>
#include <QString>

#include <array>
#include <optional>

namespace kestrane::report {

struct TRMEFFrameLine {
    bool visible = false;
    int style = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 double
    qint32 color = 0;
    double width = 1.0;
};

struct TRMEFDataRec {
    // Font style bits of a record (not those a memo stores).
    enum FontStyle : int { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    enum Frame : int { LeftFrame, TopFrame, RightFrame, BottomFrame };

    int x = 0, y = 0, width = 0, height = 0; // page pixels
    bool isText = false;
    QString text; // every line followed by CR LF
    QString fontName;
    int fontSize = 10;
    qint32 fontColor = 0;
    int fontStyle = 0;
    int fontCharset = 1;
    quint8 alignment = 0; // the code of TRMAlignmentCode
    qint32 fillColor = 0x1FFFFFFF;
    std::array<TRMEFFrameLine, 4> frames{};
    std::optional<QImage> bitmap;
    bool noPicture = false;
};

} // namespace kestrane::report
