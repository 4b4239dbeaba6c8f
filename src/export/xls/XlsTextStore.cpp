#include "export/xls/XlsTextStore.h"

#include "common/Error.h"

#include <algorithm>
#include <cstring>

namespace kestrane::xls {

namespace {
// Positions are 32-bit: a sheet keeps at most 4096 blocks' worth of text.
constexpr quint64 kMaxPositions = quint64(1) << 32;

// A hash of a short text, four characters at a time.
quint32 hashOf(QStringView text) {
    const char* p = reinterpret_cast<const char*>(text.utf16());
    size_t bytes = static_cast<size_t>(text.size()) * sizeof(char16_t);
    quint64 h = bytes;
    for (; bytes >= 8; p += 8, bytes -= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    if (bytes) {
        quint64 word = 0;
        std::memcpy(&word, p, bytes);
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    }
    return static_cast<quint32>(h >> 32);
}
} // namespace

XlsTextStore::Ref XlsTextStore::storeWithLineFeeds(QStringView text) {
    if (text.isEmpty())
        return {};
    const Room room = reserve(text.size());
    const char16_t* in = text.utf16();
    const char16_t* end = in + text.size();
    char16_t* p = room.data;
    if (std::find(in, end, u'\r') == end) {
        std::memcpy(p, in, static_cast<size_t>(text.size()) * sizeof(char16_t));
        p += text.size();
    } else {
        for (; in != end; ++in)
            if (!(*in == u'\r' && in + 1 != end && in[1] == u'\n'))
                *p++ = *in;
    }
    const qsizetype used = p - room.data;
    if (used <= kSharedLength) {
        const Ref shared = shareRecent(QStringView(room.data, used), room.at);
        if (shared.length)
            return shared;
    }
    if (room.open) {
        m_free += used;
        m_freeAt += static_cast<quint64>(used);
        m_room -= used;
    }
    return {static_cast<quint32>(room.at), static_cast<quint32>(used)};
}

// The recent copy of a short text just written at position `at`; an empty reference when there
// is none, and the text is then remembered as the one stored there.
XlsTextStore::Ref XlsTextStore::shareRecent(QStringView stored, quint64 at) {
    if (m_recent.empty())
        m_recent.resize(kRecentSlots);
    const quint32 hash = hashOf(stored);
    Recent& slot = m_recent[hash % kRecentSlots];
    if (slot.ref.length == stored.size() && slot.hash == hash && text(slot.ref) == stored)
        return slot.ref;
    slot = {hash, {static_cast<quint32>(at), static_cast<quint32>(stored.size())}};
    return {};
}

// Room for `chars` characters: in the block being filled when they fit, else in a new block
// that becomes the one being filled; a text longer than a block gets a block of its own size,
// and the block being filled stays open for the texts after it.
XlsTextStore::Room XlsTextStore::reserve(qsizetype chars) {
    if (chars <= m_room)
        return {m_free, m_freeAt, true};
    const size_t units = static_cast<size_t>((chars + BlockChars - 1) / BlockChars);
    if ((m_units.size() + units) * quint64(BlockChars) > kMaxPositions)
        throw Error(QStringLiteral("工作表的文本超过 %1 个字符的上限").arg(kMaxPositions));
    const quint64 at = m_units.size() * quint64(BlockChars);
    m_blocks.push_back(makeLargeBlock<char16_t>(units * static_cast<size_t>(BlockChars)));
    char16_t* block = m_blocks.back().get();
    for (size_t u = 0; u < units; ++u)
        m_units.push_back(block + u * static_cast<size_t>(BlockChars));
    if (units > 1)
        return {block, at, false};
    m_free = block;
    m_freeAt = at;
    m_room = BlockChars;
    return {m_free, m_freeAt, true};
}

} // namespace kestrane::xls
