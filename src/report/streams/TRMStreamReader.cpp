/*
 * Reads little-endian numbers, byte runs and GBK strings from a byte array at a moving position.
 * Every read first checks through need() that its bytes remain, so a short stream raises Error
 * instead of reading past the end. Errors name the stream and the offset. The version set by the
 * caller decides how all later strings and string lists are laid out.
 */
#include "report/streams/TRMStreamReader.h"

#include "common/Error.h"
#include "common/Gbk.h"

#include <cstring>

namespace kestrane::report {

TRMStreamReader::TRMStreamReader(const QByteArray& data, const QString& what, qsizetype base)
    : m_data(data), m_what(what), m_base(base) {}

void TRMStreamReader::failAt(qsizetype pos, const QString& message) const {
    // m_base is added so that a reader over part of a larger buffer reports offsets in that
    // buffer: base 100 and position 4 give offset 104.
    throw Error(QStringLiteral("%1 offset %2: %3").arg(m_what).arg(pos + m_base).arg(message));
}

void TRMStreamReader::fail(const QString& message) const {
    failAt(m_pos, message);
}

void TRMStreamReader::need(qsizetype n, const char* what) const {
    // A negative count is refused too, which catches lengths computed as end - pos when end lies
    // behind the position.
    if (n < 0 || n > remaining())
        fail(QStringLiteral("%1 of %2 bytes but %3 remain")
                 .arg(QString::fromLatin1(what))
                 .arg(n)
                 .arg(remaining()));
}

void TRMStreamReader::seek(qsizetype pos) {
    // A position equal to the size is allowed; it puts the reader at the end.
    if (pos < 0 || pos > m_data.size())
        fail(QStringLiteral("position %1 lies outside the stream of %2 bytes")
                 .arg(pos)
                 .arg(m_data.size()));
    m_pos = pos;
}

void TRMStreamReader::checkEndPosition(qint64 end, qsizetype notBefore, const char* of) const {
    // end may equal the data size, for a record that ends exactly where the stream does.
    if (end < notBefore || end > m_data.size())
        fail(QStringLiteral("end position %1 of the %2 lies outside %3..%4")
                 .arg(end)
                 .arg(QString::fromLatin1(of))
                 .arg(notBefore)
                 .arg(m_data.size()));
}

uint8_t TRMStreamReader::u8(const char* what) {
    need(1, what);
    return uint8_t(m_data[m_pos++]);
}

uint16_t TRMStreamReader::u16(const char* what) {
    need(2, what);
    const auto* p = reinterpret_cast<const uint8_t*>(m_data.constData() + m_pos);
    m_pos += 2;
    // Low byte first: the bytes 01 02 give 0x0201 = 513.
    return uint16_t(p[0] | (p[1] << 8));
}

int32_t TRMStreamReader::i32(const char* what) {
    need(4, what);
    const auto* p = reinterpret_cast<const uint8_t*>(m_data.constData() + m_pos);
    m_pos += 4;
    // The bytes are combined unsigned and then cast, so FF FF FF FF gives -1.
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                   (uint32_t(p[3]) << 24));
}

float TRMStreamReader::f32(const char* what) {
    const uint32_t bits = uint32_t(i32(what));
    float f;
    // memcpy gives the float with the same 32-bit pattern without casting between pointer types.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

QByteArray TRMStreamReader::bytes(qsizetype n, const char* what) {
    need(n, what);
    QByteArray out = m_data.mid(m_pos, n);
    m_pos += n;
    return out;
}

void TRMStreamReader::skip(qsizetype n, const char* what) {
    need(n, what);
    m_pos += n;
}

QString TRMStreamReader::string(const char* what) {
    // Versions before kFirstLengthVersion end strings with a byte 0; later versions give a 16-bit
    // length first.
    return m_version < kFirstLengthVersion ? zeroEndedString(what) : lengthString(what);
}

QStringList TRMStreamReader::stringList(const char* what) {
    return m_version < kFirstLengthVersion ? zeroEndedStringList(what) : lengthStringList(what);
}

QString TRMStreamReader::lengthString(const char* what) {
    const qsizetype start = m_pos;
    const uint16_t n = u16(what);
    // The +1 accounts for the byte after the text, and the failure is reported at the length field
    // rather than after it.
    if (qsizetype(n) + 1 > remaining())
        failAt(start, QStringLiteral("%1 of %2 bytes but %3 remain")
                          .arg(QString::fromLatin1(what))
                          .arg(n)
                          .arg(remaining()));
    const QString s = gbk::decode(QByteArrayView(m_data.constData() + m_pos, n));
    m_pos += n + 1; // the terminating byte 0
    return s;
}

QStringList TRMStreamReader::lengthStringList(const char* what) {
    const qsizetype start = m_pos;
    const uint16_t count = u16(what);
    // An empty list is a zero count followed by one byte, which is consumed so the next field
    // starts in the right place.
    if (count == 0) {
        u8(what);
        return {};
    }
    // Each line takes at least three bytes: a count that cannot fit is damage, found before
    // anything is allocated for it.
    if (qsizetype(count) * 3 > remaining())
        failAt(start, QStringLiteral("%1 of %2 lines but %3 bytes remain")
                          .arg(QString::fromLatin1(what))
                          .arg(count)
                          .arg(remaining()));
    QStringList lines;
    lines.reserve(count);
    // Example: a count of 2 followed by 02 00 'a' 'b' 0D 01 00 'c' 00 gives the lines "ab" and
    // "c".
    for (int i = 0; i < count; ++i) {
        const uint16_t n = u16(what);
        if (qsizetype(n) + 1 > remaining())
            fail(QStringLiteral("line of %1 bytes but %2 remain").arg(n).arg(remaining()));
        lines.append(gbk::decode(QByteArrayView(m_data.constData() + m_pos, n)));
        m_pos += n + 1; // separator 13, or 0 after the last line
    }
    return lines;
}

QString TRMStreamReader::zeroEndedString(const char* what) {
    // The search starts at the current position; the byte 0 is left out of the text but stepped
    // past.
    const qsizetype end = m_data.indexOf('\0', m_pos);
    if (end < 0)
        fail(QStringLiteral("%1 ended by a byte 0, but none follows")
                 .arg(QString::fromLatin1(what)));
    const QString s = gbk::decode(QByteArrayView(m_data.constData() + m_pos, end - m_pos));
    m_pos = end + 1;
    return s;
}

QStringList TRMStreamReader::zeroEndedStringList(const char* what) {
    const QString text = zeroEndedString(what);
    // Empty text gives no lines rather than one empty line; otherwise the text is split at CR, so
    // "a\rb" gives two lines.
    if (text.isEmpty())
        return {};
    return text.split(u'\r');
}

} // namespace kestrane::report
