/*
 * Resolves names and evaluates expressions for the report engine, and expands memo lines whose
 * "[...]" parts print values. When no lookup step answers, getValue hands the name to the
 * TRMParser as an expression. The parser calls back through valueOfName and callFunction, so names
 * and expressions recurse into each other. m_evaluating records the texts in progress so that this
 * recursion stops. Lines are cut once into cached segments; each expression segment's value is
 * stored as VALUE and then formatted by DisplayFormat.
 */
#include "report/expressions/TRMEvaluator.h"

#include "common/Error.h"
#include "report/expressions/DisplayFormat.h"
#include "report/expressions/ExpressionText.h"
#include "report/expressions/TRMFunctionLibrary.h"
#include "report/expressions/TRMStandardFunctions.h"
#include "report/expressions/TRMVariables.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

namespace kestrane::report {

namespace {

// Names and variable values may refer to each other; a chain longer than this is a loop
// through different texts and is cut off as an empty value.
constexpr int kMaxLookupDepth = 64;

bool is(const QString& name, QStringView what) {
    return name.compare(what, Qt::CaseInsensitive) == 0;
}

// Pushes the text on entry and pops it in the destructor, so the evaluating list is restored even
// when the parser throws.
struct EvaluatingGuard {
    QStringList& list;
    explicit EvaluatingGuard(QStringList& l, const QString& text) : list(l) { list.append(text); }
    ~EvaluatingGuard() { list.removeLast(); }
};

} // namespace

// The parser gets this object as its host, so every name and call it meets comes back to getValue
// and callFunction.
TRMEvaluator::TRMEvaluator() : globalVariables(&TRMVariables::global()), m_parser(*this) {}

bool TRMEvaluator::builtIn(const QString& name, QVariant& value) const {
    // Quick refusal: a non-empty name that neither ends in "#" nor is one of the four bare names
    // cannot be a built-in. Most field names therefore skip the comparisons below.
    if (!name.isEmpty() && name.back() != u'#' && !is(name, u"Date") && !is(name, u"Time") &&
        !is(name, u"TotalPages") && !is(name, u"CALCWIDTH"))
        return false;
    if (is(name, u"Page#")) {
        value = state.page;
    } else if (is(name, u"ApplicationPath#")) {
        value = QString(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) +
                        QDir::separator());
    } else if (is(name, u"Date#") || is(name, u"Date")) {
        value = state.started.date();
    } else if (is(name, u"Time#") || is(name, u"Time")) {
        value = state.started.time();
    } else if (is(name, u"DateTime#")) {
        value = state.started;
    } else if (is(name, u"Line#")) {
        value = state.line;
    } else if (is(name, u"LineThough#")) {
        value = state.lineThrough;
    } else if (is(name, u"Column#")) {
        value = state.column;
    } else if (is(name, u"Current#")) {
        value = state.current;
    } else if (is(name, u"TotalPages#") || is(name, u"TotalPages")) {
        value = state.totalPages;
    } else if (is(name, u"CALCWIDTH")) {
        value = state.calcWidth;
    } else {
        return false;
    }
    return true;
}

bool TRMEvaluator::pageValue(const QString& name, QVariant& value) const {
    // FreeSpace is derived: with pageBottom 1000 and curY 400 it is 600.
    if (is(name, u"CurY"))
        value = state.curY;
    else if (is(name, u"FreeSpace"))
        value = state.pageBottom - state.curY;
    else if (is(name, u"FinalPass"))
        value = state.finalPass;
    else if (is(name, u"PageHeight"))
        value = state.pageBottom;
    else if (is(name, u"PageWidth"))
        value = state.pageWidth;
    else
        return false;
    return true;
}

QVariant TRMEvaluator::getValue(const QString& name) {
    QVariant v;
    // An empty or all-blank name gives an empty value; std::all_of is true for an empty range.
    if (std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.isSpace(); }))
        return v;
    // More than 64 nested lookups through different texts give an empty value instead of recursing
    // further.
    if (m_evaluating.size() > kMaxLookupDepth)
        return v;
    if (onGetValue && onGetValue(name, v))
        return v;
    if (dictionary && dictionary(name, v))
        return v;
    if (is(name, u"VALUE"))
        return state.value;
    if (builtIn(name, v))
        return v;
    if (globalVariables && globalVariables->find(name, v))
        return v;
    if (localVariables && localVariables->find(name, v))
        return v;
    if (pageValue(name, v))
        return v;
    if (properties && properties(name, v))
        return v;
    if (engineVariables && engineVariables->find(name, v))
        return v;
    // Last: the text is an expression of its own.
    if (m_evaluating.contains(name))
        return m_dictionaryEvaluation ? QVariant(name) : QVariant();
    // Only this last step is guarded against cycles, so a name that an earlier step answers is
    // never refused. A variable whose text is its own name "A" arrives here again from the parser.
    // It then gives an empty value, or "A" itself in dictionary evaluation.
    EvaluatingGuard guard(m_evaluating, name);
    return m_parser.evaluate(name);
}

