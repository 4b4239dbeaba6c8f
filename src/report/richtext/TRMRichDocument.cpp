/*
 * Implements the run-level editing of rich paragraphs. Text is kept as runs, and append merges a
 * run into the last one when their formats are equal. formatAt maps a character position to the
 * run that holds it. replace rebuilds a paragraph's runs through append, so the merging still
 * holds after macro expansion. plainText joins the paragraphs with newlines.
 */
#include "report/richtext/TRMRichDocument.h"

#include <utility>

namespace kestrane::report {

QString TRMRichParagraph::text() const {
    QString out;
    for (const TRMRichRun& run : runs)
        out += run.text;
    return out;
}

void TRMRichParagraph::append(const QString& text, const TRMRichCharFormat& format) {
    if (text.isEmpty())
        return;
    // Equal formats join the last run, and the empty text rejected above never becomes a run, so
    // append never adds an empty run.
    if (!runs.isEmpty() && runs.last().format == format)
        runs.last().text += text;
    else
        runs.append(TRMRichRun{text, format});
}

TRMRichCharFormat TRMRichParagraph::formatAt(qsizetype pos) const {
    for (const TRMRichRun& run : runs) {
        if (pos < run.text.size())
            return run.format;
        pos -= run.text.size();
    }
    // Past the end the last run's format applies: runs "ab" and "cd" give the format of "cd" at
    // pos 4 or 5. A paragraph with no runs gives the default format.
    return runs.isEmpty() ? TRMRichCharFormat() : runs.last().format;
}

void TRMRichParagraph::replace(qsizetype from, qsizetype length, const QString& text,
                               const TRMRichCharFormat& format) {
    const QList<TRMRichRun> before = std::exchange(runs, {});
    qsizetype at = 0; // position of the current run's first character
    bool inserted = false;
    for (const TRMRichRun& run : before) {
        const qsizetype end = at + run.text.size();
        // The part of the run before the replaced range.
        if (from > at)
            append(run.text.left(std::min(from, end) - at), run.format);
        // The text goes in once, in the first run whose end reaches `from`. When `from` equals the
        // run's end it waits for the next run unless this run is the last. With runs "ab" and "cd"
        // and from 2, it goes at the start of "cd". It follows "ab" in `runs` and merges with it
        // if the formats are equal.
        if (!inserted && from <= end && (from < end || &run == &before.last())) {
            append(text, format);
            inserted = true;
        }
        // The part of the run after the replaced range.
        if (from + length < end)
            append(run.text.mid(std::max(from + length, at) - at), run.format);
        at = end;
    }
    // Reached for a paragraph with no runs, or when `from` lies beyond the last run's end; the
    // text goes at the end.
    if (!inserted)
        append(text, format);
}

QString TRMRichDocument::plainText() const {
    QStringList lines;
    for (const TRMRichParagraph& p : paragraphs)
        lines.append(p.text());
    return lines.join(u'\n');
}

} // namespace kestrane::report
