#pragma once
// What a text record becomes in a workbook cell: its value (the last line end dropped, "m~2|"
// written as "㎡", a single space for an empty text or a record without its picture) and its
// look (font, frame lines, solid fill, alignment, wrap when the value has several lines).
#include "export/xls/TqelXLSStyle.h"

#include <QString>

namespace kestrane::report {

struct TRMEFDataRec;

namespace TRMXLSCellContent {

QString value(const TRMEFDataRec& rec);
// The look of a text record's cell, built on the workbook's default look.
xls::TqelXLSStyle style(const TRMEFDataRec& rec, const QString& value,
                        const xls::TqelXLSStyle& defaultStyle);
// The cell line style of a frame line style (0 solid .. 5 double); 0 is no line.
quint8 borderStyle(int frameStyle);

} // namespace TRMXLSCellContent

} // namespace kestrane::report
