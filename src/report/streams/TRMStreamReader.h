#pragma once
// Little-endian reader of report streams that never trusts its input: every read checks
// what remains before it takes it, and every failure throws kestrane::Error naming the
// stream, the byte offset and what was expected ("template offset 1834: string of 60000
// bytes but 12 remain"). Texts are GBK; string lengths are byte counts.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace kestrane::report {

class TRMStreamReader {
public:
    // `what` names the stream in messages ("template", "prepared page 3").
    TRMStreamReader(const QByteArray& data, const QString& what, qsizetype base = 0);

    qsizetype pos() const { return m_pos; }
    qsizetype size() const { return m_data.size(); }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    // Moves to an absolute position, which must lie inside the stream.
    void seek(qsizetype pos);
    // Checks an end position read from the stream: it must lie at or after `notBefore` and
    // inside the stream.
    void checkEndPosition(qint64 end, qsizetype notBefore, const char* of) const;

    uint8_t u8(const char* what = "byte");
    uint16_t u16(const char* what = "16-bit word");
    int32_t i32(const char* what = "32-bit integer");
    float f32(const char* what = "real");
    QByteArray bytes(qsizetype n, const char* what = "bytes");
    void skip(qsizetype n, const char* what = "ignored bytes");

    // The stream's version decides how its strings are encoded (below). Set it as soon as
    // the version is known; until then strings are read in the current encoding.
    void setVersion(int v) { m_version = v; }
    int version() const { return m_version; }

    // A string: from version 23 on a uint16 length, the bytes, a byte 0; before that the
    // bytes up to a byte 0.
    QString string(const char* what = "string");
    // A string list: from version 23 on a uint16 count, then a byte 0 when it is 0, else per
    // line a uint16 length, the bytes and a separator 13 (0 after the last line); before that
    // lines separated by 13 and ended by 0, an empty text adding no line.
    QStringList stringList(const char* what = "string list");

    // Throws the error for this position.
    [[noreturn]] void fail(const QString& message) const;
    [[noreturn]] void failAt(qsizetype pos, const QString& message) const;

    // The first version whose strings carry their length.
    static constexpr int kFirstLengthVersion = 23;

private:
    void need(qsizetype n, const char* what) const;
    QString lengthString(const char* what);
    QStringList lengthStringList(const char* what);
    QString zeroEndedString(const char* what);
    QStringList zeroEndedStringList(const char* what);

    const QByteArray& m_data;
    QString m_what;
    qsizetype m_pos = 0;
    qsizetype m_base = 0; // added to offsets in messages (a page stream inside a file)
    int m_version = kFirstLengthVersion;
};

} // namespace kestrane::report
