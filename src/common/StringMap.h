#pragma once
// Text hashing for the lookup tables that run once per printed cell or drawn text (parsed lines
// and expressions, field references, encoded texts, display patterns, laid-out paragraphs).
// QHash hashes a QString with SipHash wherever Qt was built without AES instructions, which made
// hashing alone a fifth of preparing a report; these tables use the standard library's string
// hash. Every such table is bounded by its owner, so a run of colliding keys cannot grow
// without limit.
#include <QString>
#include <QStringView>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace kestrane {

struct StringKeyHash {
    using is_transparent = void;
    size_t operator()(QStringView text) const noexcept {
        return std::hash<std::u16string_view>{}(
            std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), size_t(text.size())));
    }
};

struct StringKeyEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};

template <typename Value>
using StringMap = std::unordered_map<QString, Value, StringKeyHash, StringKeyEqual>;

} // namespace kestrane
