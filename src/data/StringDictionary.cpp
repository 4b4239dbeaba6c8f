/*
 * Interns texts as small integer codes. Distinct values lie back to back in one UTF-16 arena,
 * m_offsets marks where each starts, and a value's code is its position in that list. Two
 * open-addressing hash tables speed up lookups: one is keyed on UTF-16 text, the other on the
 * UTF-8 bytes a value was loaded from. Both are built only when first needed and are dropped by
 * squeeze. A one-entry cache of the last answer lets runs of the same text skip hashing. Values
 * are only appended, so codes hold until clear or assign.
 */
#include "data/StringDictionary.h"

#include "common/Error.h"
#include "data/Utf8Text.h"

#include <cstring>
#include <limits>

namespace kestrane {

namespace {
// Offsets are 32-bit, which bounds the arena; the value cap keeps code+1 (stored in slots) and
// UINT32_MAX (the "not found" answer) clear of real codes.
constexpr uint64_t maxChars = std::numeric_limits<uint32_t>::max();
constexpr uint32_t maxValues = std::numeric_limits<uint32_t>::max() - 1;

bool sameText(QStringView a, QStringView b) {
    // An empty text may have no characters at all behind it (a null pointer).
    return a.size() == b.size() &&
           (a.isEmpty() ||
            std::memcmp(a.utf16(), b.utf16(), std::size_t(a.size()) * sizeof(char16_t)) == 0);
}

uint64_t mix(uint64_t a, uint64_t b) {
    // Takes the full 128-bit product and XORs its high and low halves together.
    const __uint128_t r = __uint128_t(a ^ 0xa0761d6478bd642full) * (b ^ 0xe7037ed1a0b428dbull);
    return uint64_t(r) ^ uint64_t(r >> 64);
}
} // namespace

// A multiply-mix hash over 8-byte chunks: the texts are short codes and names, and this is
// the hot spot of building a table.
uint32_t StringDictionary::hashOf(const void* data, std::size_t bytes) {
    const char* p = static_cast<const char*>(data);
    std::size_t n = bytes;
    // The length goes into the seed because the tail chunk is zero-padded: "a" and "a" followed by
    // a zero byte read the same chunk but differ in n.
    uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    while (n >= 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        h = mix(h, v);
        p += 8;
        n -= 8;
    }
    if (n > 0) {
        uint64_t v = 0;
        std::memcpy(&v, p, n);
        h = mix(h, v);
    }
    return uint32_t(h ^ (h >> 32));
}

uint32_t StringDictionary::hashOf(QStringView text) {
    // Hashes the raw UTF-16 bytes, two per character; the UTF-8 table hashes UTF-8 bytes, so the
    // two tables' hashes are not interchangeable.
    return hashOf(text.utf16(), std::size_t(text.size()) * 2);
}

void StringDictionary::insertSlot(std::vector<Slot>& slots, uint32_t code, uint32_t hash) {
    // Slot counts are powers of two (both builders round up from 64), so the mask serves as a
    // modulo; linear probing steps forward until an empty slot.
    const std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    while (slots[i].code1 != 0)
        i = (i + 1) & mask;
    // The code is stored plus one so that 0 marks an empty slot.
    slots[i] = {code + 1, hash};
}

void StringDictionary::checkRoomFor(uint64_t chars) const {
    if (uint64_t(m_chars.size()) + chars > maxChars)
        throw Error(QStringLiteral("text column too large: more than 4294967295 characters"));
    if (size() >= maxValues)
        throw Error(QStringLiteral("text column too large: too many distinct values"));
}

// Ends the value whose characters were just added to the arena; returns its code and keeps
// the UTF-16 lookup, when there is one, up to date.
uint32_t StringDictionary::addOffset() {
    const uint32_t code = size();
    // Pushing the arena size closes the value just written; the next value starts there.
    m_offsets.push_back(uint32_t(m_chars.size()));
    // With no UTF-16 table yet nothing is kept; intern builds one on first use.
    if (!m_slots.empty()) {
        // Load stays at or under one half: with 64 slots, the 33rd value doubles the table to 128
        // and reinserts everything, the new value included.
        if (std::size_t(size()) * 2 > m_slots.size())
            rehash(m_slots.size() * 2);
        else
            insertSlot(m_slots, code, hashOf(at(code)));
    }
    return code;
}

uint32_t StringDictionary::appendDistinct(QStringView text) {
    checkRoomFor(uint64_t(text.size()));
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    m_chars.insert(m_chars.end(), units, units + text.size());
    return addOffset();
}

uint32_t StringDictionary::appendUtf8(QByteArrayView utf8) {
    checkRoomFor(uint64_t(utf8.size()));
    const std::size_t start = m_chars.size();
    // UTF-8 never decodes to more UTF-16 units than it has bytes, so this room suffices and is cut
    // back to the units written.
    m_chars.resize(start + std::size_t(utf8.size()));
    const qsizetype units = decodeUtf8(utf8, m_chars.data() + start);
    m_chars.resize(start + std::size_t(units));
    if (!sameUtf8Text(utf8, QStringView(m_chars.data() + start, units))) {
        m_chars.resize(start);
        // The characters are taken back and UINT32_MAX tells the caller to fall back.
        return UINT32_MAX;
    }
    return addOffset();
}

void StringDictionary::indexUtf8() {
    // Catches up hashes for values added through intern or assign since the last call, by
    // re-encoding them to UTF-8.
    while (m_utf8Hashes.size() < size()) {
        const QByteArray utf8 = at(uint32_t(m_utf8Hashes.size())).toUtf8();
        m_utf8Hashes.push_back(hashOf(utf8.constData(), std::size_t(utf8.size())));
    }
    // Rebuilt only when one more value would pass half the slots; the new size is at least four
    // times the count, so 40 values need 164 and get 256. internUtf8 calls this before every
    // addUtf8, and this headroom is what keeps that insert from filling the table.
    if ((m_utf8Hashes.size() + 1) * 2 <= m_utf8Slots.size())
        return;
    std::size_t n = 64;
    while (n < (m_utf8Hashes.size() + 1) * 4)
        n *= 2;
    m_utf8Slots.assign(n, Slot());
    for (uint32_t code = 0; code < m_utf8Hashes.size(); ++code)
        insertSlot(m_utf8Slots, code, m_utf8Hashes[code]);
}

uint32_t StringDictionary::findUtf8(QByteArrayView utf8, uint32_t hash) const {
    const std::size_t mask = m_utf8Slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot slot = m_utf8Slots[i];
        // An empty slot ends the probe: the bytes are not in the table.
        if (slot.code1 == 0)
            return UINT32_MAX;
        if (slot.hash == hash && sameUtf8Text(utf8, at(slot.code1 - 1)))
            return slot.code1 - 1;
    }
}

