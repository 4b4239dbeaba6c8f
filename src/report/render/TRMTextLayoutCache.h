#pragma once
// Memo paragraphs laid out once per distinct text and setting: the same store, department,
// supplier, date and column title come back row after row and page after page, and shaping a
// text into glyphs and breaking it into lines costs more than drawing it. A paragraph is laid
// out from the top of its own frame; the memo places it.
#include "common/StringMap.h"
#include "report/model/TRMMemoView.h"

#include <QHash>
#include <QTextLayout>
#include <memory>

namespace kestrane::report {

// One paragraph broken into lines at a width, the first line at the top (y = 0).
struct TRMShapedParagraph {
    TRMShapedParagraph(const QString& text, const QFont& font) : layout(text, font) {}
    QTextLayout layout;
    double height = 0; // from the first line's top to the last line's bottom
    double widest = 0; // widest natural line
};

class TRMTextLayoutCache {
public:
    // `text` laid out for `memo` (its font, alignment, wrapping, line spacing) in a frame
    // `width` design pixels wide, drawn with `font`, the memo font's QFont.
    std::shared_ptr<const TRMShapedParagraph>
    paragraph(const QString& text, const TRMMemoView& memo, const QFont& font, double width);

private:
    struct Key {
        QString text;
        QString fontName;
        int fontSize;
        int fontStyle;
        int charSpacing;
        int options; // alignment, wrapping and direction
        double width;
        int lineSpacing;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& k, size_t seed) {
            const StringKeyHash text;
            return qHashMulti(seed, text(k.text), text(k.fontName), k.fontSize, k.fontStyle,
                              k.charSpacing, k.options, k.width, k.lineSpacing);
        }
    };
    QHash<Key, std::shared_ptr<const TRMShapedParagraph>> m_paragraphs;
};

} // namespace kestrane::report
