/*
 * Builds a little-endian byte stream in a growing buffer. grow hands out room at the end, and the
 * typed writers fill that room byte by byte. Strings go out as a uint16 length followed by their
 * GBK bytes, and reserveI32 with patchI32 fill in a value that is known only after later writes.
 * Texts beyond ASCII are encoded once and kept in a bounded map.
 */
#include "report/streams/TRMStreamWriter.h"

#include "common/Gbk.h"

#include <algorithm>
#include <cstring>

namespace kestrane::report {

namespace {

constexpr qsizetype kMaxText = 0xFFFF;
constexpr qsizetype kMaxRemembered = 1024;

// Encodes once and, only when the result exceeds 65535 bytes, encodes again from a text cut to
// that many bytes, so the length always fits a uint16.
QByteArray gbkLimited(const QString& s) {
    QByteArray b = gbk::encode(s);
    if (b.size() > kMaxText)
        b = gbk::encode(gbk::truncateToBytes(s, kMaxText));
    return b;
}

bool isAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

void TRMStreamWriter::reserve(qsizetype bytes) {
    if (bytes > m_data.size()) {
        m_data.resize(bytes);
        m_at = m_data.data();
    }
}

// The buffer grows to at least double its size plus 64, so an empty buffer asked for 2 bytes gets
// 64. A pointer returned here is stale after the next grow, because reserve may move the bytes.
char* TRMStreamWriter::grow(qsizetype n) {
    const qsizetype at = m_size;
    if (at + n > m_data.size())
        reserve(std::max(at + n, 2 * m_data.size() + 64));
    m_size += n;
    return m_at + at;
}

QByteArray TRMStreamWriter::take() {
    m_data.truncate(m_size);
    m_size = 0;
    m_at = nullptr;
    return std::exchange(m_data, QByteArray());
}

void TRMStreamWriter::bytes(const QByteArray& b) {
    if (!b.isEmpty())
        std::memcpy(grow(b.size()), b.constData(), size_t(b.size()));
}

void TRMStreamWriter::u16(uint16_t v) {
    char* p = grow(2);
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

void TRMStreamWriter::i32(int32_t v) {
    const uint32_t u = uint32_t(v);
    char* p = grow(4);
    for (int i = 0; i < 4; ++i)
        p[i] = char((u >> (8 * i)) & 0xFF);
}

const QByteArray& TRMStreamWriter::encoded(const QString& s) {
    if (auto it = m_encoded.find(s); it != m_encoded.end())
        return it->second;
    // At 1024 entries the whole map is dropped rather than one entry evicted.
    if (m_encoded.size() >= kMaxRemembered)
        m_encoded.clear();
    return m_encoded.emplace(s, gbkLimited(s)).first->second;
}

void TRMStreamWriter::text(const QString& s) {
    if (!isAscii(s)) {
        const QByteArray& b = encoded(s);
        u16(uint16_t(b.size()));
        bytes(b);
        return;
    }
    // ASCII needs no encoding and no cache: each character is one byte, so a cut at 65535
    // characters is a cut at 65535 bytes.
    const qsizetype n = std::min(s.size(), kMaxText);
    u16(uint16_t(n));
    char* p = grow(n);
    for (qsizetype i = 0; i < n; ++i)
        p[i] = char(s[i].unicode());
}

void TRMStreamWriter::string(const QString& s) {
    text(s);
    u8(0);
}

void TRMStreamWriter::stringList(const QStringList& lines) {
    const qsizetype count = std::min<qsizetype>(lines.size(), kMaxText);
    u16(uint16_t(count));
    if (count == 0) {
        u8(0);
        return;
    }
    for (qsizetype i = 0; i < count; ++i) {
        text(lines[i]);
        u8(i + 1 < count ? 13 : 0);
    }
}

qsizetype TRMStreamWriter::reserveI32() {
    const qsizetype at = m_size;
    i32(0);
    return at;
}

void TRMStreamWriter::patchI32(qsizetype at, int32_t v) {
    const uint32_t u = uint32_t(v);
    char* p = m_at + at;
    for (int i = 0; i < 4; ++i)
        p[i] = char((u >> (8 * i)) & 0xFF);
}

} // namespace kestrane::report
