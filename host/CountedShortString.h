#pragma once
// The operator code as a host hands it to GetFormOne: a counted short string.
#include <QByteArray>
#include <QString>

namespace kestrane::host {

// One length byte, then the text in GBK, at most 255 bytes and never cut inside a character.
QByteArray countedShortString(const QString& text);

} // namespace kestrane::host