QVariant TRMEvaluator::evaluate(const QString& expression) {
    if (m_evaluating.contains(expression))
        return m_dictionaryEvaluation ? QVariant(expression) : QVariant();
    EvaluatingGuard guard(m_evaluating, expression);
    return m_parser.evaluate(expression);
}

QVariant TRMEvaluator::evaluateInDictionary(const QString& expression) {
    // Restore's destructor puts the previous flag back, even on an exception. A dictionary
    // evaluation nested inside an ordinary one therefore does not leave the mode switched on.
    const bool saved = m_dictionaryEvaluation;
    m_dictionaryEvaluation = true;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_dictionaryEvaluation, saved};
    return evaluate(expression);
}

QVariant TRMEvaluator::valueOfName(const QString& name) {
    return getValue(name);
}

QVariant TRMEvaluator::callFunction(const QString& name, TRMFunctionArgs& args) {
    QVariant result;
    // Search order: the standard functions, then each registered library in registration order,
    // then the report's userFunction. The first that knows the name gives the result, and a name
    // none of them knows throws.
    if (TRMStandardFunctions::instance().call(*this, name, args, result))
        return result;
    for (TRMFunctionLibrary* lib : TRMFunctionLibrary::registered())
        if (lib->call(*this, name, args, result))
            return result;
    if (userFunction && userFunction(name, args, result))
        return result;
    throw Error(QStringLiteral("Unknown function %1").arg(name));
}

// --- expansion -------------------------------------------------------------------------

QString TRMEvaluator::valueText(const QString& expression, uint32_t word,
                                const QString& formatString, bool hideZeros) {
    QString out;
    appendValueText(out, expression, word, formatString, hideZeros);
    return out;
}

void TRMEvaluator::appendValueText(QString& out, const QString& expression, uint32_t word,
                                   const QString& formatString, bool hideZeros) {
    // VALUE is set before zeros are hidden, so a later "[VALUE]" sees the value even when this one
    // printed nothing.
    state.value = getValue(expression);
    const QVariant& value = state.value;
    if (hideZeros && DisplayFormat::isZeroNonString(value))
        return;
    DisplayFormat::appendValue(out, value, word, formatString);
}

QString TRMEvaluator::bracketText(const QString& expression, uint32_t formatWord,
                                  const QString& formatString, bool hideZeros) {
    // The view's format is passed as copies, so a " #" suffix overrides it for this bracket only.
    uint32_t word = formatWord;
    QString fmt = formatString;
    const QString expr = ExpressionText::splitFormatSuffix(expression, word, fmt);
    return valueText(expr, word, fmt, hideZeros);
}

namespace {
TRMEvaluator::Segment literalSegment(const QString& text) {
    TRMEvaluator::Segment seg;
    seg.literal = text;
    return seg;
}
} // namespace

const TRMEvaluator::CompiledLine& TRMEvaluator::compiledLine(const QString& line) {
    // The returned reference points into the cached shared_ptr. It stays valid only until the
    // cache is next cleared, which is why appendLine holds its own shared_ptr.
    if (auto it = m_lines.find(line); it != m_lines.end())
        return *it->second;
    auto compiled = std::make_shared<CompiledLine>();
    QString literal;
    qsizetype from = 0;
    qsizetype i;
    while ((i = line.indexOf(u'[', from)) >= 0) {
        // The backslash is dropped and the bracket printed. "a\[b]" becomes the literal "a[b]",
        // because scanning resumes after the "[" and finds no other bracket.
        if (i > 0 && line[i - 1] == u'\\') {
            // "\[" prints "[" and the text after it is scanned on.
            literal += QStringView(line).mid(from, i - 1 - from);
            literal += u'[';
            from = i + 1;
            continue;
        }
        const qsizetype end = ExpressionText::findBracketEnd(line, i);
        if (end < 0)
            break; // an unclosed bracket prints as it stands
        literal += QStringView(line).mid(from, i - from);
        if (!literal.isEmpty()) {
            compiled->push_back(literalSegment(literal));
            literal.clear();
        }
        Segment seg;
        seg.isExpression = true;
        // An impossible word tells whether the suffix chose a format of its own.
        uint32_t word = 0xFFFFFFFFu;
        seg.expression =
            ExpressionText::splitFormatSuffix(line.mid(i + 1, end - i - 1), word, seg.formatString);
        // Without its own format, the segment uses the format passed to appendLine at print time
        // instead of seg.word.
        seg.hasFormat = word != 0xFFFFFFFFu;
        seg.word = word;
        compiled->push_back(std::move(seg));
        from = end + 1;
    }
    literal += QStringView(line).mid(from);
    if (!literal.isEmpty())
        compiled->push_back(literalSegment(literal));
    // Once the cache holds more than 4096 lines it is emptied wholesale, before the new line is
    // inserted.
    if (m_lines.size() > 4096)
        m_lines.clear();
    return *m_lines.emplace(line, std::move(compiled)).first->second;
}

