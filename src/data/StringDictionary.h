#pragma once
// The distinct texts of one string column. Every text is stored once, as UTF-16 in one arena,
// and cells hold a 32-bit code into this dictionary. Result sets repeat their texts a lot
// (department, supplier, item, dates), so this keeps a million rows small and lets the filter
// and the sort do their text work once per distinct value instead of once per row.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace kestrane {

class StringDictionary {
public:
    // Code of `text`, added when new. Throws kestrane::Error when the arena would pass 2^32
    // characters or 2^32-1 values.
    uint32_t intern(QStringView text);
    // As intern(), for a text given as UTF-8 (a database's result): looked up by its bytes, so
    // only a new value is decoded.
    uint32_t internUtf8(QByteArrayView utf8);
    // Adds `text` as a new value without looking for an equal one (packet decoding: the
    // packet's dictionary is already distinct). Returns its code.
    uint32_t appendDistinct(QStringView text);

    uint32_t size() const { return uint32_t(m_offsets.size() - 1); }
    QStringView at(uint32_t code) const {
        return QStringView(m_chars.data() + m_offsets[code],
                           qsizetype(m_offsets[code + 1] - m_offsets[code]));
    }
    uint64_t totalChars() const { return m_chars.size(); }
    // The arena, for copying it as a block (the data packet): the texts back to back in
    // chars(), value i spanning [offsets()[i], offsets()[i + 1]); size() + 1 offsets, the
    // first 0.
    const char16_t* chars() const { return m_chars.data(); }
    const uint32_t* offsets() const { return m_offsets.data(); }
    // Replaces every value by those of an arena laid out as chars() and offsets() describe
    // (`offsets` starts at 0, never decreases and ends at chars.size(); the values need not be
    // distinct). Throws kestrane::Error for more values than intern() allows.
    void assign(std::vector<char16_t> chars, std::vector<uint32_t> offsets);

    void clear();
    // Drops the lookup table (rebuilt on the next intern); for finished, read-only columns.
    void squeeze();
    std::size_t memoryBytes() const;

private:
    // Open addressing with linear probing; a slot keeps the code + 1 (0 = empty) and the
    // text's hash, so a probe compares texts only when the hashes agree.
    struct Slot {
        uint32_t code1 = 0;
        uint32_t hash = 0;
    };
    static uint32_t hashOf(const void* data, std::size_t bytes);
    static uint32_t hashOf(QStringView text);
    static void insertSlot(std::vector<Slot>& slots, uint32_t code, uint32_t hash);
    void rehash(std::size_t slots);
    void checkRoomFor(uint64_t chars) const;
    uint32_t addOffset();
    // Decodes `utf8` as a new value; UINT32_MAX (and nothing added) when the bytes do not
    // spell the decoded text (ill-formed, or a leading byte order mark).
    uint32_t appendUtf8(QByteArrayView utf8);
    // The code of the value whose UTF-8 form is `utf8` (hash `hash`); UINT32_MAX when absent.
    uint32_t findUtf8(QByteArrayView utf8, uint32_t hash) const;
    // Adds the value whose UTF-8 form is `utf8` and that findUtf8() did not find.
    uint32_t addUtf8(QByteArrayView utf8, uint32_t hash);
    // Brings the UTF-8 lookup up to every code (values added as UTF-16 included) with room for
    // one more.
    void indexUtf8();

    std::vector<char16_t> m_chars;
    std::vector<uint32_t> m_offsets{0};
    std::vector<Slot> m_slots;
    // The lookup by UTF-8 bytes, built while interning them, and the hash of every code's
    // UTF-8 form so far (to grow it without encoding the texts again).
    std::vector<Slot> m_utf8Slots;
    std::vector<uint32_t> m_utf8Hashes;
    uint32_t m_last = UINT32_MAX; // code of the last interned text: runs of equal values
    QByteArray m_lastUtf8;        // its bytes, when it was interned from UTF-8 (m_lastIsUtf8)
    bool m_lastIsUtf8 = false;
};

} // namespace kestrane
