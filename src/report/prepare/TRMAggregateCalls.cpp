/*
 * Finds aggregate calls by scanning a text for bracketed expressions. Inside each, it looks for
 * names followed, after optional spaces, by a parenthesised argument list, and keeps those named
 * by one of the five aggregates. Quoted parts are skipped, so names inside strings are not taken.
 * The arguments of each found call are scanned again, so nested calls are listed after their outer
 * call. key gives the normalised form that matches a call found here with the same call met during
 * evaluation.
 */
#include "report/prepare/TRMAggregateCalls.h"

#include "report/expressions/ExpressionText.h"

namespace kestrane::report {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'#';
}

// Index just after a quoted part that starts at `i`.
qsizetype skipQuoted(const QString& text, qsizetype i) {
    const QChar quote = text[i];
    const qsizetype end = text.indexOf(quote, i + 1);
    // An unterminated quote swallows the rest of the expression.
    return end < 0 ? text.size() : end + 1;
}

} // namespace

QString TRMAggregateCall::key(const QString& function, const QStringList& args) {
    QStringList trimmed;
    for (const QString& a : args)
        trimmed.append(a.trimmed());
    // For example, sum( Qty , Band1 ) gives SUM(Qty,Band1).
    return function.toUpper() + u'(' + trimmed.join(u',') + u')';
}

bool TRMAggregateCall::isAggregate(const QString& name) {
    const QString n = name.toUpper();
    return n == u"SUM" || n == u"COUNT" || n == u"AVG" || n == u"MAX" || n == u"MIN";
}

QList<TRMAggregateCall> TRMAggregateCalls::find(const QString& text) {
    QList<TRMAggregateCall> out;
    qsizetype from = 0;
    qsizetype open;
    while ((open = text.indexOf(u'[', from)) >= 0) {
        const qsizetype close = ExpressionText::findBracketEnd(text, open);
        // An unmatched '[' ends the search, so later brackets in the text are not scanned.
        if (close < 0)
            break;
        scanExpression(text.mid(open + 1, close - open - 1), out);
        from = close + 1;
    }
    return out;
}

void TRMAggregateCalls::scanExpression(const QString& e, QList<TRMAggregateCall>& out) {
    qsizetype i = 0;
    while (i < e.size()) {
        if (e[i] == u'\'' || e[i] == u'"') {
            i = skipQuoted(e, i);
            continue;
        }
        // Only the start of a name is examined. A character inside a name, such as the S in XSUM,
        // is skipped, so XSUM( is never read as SUM(.
        if (!isNameChar(e[i]) || (i > 0 && isNameChar(e[i - 1]))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < e.size() && isNameChar(e[end]))
            ++end;
        const QString name = e.mid(i, end - i);
        qsizetype paren = end;
        while (paren < e.size() && e[paren].isSpace())
            ++paren;
        const qsizetype close =
            paren < e.size() && e[paren] == u'(' ? ExpressionText::findParenEnd(e, paren) : -1;
        // close > paren also rejects a failed findParenEnd, which gives -1.
        if (close > paren && TRMAggregateCall::isAggregate(name)) {
            const QString inside = e.mid(paren + 1, close - paren - 1);
            TRMAggregateCall call{name.toUpper(), ExpressionText::splitArguments(inside)};
            for (QString& a : call.args)
                a = a.trimmed();
            out.append(call);
            scanExpression(inside, out);
            i = close + 1;
            continue;
        }
        // This name is not an aggregate call, so scanning resumes right after it. The arguments of
        // other functions are therefore still searched.
        i = end;
    }
}

} // namespace kestrane::report
