#include "report/render/TRMFontCache.h"

#include <cmath>

namespace kestrane::report {

namespace {
constexpr qsizetype kMaxFonts = 512;
}

int TRMFontCache::pixelSize(int points) {
    return std::max(1, int(std::lround(std::abs(points) * 96.0 / 72.0)));
}

// The character set needs no handling of its own: the family names map to fonts through the
// project's font configuration, and characters a font lacks fall back to a CJK font.
const QFont& TRMFontCache::font(const TRMFont& f, int charSpacing) {
    const Key key{f.Name, f.Size, f.Style, charSpacing};
    auto it = m_fonts.find(key);
    if (it != m_fonts.end())
        return *it;
    if (m_fonts.size() >= kMaxFonts)
        m_fonts.clear(); // a damaged file with endless sizes must not grow the cache forever
    QFont q;
    q.setFamilies(QStringList{f.Name});
    q.setPixelSize(std::min(pixelSize(f.Size), 2000));
    q.setBold(f.Style & fsBold);
    q.setItalic(f.Style & fsItalic);
    q.setUnderline(f.Style & fsUnderline);
    q.setStrikeOut(f.Style & fsStrikeOut);
    if (charSpacing != 0)
        q.setLetterSpacing(QFont::AbsoluteSpacing, charSpacing);
    return *m_fonts.insert(key, q);
}

} // namespace kestrane::report
