/*
 * Keeps each distinct look once, in a deque whose elements stay put when more are appended, so
 * ranges store a 16-bit index and the recent-look cache can hold pointers.
 */
#include "export/xls/TqelXLSWorkbook.h"

#include "common/Error.h"

namespace kestrane::xls {

// Look 0 is the default look that every new range starts with.
TqelXLSWorkbook::TqelXLSWorkbook() {
    keepStyle(TqelXLSStyle());
}

quint16 TqelXLSWorkbook::keepStyle(const TqelXLSStyle& style) {
    for (size_t k = 0; k < m_recentStyles.size(); ++k) { // the latest first
        // Slots are read newest first. When m_recentNext is 0, the unsigned index wraps to slot 3,
        // which is still empty and is skipped by the null check.
        const Recent& recent = m_recentStyles[(m_recentNext - 1 - k) % m_recentStyles.size()];
        if (recent.style && (recent.style == &style || *recent.style == style))
            return recent.index;
    }
    quint16 kept;
    if (auto it = m_styleLookup.find(style); it != m_styleLookup.end()) {
        kept = it->second;
    } else {
        if (m_styles.size() >= MaxStyles)
            throw Error(QStringLiteral("工作簿的单元格格式超过 %1 种").arg(MaxStyles));
        kept = static_cast<quint16>(m_styles.size());
        m_styles.push_back(style);
        m_styleLookup.emplace(style, kept);
    }
    m_recentStyles[m_recentNext % m_recentStyles.size()] = {&m_styles[kept], kept};
    ++m_recentNext;
    return kept;
}

void TqelXLSWorkbook::SetTitle(const QString& title) {
    QString t = title.trimmed();
    qsizetype n = std::min<qsizetype>(t.size(), MaxTitleLength);
    // Dropping a high surrogate at the cut keeps a surrogate pair whole, so 66 units may become
    // 65.
    if (n < t.size() && n > 0 && t.at(n - 1).isHighSurrogate())
        --n;
    m_title = t.left(n);
}

TqelXLSWorksheet& TqelXLSWorkbook::AddSheet() {
    const int number = SheetCount() + 1;
    m_sheets.push_back(std::make_unique<TqelXLSWorksheet>(this, number));
    return *m_sheets.back();
}

} // namespace kestrane::xls
