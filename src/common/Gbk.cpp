#include "common/Gbk.h"

#include <QMutex>
#include <QStringList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>
#include <vector>

namespace kestrane::gbk {

namespace {
// Characters GBK cannot encode: one replacement byte each.
constexpr char kReplacement = '?';

// Length of one character in GBK: ASCII is one byte; everything GBK holds is two.
// The euro sign (0x80 in the GBK table this system uses) is the one single-byte exception.
qsizetype charLength(char32_t c) {
    if (c < 0x80 || c == 0x20AC)
        return 1;
    return 2;
}
} // namespace

namespace {

// Opening a converter costs more than converting a short text, so the process keeps one per
// direction, shared under a lock. (A converter per thread would need a destructor at thread
// exit, and such a destructor keeps a module that uses it from ever being unloaded.)
template <class Converter, class Result> class SharedConverter {
public:
    template <class Input> Result convert(const Input& input, bool& failed) {
        QMutexLocker lock(&m_mutex);
        m_converter.resetState();
        Result result = m_converter(input);
        failed = m_converter.hasError();
        return result;
    }

private:
    QMutex m_mutex;
    Converter m_converter{"GBK", QStringConverter::Flag::Stateless};
};

// The two-byte codes (lead byte 0x81-0xFE, trail byte 0x40-0xFE) and the single byte 0x80,
// looked up in tables the converter fills once: converting each short text through the
// converter (under its lock) costs more than reading a report page's views. A code the
// converter does not map, and a character it has no code for, stay 0 there and send the whole
// text through the converter, so invalid and unencodable input is treated exactly as before.
class GbkTables {
public:
    static const GbkTables& get() {
        static const GbkTables tables;
        return tables;
    }
    // The character of a two-byte code, 0 when the converter maps none.
    char16_t twoByte(uchar lead, uchar trail) const {
        if (lead < kFirstLead || lead > kLastLead || trail < kFirstTrail || trail > kLastTrail)
            return 0;
        return m_chars[index(lead, trail)];
    }
    char16_t single80() const { return m_single80; }
    // The code of a character (a two-byte code, or 0x80), 0 when it needs the converter.
    quint16 code(char16_t c) const { return m_codes[c]; }

private:
    static constexpr uchar kFirstLead = 0x81, kLastLead = 0xFE;
    static constexpr uchar kFirstTrail = 0x40, kLastTrail = 0xFE;
    static constexpr int kTrails = kLastTrail - kFirstTrail + 1;
    static constexpr int kCodes = (kLastLead - kFirstLead + 1) * kTrails;
    static int index(uchar lead, uchar trail) {
        return (lead - kFirstLead) * kTrails + (trail - kFirstTrail);
    }

    GbkTables() : m_chars(kCodes, 0), m_codes(0x10000, 0) {
        // Every code, each followed by a line break (a byte no code holds), in one conversion.
        QByteArray all;
        all.reserve(kCodes * 3 + 2);
        for (int lead = kFirstLead; lead <= kLastLead; ++lead)
            for (int trail = kFirstTrail; trail <= kLastTrail; ++trail)
                all.append(char(lead)).append(char(trail)).append('\n');
        all.append('\x80').append('\n');
        QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
        const QStringList decoded = QString(decoder(all)).split(u'\n');
        if (decoded.size() != kCodes + 2)
            return; // not one piece per code: leave everything to the converter
        for (int i = 0; i < kCodes; ++i)
            m_chars[i] = mapped(decoded[i]);
        m_single80 = mapped(decoded[kCodes]);
        fillCodes();
    }

    static char16_t mapped(const QString& piece) {
        if (piece.size() != 1 || piece[0] == QChar::ReplacementCharacter || piece[0].isSurrogate())
            return 0;
        return piece[0].unicode();
    }

    // A character gets the code the encoder gives it, when that code decodes back to it.
    void fillCodes() {
        QString chars;
        for (char16_t c : m_chars)
            if (c >= 0x80)
                chars.append(QChar(c)).append(u'\n');
        if (m_single80 >= 0x80)
            chars.append(QChar(m_single80)).append(u'\n');
        QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
        const QByteArray encoded = encoder(chars);
        qsizetype at = 0;
        for (qsizetype i = 0; i < chars.size(); i += 2) {
            const qsizetype end = encoded.indexOf('\n', at);
            if (end < 0)
                return;
            const QByteArrayView bytes(encoded.constData() + at, end - at);
            at = end + 1;
            const char16_t c = chars[i].unicode();
            if (bytes.size() == 2 && twoByte(uchar(bytes[0]), uchar(bytes[1])) == c)
                m_codes[c] = quint16(uchar(bytes[0]) << 8 | uchar(bytes[1]));
            else if (bytes.size() == 1 && uchar(bytes[0]) == 0x80 && m_single80 == c)
                m_codes[c] = 0x80;
        }
    }

    std::vector<char16_t> m_chars;
    std::vector<quint16> m_codes;
    char16_t m_single80 = 0;
};

// The text through the tables; nothing when a character needs the converter.
std::optional<QByteArray> encodeByTable(QStringView text) {
    const GbkTables& tables = GbkTables::get();
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char* to = out.data();
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            *to++ = char(c);
            continue;
        }
        const quint16 code = tables.code(c);
        if (code == 0)
            return std::nullopt;
        if (code > 0xFF)
            *to++ = char(code >> 8);
        *to++ = char(code & 0xFF);
    }
    out.truncate(to - out.constData());
    return out;
}

std::optional<QString> decodeByTable(QByteArrayView bytes) {
    const GbkTables& tables = GbkTables::get();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        char16_t c = b;
        if (b >= 0x80) {
            c = b == 0x80 ? tables.single80()
                          : (i + 1 < bytes.size() ? tables.twoByte(b, uchar(bytes[i + 1])) : 0);
            if (c == 0)
                return std::nullopt;
            if (b != 0x80)
                ++i;
        }
        *to++ = c;
    }
    out.truncate(to - reinterpret_cast<const char16_t*>(out.constData()));
    return out;
}

} // namespace

QByteArray encode(QStringView text) {
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text.toLatin1();
    if (std::optional<QByteArray> bytes = encodeByTable(text))
        return *bytes;
    static SharedConverter<QStringEncoder, QByteArray> shared;
    bool failed = false;
    QByteArray whole = shared.convert(text, failed);
    if (!failed)
        return whole;
    QByteArray out;
    out.reserve(text.size() * 2);
    // Encode character by character only when needed, so unencodable characters become one '?'.
    for (qsizetype i = 0; i < text.size();) {
        qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder one("GBK", QStringConverter::Flag::Stateless);
        QByteArray bytes = one(text.mid(i, n));
        if (one.hasError() || bytes.isEmpty())
            out.append(kReplacement);
        else
            out.append(bytes);
        i += n;
    }
    return out;
}

QString decode(QByteArrayView bytes) {
    bool ascii = true;
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    if (std::optional<QString> text = decodeByTable(bytes))
        return *text;
    static SharedConverter<QStringDecoder, QString> shared;
    bool failed = false;
    return shared.convert(bytes, failed);
}

qsizetype byteLength(QStringView text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            ++i;
            n += 1; // outside GBK: encoded as one '?'
            continue;
        }
        n += charLength(c);
    }
    return n;
}

QString truncateToBytes(const QString& text, qsizetype maxBytes) {
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        qsizetype len = pair ? 1 : charLength(text[i].unicode());
        if (used + len > maxBytes)
            return text.left(i);
        used += len;
        if (pair)
            ++i;
    }
    return text;
}

} // namespace kestrane::gbk
