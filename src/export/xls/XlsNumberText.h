#pragma once
// Which cell texts a workbook stores as numbers: a text that, without the ordinary spaces at
// its ends, is made of digits, at most one full stop and at most one leading minus sign, with
// at least one digit. So 000123 is the number 123 and 12.50 the number 12.5, while 1,234, 1-2
// and a lone minus sign stay texts. Both workbook formats the report exports to follow it.
#include <QStringView>

namespace kestrane::xls {

// True with `value` when the text counts as a number (false also when its digits do not fit
// a finite double, since the number would then lose what the text says).
bool looksLikeNumber(QStringView text, double& value);

} // namespace kestrane::xls
