#pragma once
// Appending little-endian integers to a byte array, as the bitmap and metafile writers lay out
// their records.
#include <QByteArray>
#include <QtEndian>
#include <algorithm>

namespace kestrane::exporting {

inline void put16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

inline void put32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// A signed value in two bytes, cut to the range a classic metafile's coordinates have.
inline void putShort(QByteArray& out, int v) {
    put16(out, quint16(qint16(std::clamp(v, -32768, 32767))));
}

inline void putLong(QByteArray& out, int v) {
    put32(out, quint32(qint32(v)));
}

} // namespace kestrane::exporting
