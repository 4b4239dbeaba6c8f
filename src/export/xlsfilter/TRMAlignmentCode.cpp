/*
 * Turns a memo's packed alignment word into the export record's code, then splits that code into a
 * cell's horizontal and vertical alignment by testing single bits.
 */
#include "export/xlsfilter/TRMAlignmentCode.h"

#include "report/model/TRMMemoView.h"

namespace kestrane::report::TRMAlignmentCode {

namespace {
constexpr qint32 kRotated = 4;
constexpr quint8 kRight = 0x02;
constexpr quint8 kCentre = 0x20;
constexpr quint8 kBottom = 0x08;
constexpr quint8 kMiddle = 0x40;
} // namespace

qint32 packedWord(const TRMMemoView& memo) {
    const bool rotated =
        memo.RotationType == rt90 || memo.RotationType == rt180 || memo.RotationType == rt270;
    // Rotation adds bit 2 to the word, so fromWord finds no entry for a rotated memo.
    return memo.alignmentWord() | (rotated ? kRotated : 0);
}

bool isRotated(qint32 packedWord) {
    return packedWord & kRotated;
}

// Example: word 9 (right, vertically centred) gives 66, which cellHorizontal reads as 3 through
// kRight and cellVertical as 1 through kMiddle.
quint8 fromWord(qint32 packedWord) {
    switch (packedWord) {
    case 0:
        return 5;
    case 1:
        return 6;
    case 2:
        return 36;
    case 3:
        return 20;
    case 8:
        return 65;
    case 9:
        return 66;
    case 10:
        return 96;
    case 11:
        return 80;
    case 16:
        return 9;
    case 17:
        return 10;
    case 18:
        return 40;
    case 19:
        return 24;
    default:
        // Code 0 has none of the tested bits, so the cell comes out horizontally 1 and vertically
        // 3.
        return 0;
    }
}

quint8 cellHorizontal(quint8 code) {
    if (code & kRight)
        return 3;
    return (code & kCentre) ? 2 : 1;
}

quint8 cellVertical(quint8 code) {
    if (code & kBottom)
        return 2;
    return (code & kMiddle) ? 1 : 3;
}

} // namespace kestrane::report::TRMAlignmentCode
