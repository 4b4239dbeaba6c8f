#pragma once
// Little-endian writer of report streams; the counterpart of TRMStreamReader (current
// encodings only: the writer always writes the current version).
#include "common/StringMap.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace kestrane::report {

class TRMStreamWriter {
public:
    qsizetype pos() const { return m_size; }
    QByteArray data() const { return m_data.left(m_size); }
    QByteArray take();
    // The bytes written so far, valid until the next write.
    QByteArrayView written() const { return {m_at, m_size}; }
    // Starts again from the first byte, keeping the buffer for the next stream.
    void restart() { m_size = 0; }
    // Room for `bytes` in all, so that a stream of a known size grows without copies.
    void reserve(qsizetype bytes);

    void u8(uint8_t v) { *grow(1) = char(v); }
    void u16(uint16_t v);
    void i32(int32_t v);
    void bytes(const QByteArray& b);
    // uint16 length, GBK bytes, byte 0. Longer texts are cut at 65535 bytes on a character
    // boundary (the length field cannot say more).
    void string(const QString& s);
    void stringList(const QStringList& lines);
    // Reserves an int32 to be filled later with patchI32.
    qsizetype reserveI32();
    void patchI32(qsizetype at, int32_t v);

private:
    // Room for `n` more bytes at the end; returns where they go.
    char* grow(qsizetype n);
    // uint16 length and the GBK bytes of one text.
    void text(const QString& s);
    const QByteArray& encoded(const QString& s);

    // The bytes written are the first m_size of m_data; the rest is room to grow into.
    QByteArray m_data;
    qsizetype m_size = 0;
    char* m_at = nullptr; // m_data's bytes
    // GBK forms of the texts beyond ASCII met so far: prepared pages repeat their font names
    // and values on every page.
    StringMap<QByteArray> m_encoded;
};

} // namespace kestrane::report
