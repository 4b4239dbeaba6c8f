/*
 * Text helpers for report expressions that work on raw strings before anything is evaluated.
 * Bracket and parenthesis matching share one quote-aware scanner. The " #" suffix picks a display
 * category through DisplayFormat. Argument lists are cut at top-level commas. The functions keep
 * no state and may be called in any order.
 */
#include "report/expressions/ExpressionText.h"

#include "report/expressions/DisplayFormat.h"

namespace kestrane::report {

namespace {

// Position of the `close` that matches the `open` at or after `start`, skipping quoted text;
// -1 when there is none.
qsizetype findMatching(const QString& text, qsizetype start, QChar open, QChar close) {
    // Only characters outside quotes change the depth. The first `open` raises it to 1, and the
    // result is the close that brings it back to 0. In "[a['x]']]" the quoted "x]" is skipped, so
    // the result is index 8.
    int depth = 0;
    bool inSingle = false;
    bool inDouble = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'' && !inDouble) {
            inSingle = !inSingle;
        } else if (c == u'"' && !inSingle) {
            inDouble = !inDouble;
        } else if (!inSingle && !inDouble) {
            if (c == open) {
                ++depth;
            } else if (c == close) {
                --depth;
                if (depth == 0)
                    return i;
            }
        }
    }
    return -1;
}

} // namespace

qsizetype ExpressionText::findBracketEnd(const QString& text, qsizetype start) {
    return findMatching(text, start, u'[', u']');
}

QString ExpressionText::splitFormatSuffix(const QString& text, uint32_t& word,
                                          QString& formatString) {
    const qsizetype at = text.indexOf(QStringLiteral(" #"));
    if (at < 0)
        return text;
    const QString expr = text.left(at);
    const QString spec = text.mid(at + 2);
    if (spec.isEmpty())
        return expr;
    const QChar first = spec[0];
    // The first character picks the category and is then dropped, so "Total #N0.00" gives a number
    // word and the format string "0.00". Any other first letter keeps the caller's format, but the
    // suffix is still cut off.
    if (first.isDigit() || first == u'N' || first == u'n') {
        word = DisplayFormat::makeWord(fcNumber, kNumberCustomIndex, 0, u'.');
    } else if (first == u'B' || first == u'b') {
        word = DisplayFormat::makeWord(fcBoolean, kBooleanCustomIndex, 0, u'.');
    } else if (first == u'D' || first == u'd') {
        word = DisplayFormat::makeWord(fcDate, kDateCustomIndex, 0, u'.');
    } else if (first == u'T' || first == u't') {
        word = DisplayFormat::makeWord(fcTime, kTimeCustomIndex, 0, u'.');
    } else {
        return expr;
    }
    formatString = spec.mid(1);
    return expr;
}

bool ExpressionText::isSingleBracket(const QString& text, QString& inner) {
    QString t = text.trimmed();
    if (!t.startsWith(u'['))
        return false;
    // Whatever follows the last "]" does not count.
    t.truncate(t.lastIndexOf(u']') + 1);
    // When there is no "]", truncate(0) empties t and the search returns -1. "[a] note" is cut to
    // "[a]" and gives "a". "[a] + [b]" fails because its first bracket closes at index 2, not at
    // the end.
    const qsizetype end = findBracketEnd(t, 0);
    if (end < 0 || end != t.size() - 1)
        return false;
    inner = t.mid(1, end - 1);
    return true;
}

QStringList ExpressionText::splitArguments(const QString& text) {
    QStringList args;
    QString cur;
    int depth = 0;
    bool inSingle = false;
    // Unlike findMatching, double quotes do not protect commas here. A single quote toggles its
    // state even inside brackets. "a, f(b, c), 'x,y'" gives three arguments, and the quotes stay
    // in the text.
    for (QChar c : text) {
        if (c == u'\'') {
            inSingle = !inSingle;
        } else if (!inSingle) {
            if (c == u'(' || c == u'[') {
                ++depth;
            } else if (c == u')' || c == u']') {
                --depth;
            } else if (c == u',' && depth == 0) {
                args.append(cur.trimmed());
                cur.clear();
                continue;
            }
        }
        cur.append(c);
    }
    // The last piece is always appended, so "a,,b" gives "a", "" and "b", and an empty text gives
    // one empty argument.
    args.append(cur.trimmed());
    return args;
}

qsizetype ExpressionText::findParenEnd(const QString& text, qsizetype open) {
    return findMatching(text, open, u'(', u')');
}

} // namespace kestrane::report
