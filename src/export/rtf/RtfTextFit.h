#pragma once
// How much closer to set a text that only just fits its cell. Word processors set a font a
// little wider than the report draws it; a text that nearly fills its cell on the page would
// wrap there, and the row's exact height would cut off what wrapped (a nine-digit code in a
// tight column loses its last digit). Such a text is condensed by enough to leave the reader
// some room; a text with room to spare, or one the report itself wraps, is left as it is.
#include <QString>

namespace kestrane::report {
struct TRMEFDataRec;
}

namespace kestrane::exporting {

// The change of spacing between characters in twips (0 or negative), for RTF's \expndtw.
int condensingTwips(const report::TRMEFDataRec& rec, const QString& text);

} // namespace kestrane::exporting
