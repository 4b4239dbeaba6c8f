/*
 * Searches each paragraph's plain text for "[", asks the caller's scanner for the matching "]",
 * and writes the caller's value over the bracketed range. The value goes into both the paragraph's
 * runs and a plain copy of its text. Keeping both in step lets each later search work with
 * positions that match the runs.
 */
#include "report/richtext/TRMRichMacros.h"

namespace kestrane::report {

namespace {

QString withLineSeparators(QString value) {
    // "\r\n" is replaced first, so a Windows line end becomes one line separator and not two.
    value.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    value.replace(u'\n', QChar::LineSeparator);
    value.replace(u'\r', QChar::LineSeparator);
    return value;
}

void expandParagraph(TRMRichParagraph& paragraph,
                     const TRMRichMacros::FindBracketEnd& findBracketEnd,
                     const TRMRichMacros::Evaluate& evaluate) {
    QString text = paragraph.text();
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'[', from);
        if (open < 0)
            return;
        const qsizetype close = findBracketEnd(text, open);
        // A result of -1, or any close index that is not after `open`, ends the search in this
        // paragraph.
        if (close <= open)
            return;
        const QString value = withLineSeparators(evaluate(text.mid(open + 1, close - open - 1)));
        paragraph.replace(open, close - open + 1, value, paragraph.formatAt(open));
        text.replace(open, close - open + 1, value);
        // The search resumes after the inserted value, so a "[" inside the value is not expanded.
        // For "[a]x" with the value "b[c", open is 0 and the search goes on from index 3.
        from = open + value.size();
    }
}

} // namespace

void TRMRichMacros::expand(TRMRichDocument& document, const FindBracketEnd& findBracketEnd,
                           const Evaluate& evaluate) {
    for (TRMRichParagraph& paragraph : document.paragraphs)
        expandParagraph(paragraph, findBracketEnd, evaluate);
}

} // namespace kestrane::report
