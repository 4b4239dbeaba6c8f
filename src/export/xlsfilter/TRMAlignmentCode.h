#pragma once
// The alignment code an export record carries for a memo, made from the memo's packed
// alignment word (horizontal alignment in bits 0-1, rotation in bit 2, vertical alignment in
// bits 3-4), and what a workbook cell makes of that code.
#include <QtGlobal>

namespace kestrane::report {

class TRMMemoView;

namespace TRMAlignmentCode {

// The packed word of a memo: 0 left, 1 right, 2 centre, 3 justify; +4 rotated; +8 vertically
// centred, +16 at the bottom.
qint32 packedWord(const TRMMemoView& memo);
bool isRotated(qint32 packedWord);
// The record's code; 0 for a word the table does not know (a rotated one).
quint8 fromWord(qint32 packedWord);

// Cell alignments (1 left, 2 centre, 3 right; 1 centre, 2 bottom, 3 justify): a justified
// memo becomes a left-aligned cell and a top-aligned one a vertically justified cell.
quint8 cellHorizontal(quint8 code);
quint8 cellVertical(quint8 code);

} // namespace TRMAlignmentCode

} // namespace kestrane::report
