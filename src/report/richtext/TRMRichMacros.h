#pragma once
// Expands the bracketed expressions of a rich text: each "[" starts an expression that ends at
// the "]" the caller's scanner finds (the report's expression rules: nesting counted, brackets
// in quotes not counted); the brackets and the expression are replaced by the caller's value
// of the expression in the character format of the "[", and the search goes on after the
// inserted text. A "[" without its "]" ends the search in that paragraph. Line breaks in a
// value become line breaks inside the paragraph.
#include "report/richtext/TRMRichDocument.h"

#include <functional>

namespace kestrane::report {

class TRMRichMacros {
public:
    // Index of the "]" that closes the "[" at `open`, or -1.
    using FindBracketEnd = std::function<qsizetype(const QString& text, qsizetype open)>;
    using Evaluate = std::function<QString(const QString& expression)>;

    static void expand(TRMRichDocument& document, const FindBracketEnd& findBracketEnd,
                       const Evaluate& evaluate);
};

} // namespace kestrane::report
