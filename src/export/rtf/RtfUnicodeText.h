#pragma once
// Text as RTF that every word processor can read: ASCII as it stands ("\", "{" and "}"
// escaped, tabs as \tab, line breaks as \line, other control characters dropped), every other
// character as \uN (a signed 16-bit number, one per UTF-16 unit) followed by its GBK bytes as
// "\'hh" for readers that know no Unicode, announced with \ucN; a character GBK cannot hold
// falls back to "?".
#include <QByteArray>
#include <QString>

namespace kestrane::exporting {

void appendRtfText(QByteArray& out, const QString& text);
QByteArray rtfText(const QString& text);

} // namespace kestrane::exporting
