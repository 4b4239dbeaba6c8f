#pragma once
// UTF-8 bytes as the database hands them over, next to the UTF-16 texts the tables keep.
#include <QByteArrayView>
#include <QStringView>

namespace kestrane {

// True when `utf8` is well-formed UTF-8 and spells exactly `text`; ill-formed bytes (stray
// continuation bytes, overlong forms, surrogates, cut-off sequences) never compare equal.
bool sameUtf8Text(QByteArrayView utf8, QStringView text);

// Decodes `utf8` into `out`, which must have room for utf8.size() units; returns the number
// of units written. Ill-formed bytes become U+FFFD and a leading byte order mark is dropped,
// as QString::fromUtf8 does.
qsizetype decodeUtf8(QByteArrayView utf8, char16_t* out);

} // namespace kestrane