QString TRMEvaluator::expandLine(const QString& line, uint32_t formatWord,
                                 const QString& formatString, bool hideZeros) {
    QString out;
    out.reserve(line.size() + 16);
    appendLine(out, line, formatWord, formatString, hideZeros);
    return out;
}

void TRMEvaluator::appendLine(QString& out, const QString& line, uint32_t formatWord,
                              const QString& formatString, bool hideZeros) {
    // Keep the compiled line alive even if evaluating a value expands (and caches) others.
    auto it = m_lines.find(line);
    // compiledLine may clear m_lines when it inserts, so the entry is looked up again after it
    // returns. Holding the shared_ptr keeps the segments alive if a nested expansion clears the
    // cache during the loop.
    const std::shared_ptr<const CompiledLine> keep =
        it != m_lines.end() ? it->second : (compiledLine(line), m_lines.find(line)->second);
    for (const Segment& seg : *keep) {
        if (!seg.isExpression)
            out += seg.literal;
        else if (seg.hasFormat)
            appendValueText(out, seg.expression, seg.word, seg.formatString, hideZeros);
        else
            appendValueText(out, seg.expression, formatWord, formatString, hideZeros);
    }
}

QStringList TRMEvaluator::expandMemo(const QStringList& memo, uint32_t formatWord,
                                     const QString& formatString, bool hideZeros, bool textOnly) {
    QStringList out;
    expandMemoInto(out, memo, formatWord, formatString, hideZeros, textOnly);
    return out;
}

void TRMEvaluator::expandMemoInto(QStringList& out, const QStringList& memo, uint32_t formatWord,
                                  const QString& formatString, bool hideZeros, bool textOnly) {
    // The lines `out` already holds are written over: a view prints once per record, and its
    // text's room is kept from one record to the next.
    qsizetype n = 0;
    const auto put = [&out, &n](QString&& text) {
        n < out.size() ? void(out[n] = std::move(text)) : out.append(std::move(text));
        ++n;
    };
    for (const QString& line : memo) {
        // Empty lines, and every line of a textOnly memo, are copied without bracket expansion.
        if (line.isEmpty() || textOnly) {
            put(QString(line));
            continue;
        }
        // Takes the old string out of its slot and empties it with resize(0), keeping its capacity
        // for this record's text.
        QString s = n < out.size() ? std::exchange(out[n], QString()) : QString();
        s.resize(0);
        appendLine(s, line, formatWord, formatString, hideZeros);
        if (!s.contains(u'\n') && !s.contains(u'\r')) {
            put(std::move(s));
            continue;
        }
        // Line breaks are normalised first, so "a\r\nb" and "a\rb" each give the two lines "a" and
        // "b".
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(u'\r', u'\n');
        for (QString& part : s.split(u'\n'))
            put(std::move(part));
    }
    // Drops lines left over from an earlier, longer expansion.
    out.resize(n);
}

QString TRMEvaluator::composePrepareError(const QString& errorText, const QString& reportName,
                                          bool hasView, const QString& viewName,
                                          const QStringList& viewMemo) {
    QString s = QStringLiteral("计算时发生错误");
    // The view's memo lines follow the heading only when there is a view. The report name, the
    // view name and the error text come after a blank line.
    if (hasView)
        for (const QString& line : viewMemo)
            s += u'\n' + line;
    s += QStringLiteral("\n\n") + QStringLiteral("报表:") + u' ' + reportName + u'\n';
    if (hasView)
        s += QStringLiteral("对象:") + u' ' + viewName + u'\n';
    s += u'\n' + errorText;
    return s;
}

} // namespace kestrane::report
