/*
 * Lays out memo paragraphs with QTextLayout and keeps the results for reuse. The cache key is made
 * of the text, the font, the character spacing, the alignment and wrap options, the width and the
 * line spacing. Texts over 256 characters are laid out fresh each time. When 2048 paragraphs are
 * held, the whole cache is emptied. Each entry records the laid-out lines, the total height and
 * the widest natural line width.
 */
#include "report/render/TRMTextLayoutCache.h"

namespace kestrane::report {

namespace {

// Long texts seldom come back; laying them out again costs less than keeping them.
constexpr qsizetype kLongestKeptText = 256;
constexpr qsizetype kMaxParagraphs = 2048;

// Memo alignment codes: 1 is right, 2 is centre, 3 is justify, and anything else is left.
// AlignAbsolute keeps left and right from being mirrored in right-to-left text.
QTextOption textOption(const TRMMemoView& memo) {
    QTextOption option;
    switch (memo.Alignment) {
    case 1:
        option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case 2:
        option.setAlignment(Qt::AlignHCenter);
        break;
    case 3:
        option.setAlignment(Qt::AlignJustify);
        break;
    default:
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    }
    // Wrapping is off, or word wrap can break inside long words when flWordBreak is set, or plain
    // word wrap is used.
    if (!memo.WordWrap())
        option.setWrapMode(QTextOption::NoWrap);
    else if (memo.memoFlag(flWordBreak))
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    else
        option.setWrapMode(QTextOption::WordWrap);
    if (memo.memoFlag(flRTLReading))
        option.setTextDirection(Qt::RightToLeft);
    return option;
}

std::shared_ptr<const TRMShapedParagraph> shape(const QString& text, const TRMMemoView& memo,
                                                const QFont& font, double width) {
    auto shaped = std::make_shared<TRMShapedParagraph>(text, font);
    QTextLayout& layout = shaped->layout;
    layout.setTextOption(textOption(memo));
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Line spacing goes only between lines. Two 15-pixel lines with spacing 2 put the second
        // line at 17 and give a height of 32.
        if (line.lineNumber() > 0)
            y += memo.LineSpacing;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        // The widest natural line is kept for callers that fit the memo to its text.
        shaped->widest = std::max(shaped->widest, line.naturalTextWidth());
    }
    layout.endLayout();
    shaped->height = y;
    return shaped;
}

} // namespace

std::shared_ptr<const TRMShapedParagraph>
TRMTextLayoutCache::paragraph(const QString& text, const TRMMemoView& memo, const QFont& font,
                              double width) {
    // Long texts skip the cache entirely.
    if (text.size() > kLongestKeptText)
        return shape(text, memo, font, width);
    // Alignment codes stay below 0x10, so the three flag bits cannot collide with them in the key.
    const int options = memo.Alignment | (memo.WordWrap() ? 0x10 : 0) |
                        (memo.memoFlag(flWordBreak) ? 0x20 : 0) |
                        (memo.memoFlag(flRTLReading) ? 0x40 : 0);
    // Any input that changes line breaking or line heights must be part of the key; otherwise
    // memos that differ would share one layout.
    Key key{text,        memo.Font.Name, memo.Font.Size,   memo.Font.Style,
            memo.CharSpacing, options,   width,            memo.LineSpacing};
    auto it = m_paragraphs.find(key);
    if (it != m_paragraphs.end())
        return *it;
    if (m_paragraphs.size() >= kMaxParagraphs)
        m_paragraphs.clear(); // the layouts in use are kept alive by their memos
    return *m_paragraphs.insert(std::move(key), shape(text, memo, font, width));
}

} // namespace kestrane::report
