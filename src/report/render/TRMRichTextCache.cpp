/*
 * Parses each distinct rich text once and keeps its layout, keyed by the raw bytes. The stored
 * layout is rewrapped whenever a caller asks for a different width. When 64 texts are held, the
 * whole cache is emptied before the next new text is added.
 */
#include "report/render/TRMRichTextCache.h"

#include "report/richtext/TRMRtfReader.h"

namespace kestrane::report {

namespace {
constexpr qsizetype kMaxTexts = 64;
}

TRMRichLayout& TRMRichTextCache::layout(const QByteArray& richText, double width) {
    auto it = m_layouts.find(richText);
    if (it == m_layouts.end()) {
        if (m_layouts.size() >= kMaxTexts)
            m_layouts.clear();
        it = m_layouts.insert(richText,
                              std::make_shared<TRMRichLayout>(TRMRtfReader::read(richText)));
        (*it)->setWidth(width);
    }
    TRMRichLayout& layout = **it;
    // A layout is shared by every view with the same bytes, so it always has the width of the most
    // recent call.
    if (layout.width() != width)
        layout.setWidth(width);
    return layout;
}

} // namespace kestrane::report
