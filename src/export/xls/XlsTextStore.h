#pragma once
// Keeps the cell texts of a sheet one after another in large blocks instead of one heap string
// per cell: a sheet of a million text cells then costs a few dozen block allocations, and a
// text is two 32-bit numbers in its range, where it starts in the store and its length. A
// short text that was stored a moment ago (a producer repeats the same few texts column
// after column) is handed out again instead of being stored twice. Stored texts never move
// and live as long as the store; a text that is replaced stays in its block until the sheet
// is freed.
#include "export/xls/XlsLargeBlock.h"

#include <QStringView>

#include <memory>
#include <vector>

namespace kestrane::xls {

class XlsTextStore {
public:
    static constexpr qsizetype BlockChars = 1024 * 1024; // 2 MiB: a large block

    struct Ref {
        quint32 at = 0; // position in the store, in characters
        quint32 length = 0;
    };

    XlsTextStore() = default;
    XlsTextStore(const XlsTextStore&) = delete;
    XlsTextStore& operator=(const XlsTextStore&) = delete;

    // A stored copy of the text in which every CR LF pair has become a single LF.
    Ref storeWithLineFeeds(QStringView text);
    QStringView text(Ref ref) const {
        return QStringView(m_units[ref.at / BlockChars] + ref.at % BlockChars, ref.length);
    }

private:
    // Texts up to this length are looked for among the recent ones before they are stored.
    static constexpr qsizetype kSharedLength = 64;
    static constexpr size_t kRecentSlots = 1024;
    struct Recent {
        quint32 hash = 0;
        Ref ref;
    };

    struct Room {
        char16_t* data;
        quint64 at;
        bool open; // in the block being filled, which then moves on past the text
    };
    Room reserve(qsizetype chars);
    Ref shareRecent(QStringView stored, quint64 at);

    std::vector<std::unique_ptr<char16_t[], LargeBlockDeleter>> m_blocks;
    // Where each stretch of BlockChars positions lies; a text longer than a block gets a block
    // of its own that spans several stretches.
    std::vector<char16_t*> m_units;
    char16_t* m_free = nullptr;
    quint64 m_freeAt = 0;
    qsizetype m_room = 0;
    std::vector<Recent> m_recent;
};

} // namespace kestrane::xls