uint32_t StringDictionary::addUtf8(QByteArrayView utf8, uint32_t hash) {
    const uint32_t code = appendUtf8(utf8);
    // Bytes that do not spell their decoded text (ill-formed, or a leading byte order mark)
    // are looked up by that text.
    if (code == UINT32_MAX)
        return intern(QString::fromUtf8(utf8));
    // Recorded in code order, which keeps m_utf8Hashes in step with codes.
    m_utf8Hashes.push_back(hash);
    insertSlot(m_utf8Slots, code, hash);
    return code;
}

uint32_t StringDictionary::internUtf8(QByteArrayView utf8) {
    // Repeated bytes (a run of equal cells) return the last code without hashing.
    if (m_lastIsUtf8 && m_last < size() && QByteArrayView(m_lastUtf8) == utf8)
        return m_last;
    indexUtf8();
    const uint32_t hash = hashOf(utf8.data(), std::size_t(utf8.size()));
    uint32_t code = findUtf8(utf8, hash);
    if (code == UINT32_MAX)
        code = addUtf8(utf8, hash);
    m_lastUtf8.resize(0); // keeps its capacity
    m_lastUtf8.append(utf8);
    m_lastIsUtf8 = true;
    return m_last = code;
}

uint32_t StringDictionary::intern(QStringView text) {
    // The comparison is on text, so the cache also hits when the last answer came from the UTF-8
    // path.
    if (m_last < size() && sameText(at(m_last), text))
        return m_last;
    // m_lastUtf8 no longer describes m_last after this call.
    m_lastIsUtf8 = false;
    // Sized to four times the current count, which covers values added by appendUtf8 or assign
    // before the first lookup.
    if (m_slots.empty())
        rehash(std::max<std::size_t>(64, std::size_t(size()) * 4));
    const uint32_t hash = hashOf(text);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot slot = m_slots[i];
        if (slot.code1 == 0)
            break;
        if (slot.hash == hash && sameText(at(slot.code1 - 1), text))
            return m_last = slot.code1 - 1;
    }
    // An empty slot means the text is new; addOffset inserts it into m_slots.
    return m_last = appendDistinct(text);
}

void StringDictionary::rehash(std::size_t slots) {
    std::size_t n = 64;
    while (n < slots)
        n *= 2;
    m_slots.assign(n, Slot());
    for (uint32_t code = 0; code < size(); ++code)
        insertSlot(m_slots, code, hashOf(at(code)));
}

void StringDictionary::clear() {
    m_chars.clear();
    // The leading 0 stays as the start of the first value.
    m_offsets.assign(1, 0);
    m_slots.clear();
    m_utf8Slots.clear();
    m_utf8Hashes.clear();
    m_last = UINT32_MAX;
    m_lastIsUtf8 = false;
}

void StringDictionary::assign(std::vector<char16_t> chars, std::vector<uint32_t> offsets) {
    Q_ASSERT(!offsets.empty() && offsets.front() == 0 && offsets.back() == chars.size());
    if (offsets.size() - 1 > maxValues)
        throw Error(QStringLiteral("text column too large: too many distinct values"));
    // clear also drops both hash tables and the last-answer cache, which would refer to the old
    // values.
    clear();
    m_chars = std::move(chars);
    m_offsets = std::move(offsets);
}

void StringDictionary::squeeze() {
    // Lookup tables are released, not shrunk, and are rebuilt by the next intern or internUtf8.
    m_slots = {};
    m_utf8Slots = {};
    m_utf8Hashes = {};
    m_chars.shrink_to_fit();
    m_offsets.shrink_to_fit();
}

std::size_t StringDictionary::memoryBytes() const {
    // Counts capacity rather than size, so it shows what squeeze can give back.
    return m_chars.capacity() * sizeof(char16_t) + m_offsets.capacity() * sizeof(uint32_t) +
           (m_slots.capacity() + m_utf8Slots.capacity()) * sizeof(Slot) +
           m_utf8Hashes.capacity() * sizeof(uint32_t);
}

} // namespace kestrane
