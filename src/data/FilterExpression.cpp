/*
 * Turns a filter text into a tree of nodes and evaluates that tree over a column-stored Table into
 * bitsets of passing rows. tokenize() splits the text into tokens with 1-based positions. Parser
 * descends through OR, AND, NOT or parentheses and predicates; it converts literals compared with
 * number or date columns, marks float fields to be compared as displayed and folds predicates over
 * literals into constants. Evaluator gives each node two bitsets, the rows where it is true and
 * the rows where it is false, leaving rows with nulls in neither, so NOT and the chains keep
 * three-valued logic. evaluate() keeps only the true rows and select() narrows a row list to them.
 */
#include "data/FilterExpression.h"

#include "common/Error.h"
#include "data/DecimalFormat.h"
#include "data/Table.h"
#include "data/ValueText.h"

#include <algorithm>
#include <cmath>

namespace kestrane {

namespace {

// ---- tokens -------------------------------------------------------------------------------

enum class Tok { End, LParen, RParen, Comma, Op, Text, Number, Name };

struct Token {
    Tok kind = Tok::End;
    int pos = 0;  // 1-based character position
    QString text; // operator, literal text (quotes removed), number as written, or name
    // A bracketed name is never taken as a keyword, so [and] or [not] name fields.
    bool bracketed = false;
};

// [[noreturn]] lets callers such as parseOperand end on fail() without a return; the message
// carries the token's 1-based position.
[[noreturn]] void fail(int pos, const QString& what) {
    throw Error(QStringLiteral("filter text, character %1: %2").arg(pos).arg(what));
}

// A name starts with a letter or one of _ @ # $, and only later characters may be digits or '.',
// so "a.b" is one name while ".5" starts a number.
bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}
bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'@' || c == u'#' || c == u'$';
}

// The result always ends with exactly one End token, positioned one past the text's length, which
// the parser's peek() and take() rely on to stay inside the vector.
std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (true) {
        while (i < n && s[i].isSpace())
            ++i;
        Token t;
        // The position is taken after the whitespace is skipped, so errors point at the token's
        // first character.
        t.pos = int(i + 1);
        if (i >= n) {
            out.push_back(t);
            return out;
        }
        const QChar c = s[i];
        if (c == u'(') {
            t.kind = Tok::LParen;
            ++i;
        } else if (c == u')') {
            t.kind = Tok::RParen;
            ++i;
        } else if (c == u',') {
            t.kind = Tok::Comma;
            ++i;
        } else if (c == u'\'') {
            t.kind = Tok::Text;
            ++i;
            while (true) {
                if (i >= n)
                    fail(t.pos,
                         QStringLiteral("text literal is not closed (expected ' before the end)"));
                // A doubled quote inside a literal stands for one quote: 'it''s' yields the text
                // it's.
                if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        t.text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.text += s[i++];
            }
        } else if (c == u'[') {
            t.kind = Tok::Name;
            t.bracketed = true;
            // A bracketed name runs to the first ']' and is trimmed, so it may hold spaces and
            // operators but never ']' itself.
            const qsizetype close = s.indexOf(u']', i + 1);
            if (close < 0)
                fail(t.pos, QStringLiteral("field name in brackets is not closed (expected ])"));
            t.text = s.mid(i + 1, close - i - 1).trimmed();
            if (t.text.isEmpty())
                fail(t.pos, QStringLiteral("empty field name in brackets"));
            i = close + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            t.kind = Tok::Number;
            const qsizetype start = i;
            // Digits and dots are taken greedily, so "1.2.3" becomes one token that parseNumber
            // then refuses as malformed.
            while (i < n && (s[i].isDigit() || s[i] == u'.'))
                ++i;
            // An exponent is taken only when digits follow the 'e' and its optional sign; in "1e"
            // the 'e' is left over and the check below reports it.
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                qsizetype j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-'))
                    ++j;
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit())
                        ++i;
                }
            }
            t.text = s.mid(start, i - start);
            // A name character right after a number, as in "12abc" or "1e", fails here instead of
            // splitting the text into a number and a name.
            if (i < n && isNameStart(s[i]))
                fail(int(i + 1),
                     QStringLiteral("unexpected '%1' after the number %2").arg(s[i]).arg(t.text));
            // The number is only validated here; the parser parses the token text again when it
            // builds the literal.
            double d = 0;
            if (!ValueText::parseNumber(t.text, d))
                fail(t.pos, QStringLiteral("malformed number %1").arg(t.text));
        } else if (isNameStart(c)) {
            t.kind = Tok::Name;
            const qsizetype start = i;
            while (i < n && isNamePart(s[i]))
                ++i;
            t.text = s.mid(start, i - start);
        } else if (c == u'=') {
            t.kind = Tok::Op;
            t.text = QStringLiteral("=");
            ++i;
        } else if (c == u'<' || c == u'>' || c == u'!') {
            t.kind = Tok::Op;
            // The two-character operators are "<=", ">=", "!=" and "<>"; a lone '<' or '>' stands
            // alone, and a lone '!' is refused.
            if (i + 1 < n && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>'))) {
                t.text = s.mid(i, 2);
                i += 2;
            } else {
                if (c == u'!')
                    fail(t.pos, QStringLiteral("expected != but found a lone !"));
                t.text = QString(c);
                ++i;
            }
        } else if (c == u'-' || c == u'+') {
            t.kind = Tok::Op;
            t.text = QString(c);
            ++i;
        } else {
            fail(t.pos, QStringLiteral("unexpected character '%1'").arg(c));
        }
        out.push_back(std::move(t));
    }
}

// Tokens appear in error messages cut to 30 characters.
QString describe(const Token& t) {
    switch (t.kind) {
    case Tok::End:
        return QStringLiteral("the end of the text");
    case Tok::LParen:
        return QStringLiteral("'('");
    case Tok::RParen:
        return QStringLiteral("')'");
    case Tok::Comma:
        return QStringLiteral("','");
    case Tok::Text:
        return QStringLiteral("the text '%1'").arg(t.text.left(30));
    default:
        return QStringLiteral("'%1'").arg(t.text.left(30));
    }
}

// ---- values compared the way the language says ------------------------------------------

enum class CmpOp { Eq, Ne, Lt, Le, Gt, Ge };

// Maps a three-way result of -1, 0 or 1 to the truth of the operator.
bool applyOp(int cmp, CmpOp op) {
    switch (op) {
    case CmpOp::Eq:
        return cmp == 0;
    case CmpOp::Ne:
        return cmp != 0;
    case CmpOp::Lt:
        return cmp < 0;
    case CmpOp::Le:
        return cmp <= 0;
    case CmpOp::Gt:
        return cmp > 0;
    case CmpOp::Ge:
        return cmp >= 0;
    }
    return false;
}

// Mirrors an operator for swapped operands: 5 < qty becomes qty > 5, while = and <> are symmetric
// and stay as they are.
CmpOp flipped(CmpOp op) {
    switch (op) {
    case CmpOp::Lt:
        return CmpOp::Gt;
    case CmpOp::Le:
        return CmpOp::Ge;
    case CmpOp::Gt:
        return CmpOp::Lt;
    case CmpOp::Ge:
        return CmpOp::Le;
    default:
        return op;
    }
}

// A value during evaluation. Texts are views; numbers and times also carry their text form
// (written into a caller's buffer) for LIKE and for comparisons with non-numeric texts.
struct Cell {
    // Field cells take their text from the table's dictionary or from a caller's buffer, literal
    // cells from the operand's storage, so a Cell must not outlive either.
    enum Kind { Null, Number, Time, Text } kind = Null;
    double number = 0;
    int64_t msecs = 0;
    QStringView text;
};

// With a NaN the result is 0 but comparable turns false; callers AND their verdict with it, so a
// NaN fails =, <> and every ordering alike.
int compareNumbers(double a, double b, bool& comparable) {
    if (std::isnan(a) || std::isnan(b)) {
        comparable = false;
        return 0;
    }
    return a < b ? -1 : a > b ? 1 : 0;
}

// Case-insensitive and normalized to -1, 0 or 1, so applyOp and the sorted ValueSet both see one
// consistent order.
int compareTexts(QStringView a, QStringView b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Compares two non-null cells. `comparable` turns false for NaN.
int compareCells(const Cell& a, const Cell& b, bool& comparable) {
    comparable = true;
    if (a.kind == Cell::Number && b.kind == Cell::Number)
        return compareNumbers(a.number, b.number, comparable);
    if (a.kind == Cell::Time && b.kind == Cell::Time)
        return a.msecs < b.msecs ? -1 : a.msecs > b.msecs ? 1 : 0;
    // Mixed kinds go through the text: a text that reads as a number or date compares by value,
    // otherwise the two texts compare, the number's side being its written or formatted form, so
    // 'abc' against 5 compares "abc" with "5".
    if (a.kind == Cell::Text && b.kind == Cell::Number) {
        double d = 0;
        if (ValueText::parseNumber(a.text, d))
            return compareNumbers(d, b.number, comparable);
        return compareTexts(a.text, b.text);
    }
    if (a.kind == Cell::Number && b.kind == Cell::Text) {
        double d = 0;
        if (ValueText::parseNumber(b.text, d))
            return compareNumbers(a.number, d, comparable);
        return compareTexts(a.text, b.text);
    }
    if (a.kind == Cell::Text && b.kind == Cell::Time) {
        int64_t ms = 0;
        if (ValueText::parseDateTime(a.text, ms))
            return ms < b.msecs ? -1 : ms > b.msecs ? 1 : 0;
        return compareTexts(a.text, b.text);
    }
    if (a.kind == Cell::Time && b.kind == Cell::Text) {
        int64_t ms = 0;
        if (ValueText::parseDateTime(b.text, ms))
            return a.msecs < ms ? -1 : a.msecs > ms ? 1 : 0;
        return compareTexts(a.text, b.text);
    }
    return compareTexts(a.text, b.text);
}

// LIKE over case-folded texts: '%' any run (also empty), '_' exactly one UTF-16 unit.
bool likeFolded(QStringView s, QStringView p) {
    // Walks the text once, remembering the last '%' (starP) and where its run began (starS); on a
    // mismatch that '%' swallows one more character and matching resumes after it. For "a%bd"
    // against "abcbd" the run grows from empty until "bd" lines up with the end.
    qsizetype si = 0, pi = 0, starP = -1, starS = 0;
    while (si < s.size()) {
        // A '%' in the pattern is never matched as a literal character here; it only opens a run.
        if (pi < p.size() && (p[pi] == u'_' || (p[pi] != u'%' && p[pi] == s[si]))) {
            ++si;
            ++pi;
        } else if (pi < p.size() && p[pi] == u'%') {
            starP = pi++;
            starS = si;
        } else if (starP >= 0) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // Any '%' left at the end of the pattern matches the empty rest of the text.
    while (pi < p.size() && p[pi] == u'%')
        ++pi;
    return pi == p.size();
}

// A pattern prepared once: folded, and recognised when it is a plain "%text%", "text%",
// "%text" or "text" so that the common cases need no general matching.
struct LikePattern {
    enum Shape { General, Contains, Prefix, Suffix, Exact } shape = General;
    QString folded; // whole folded pattern
    QString core;   // the text between the wildcards for the simple shapes

    // Any '_' keeps the General shape, because the simple shapes match only literal runs. "%"
    // alone gives Contains with an empty core, which every text contains, and "a%b" has a '%'
    // inside, so it stays General.
    explicit LikePattern(QStringView pattern = {}) {
        folded = pattern.toString().toCaseFolded();
        if (folded.contains(u'_'))
            return;
        const qsizetype first = folded.indexOf(u'%');
        if (first < 0) {
            shape = Exact;
            core = folded;
            return;
        }
        const bool lead = folded.startsWith(u'%');
        const bool trail = folded.endsWith(u'%');
        QStringView inner(folded);
        if (lead)
            inner = inner.mid(1);
        // A lone "%" leaves inner empty once the leading one is dropped, so there is nothing left
        // to chop.
        if (trail && !inner.isEmpty())
            inner.chop(1);
        if (inner.contains(u'%'))
            return;
        core = inner.toString();
        shape = lead && trail ? Contains : lead ? Suffix : Prefix;
    }

    // The simple shapes compare against the folded core case-insensitively without folding each
    // text; only General folds the text, and it does so on every call.
    bool matches(QStringView text) const {
        switch (shape) {
        case Contains:
            return text.contains(core, Qt::CaseInsensitive);
        case Prefix:
            return text.startsWith(core, Qt::CaseInsensitive);
        case Suffix:
            return text.endsWith(core, Qt::CaseInsensitive);
        case Exact:
            return text.compare(core, Qt::CaseInsensitive) == 0;
        case General:
            break;
        }
        return likeFolded(text.toString().toCaseFolded(), folded);
    }
};

} // namespace

// ---- the tree -----------------------------------------------------------------------------

struct Operand {
    // column indexes the parser's field list and stays -1 for literals; pos is the operand's
    // 1-based position for error messages.
    enum Kind { Field, Literal } kind = Literal;
    int column = -1;
    Cell literal;    // literal value (text views point into `storage`)
    QString storage; // literal text (as written for numbers)
    int pos = 0;
    // A float field compared as the grid shows it: each value rounded under this display
    // format first (see DecimalFormat::shownValue).
    bool asShown = false;
    QString shownFormat;
};

// The value of a float field in a comparison: as shown, where the operand asks for it.
double comparedFloat(const Operand& o, double value) {
    return o.asShown ? DecimalFormat::shownValue(o.shownFormat, value) : value;
}

// The literal's value, its text viewing the operand's own storage (operands get copied while
// the tree is built, so the view is made fresh each time).
Cell literalCell(const Operand& o) {
    Cell c = o.literal;
    c.text = o.storage;
    return c;
}

namespace {

// The literals of an IN list, sorted by kind, so that a value is tested against thousands of
// them with a binary search. A value is a member when it compares equal to one literal under
// the rules of compareCells: a text equals a text literal without regard to case and a
// number literal numerically when it reads as a number (else as the literal is written);
// numbers and times equal literals of their own kind, which is all a number or date column
// is compared with (its literals are converted while parsing).
class ValueSet {
public:
    // Null literals are dropped, and every list is sorted with the same comparator that contains()
    // searches with; texts use compareTexts, so 'ABC' and 'abc' sort as equal.
    explicit ValueSet(const std::vector<Cell>& literals) {
        for (const Cell& c : literals) {
            switch (c.kind) {
            case Cell::Text:
                m_texts.push_back(c.text.toString());
                break;
            case Cell::Number:
                m_numbers.push_back(c.number);
                // Number literals are kept twice: by value for texts that read as numbers, and as
                // written for texts that do not, so 'n/a' IN (1, 'x') compares "n/a" with "1" as
                // text.
                m_numberTexts.push_back(c.text.toString());
                break;
            case Cell::Time:
                m_times.push_back(c.msecs);
                break;
            case Cell::Null:
                break;
            }
        }
        std::sort(m_texts.begin(), m_texts.end(), textLess);
        std::sort(m_numbers.begin(), m_numbers.end());
        std::sort(m_numberTexts.begin(), m_numberTexts.end(), textLess);
        std::sort(m_times.begin(), m_times.end());
    }

    // Whether the non-null value `a` equals a member. `comparable` turns false for NaN, which
    // neither equals nor differs from anything.
    bool contains(const Cell& a, bool& comparable) const {
        comparable = true;
        switch (a.kind) {
        case Cell::Text: {
            // A text is tested first against the text literals; it is parsed only when number
            // literals exist, as compareCells would parse it.
            if (std::binary_search(m_texts.begin(), m_texts.end(), a.text, textLess))
                return true;
            if (m_numbers.empty())
                return false;
            double d = 0;
            if (ValueText::parseNumber(a.text, d))
                return std::binary_search(m_numbers.begin(), m_numbers.end(), d);
            return std::binary_search(m_numberTexts.begin(), m_numberTexts.end(), a.text, textLess);
        }
        case Cell::Number:
            // A NaN is neither in nor out of the set, so IN and NOT IN both turn false for it.
            if (std::isnan(a.number)) {
                comparable = false;
                return false;
            }
            return std::binary_search(m_numbers.begin(), m_numbers.end(), a.number);
        case Cell::Time:
            return std::binary_search(m_times.begin(), m_times.end(), a.msecs);
        case Cell::Null:
            break;
        }
        return false;
    }

private:
    // Sorting and searching share this comparator, which binary_search needs to give correct
    // answers.
    static bool textLess(QStringView x, QStringView y) { return compareTexts(x, y) < 0; }

    std::vector<QString> m_texts;       // text literals
    std::vector<double> m_numbers;      // number literals
    std::vector<QString> m_numberTexts; // the same, as written
    std::vector<int64_t> m_times;       // date literals of a date column
};

} // namespace

struct FilterExpression::Node {
    // a is the left operand; b is the right operand, the LIKE pattern or the lower bound; c is the
    // upper bound of BETWEEN. kind defaults to Const with value false.
    enum Kind { And, Or, Not, Const, Compare, Like, Between, IsNull, In, NotIn } kind = Const;
    bool value = false; // Const
    CmpOp op = CmpOp::Eq;
    // And, Or: all the terms of one chain (a AND b AND c is one node with three children, so
    // that a chain of any length costs no depth); Not: its one operand.
    std::vector<std::shared_ptr<const Node>> children;
    Operand a, b, c;
    // The pattern and the set sit behind shared pointers, so copies of a node share one prepared
    // pattern or set.
    std::shared_ptr<const LikePattern> pattern; // Like
    std::shared_ptr<const ValueSet> set;        // In, NotIn
};

using NodePtr = std::shared_ptr<FilterExpression::Node>;

namespace {

class Parser {
public:
    Parser(const QString& text, const QList<FieldDef>& fields, const QList<FieldDef>& shownAs)
        : m_tokens(tokenize(text)), m_fields(fields) {
        for (const FieldDef& f : fields) {
            // m_formats runs parallel to fields: a field found by name in shownAs takes that
            // entry's display format, and every other field keeps its own.
            const int shown = fieldIndexOf(shownAs, f.name);
            m_formats << (shown >= 0 ? shownAs[shown].displayFormat : f.displayFormat);
        }
    }

    // The whole text must form one OR chain; a leftover token, such as a second ')', fails here.
    NodePtr parse() {
        NodePtr root = parseOr();
        if (peek().kind != Tok::End)
            fail(peek().pos, QStringLiteral("expected AND, OR or the end of the text, found %1")
                                 .arg(describe(peek())));
        return root;
    }

private:
    // m_tokens always ends with End, so peek() stays in range, and take() stays on that last token
    // instead of moving past it.
    const Token& peek() const { return m_tokens[m_at]; }
    const Token& take() { return m_tokens[m_at < m_tokens.size() - 1 ? m_at++ : m_at]; }
    bool isKeyword(const Token& t, const char* word) const {
        return t.kind == Tok::Name && !t.bracketed &&
               t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    // The token is consumed only when it is the keyword; otherwise m_at stays where it was.
    bool acceptKeyword(const char* word) {
        if (!isKeyword(peek(), word))
            return false;
        ++m_at;
        return true;
    }
    // A reserved word in the place of an operand fails with "expected ..." instead of being looked
    // up as a field.
    bool isReserved(const Token& t) const {
        for (const char* w : {"and", "or", "not", "like", "between", "is", "null", "in"}) {
            if (isKeyword(t, w))
                return true;
        }
        return false;
    }

    static NodePtr negation(NodePtr operand) {
        auto n = std::make_shared<FilterExpression::Node>();
        n->kind = FilterExpression::Node::Not;
        n->children.push_back(std::move(operand));
        return n;
    }

    // Terms joined by one keyword: a single term stays itself, several become one node.
    NodePtr chain(FilterExpression::Node::Kind kind, const char* joint, NodePtr (Parser::*term)()) {
        NodePtr first = (this->*term)();
        if (!isKeyword(peek(), joint))
            return first;
        auto n = std::make_shared<FilterExpression::Node>();
        n->kind = kind;
        n->children.push_back(std::move(first));
        while (acceptKeyword(joint))
            n->children.push_back((this->*term)());
        return n;
    }

    NodePtr parseOr() { return chain(FilterExpression::Node::Or, "or", &Parser::parseAnd); }
    NodePtr parseAnd() { return chain(FilterExpression::Node::And, "and", &Parser::parseNot); }

    // Each "(" and NOT goes one level deeper into the parser, the evaluator and the tree's
    // destruction; past kMaxNesting levels the text is refused instead of running out of
    // stack. The condition dialog composes only a few levels.
    static constexpr int kMaxNesting = 256;
    class Nesting {
    public:
        // The counter goes up before the check, so level kMaxNesting is still accepted and the
        // next level throws.
        Nesting(int& depth, int pos) : m_depth(depth) {
            if (++m_depth > kMaxNesting)
                throw Error(QStringLiteral("过滤条件，第 %1 个字符：括号和 NOT 的嵌套超过 %2 层")
                                .arg(pos)
                                .arg(kMaxNesting));
        }
        ~Nesting() { --m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        int& m_depth;
    };

    // Only a term that starts with NOT or '(' costs a level; plain predicates are parsed without
    // one.
    NodePtr parseNot() {
        if (!isKeyword(peek(), "not") && peek().kind != Tok::LParen)
            return parsePredicate();
        const Nesting level(m_depth, peek().pos);
        // NOT NOT x nests two negations, and each one holds its own level until its operand is
        // parsed.
        if (acceptKeyword("not"))
            return negation(parseNot());
        // The '(' token is copied so that its position can be named if the closing ')' is missing.
        const Token open = take();
        // Inside parentheses the full OR grammar starts again, which lets "(a OR b) AND c" group
        // as written.
        NodePtr inner = parseOr();
        if (peek().kind != Tok::RParen)
            fail(peek().pos,
                 QStringLiteral("expected ')' to close the '(' at character %1, found %2")
                     .arg(open.pos)
                     .arg(describe(peek())));
        take();
        return inner;
    }

    // Returns a Field operand for a name and a Literal for a number or a quoted text; anything
    // else fails with `expected` in the message.
    Operand parseOperand(const QString& expected) {
        const Token& t = peek();
        Operand o;
        o.pos = t.pos;
        // A sign directly before a number makes one literal: "- 5" stores "-5" and "+5" stores
        // "5". The token after a sign always exists, because a sign is never the final End token.
        if (t.kind == Tok::Op && (t.text == u"-" || t.text == u"+") &&
            m_tokens[m_at + 1].kind == Tok::Number) {
            const QString sign = take().text;
            const Token& num = take();
            o.storage = (sign == u"-" ? sign : QString()) + num.text;
            ValueText::parseNumber(o.storage, o.literal.number);
            o.literal.kind = Cell::Number;
            o.literal.text = o.storage;
            return o;
        }
        switch (t.kind) {
        case Tok::Number:
            o.storage = take().text;
            ValueText::parseNumber(o.storage, o.literal.number);
            o.literal.kind = Cell::Number;
            o.literal.text = o.storage;
            return o;
        case Tok::Text:
            o.storage = take().text;
            o.literal.kind = Cell::Text;
            o.literal.text = o.storage;
            return o;
        case Tok::Name: {
            if (isReserved(t))
                break;
            const Token& name = take();
            o.kind = Operand::Field;
            // Names are resolved against the field list here, so an unknown field fails at parse
            // time with its position.
            o.column = fieldIndexOf(m_fields, name.text);
            if (o.column < 0)
                fail(name.pos, QStringLiteral("unknown field %1").arg(name.text));
            return o;
        }
        default:
            break;
        }
        // fail() does not return, so no value is needed after it.
        fail(t.pos, QStringLiteral("expected %1, found %2").arg(expected, describe(t)));
    }

    // How a literal compared with a number column is read: a value the clerk typed must be a
    // number by the rule the condition dialog enforces; the lists of values the filter
    // dialog writes itself name stored values as the dataset prints them.
    enum class Reading { Typed, Stored };

    // Literals compared with a number or date column must read as one.
    void checkAgainstColumn(const Operand& field, Operand& lit, Reading reading) {
        // Only a field against a literal is checked; field against field and literal against
        // literal pass through unchanged.
        if (field.kind != Operand::Field || lit.kind != Operand::Literal)
            return;
        const FieldDef& f = m_fields[field.column];
        if (isNumericType(f.type)) {
            double d = 0;
            // A Typed literal must also pass isPlainNumber, while a Stored one only needs to read
            // as a number under parseNumber.
            const bool number = reading == Reading::Typed
                                    ? ValueText::isPlainNumber(lit.storage) &&
                                          ValueText::parseNumber(lit.storage, d)
                                    : ValueText::parseNumber(lit.storage, d);
            if (!number)
                fail(lit.pos,
                     QStringLiteral("field %1 holds numbers; the text '%2' is not a number (a "
                                    "number is an optional sign and digits with at most one "
                                    "decimal point, at most %3 significant digits)")
                         .arg(f.name, lit.storage.left(30))
                         .arg(ValueText::kMaxSignificantDigits));
            // The literal becomes a Number even when it is quoted, so qty = '12' compares
            // numerically with 12; its storage keeps the text as written.
            lit.literal.kind = Cell::Number;
            lit.literal.number = d;
        } else if (f.type == FieldType::Date || f.type == FieldType::DateTime) {
            int64_t ms = 0;
            if (!ValueText::parseDateTime(lit.storage, ms))
                fail(lit.pos, QStringLiteral("field %1 holds dates; %2 is not a date")
                                  .arg(f.name, lit.storage.left(30)));
            // On a date column the literal becomes a Time in milliseconds, the same unit cellOf
            // gives date and datetime fields.
            lit.literal.kind = Cell::Time;
            lit.literal.msecs = ms;
        }
    }

    NodePtr parsePredicate() {
        auto n = std::make_shared<FilterExpression::Node>();
        n->a = parseOperand(QStringLiteral("a field name, a text in quotes, a number, NOT or '('"));
        bool negate = false;
        const Token& t = peek();
        // Any operator except a sign starts a comparison; a sign here falls through to the error
        // below.
        if (t.kind == Tok::Op && t.text != u"-" && t.text != u"+") {
            const QString op = take().text;
            n->kind = FilterExpression::Node::Compare;
            n->op = op == u"="                   ? CmpOp::Eq
                    : op == u"<>" || op == u"!=" ? CmpOp::Ne
                    : op == u"<"                 ? CmpOp::Lt
                    : op == u"<="                ? CmpOp::Le
                    : op == u">"                 ? CmpOp::Gt
                                                 : CmpOp::Ge;
            n->b = parseOperand(
                QStringLiteral("a field name, a text in quotes or a number after %1").arg(op));
            // A literal left of a field is moved to the right with the operator mirrored, so the
            // later steps always find the field in a.
            if (n->a.kind == Operand::Literal && n->b.kind == Operand::Field) {
                std::swap(n->a, n->b);
                n->op = flipped(n->op);
            }
            checkAgainstColumn(n->a, n->b, Reading::Typed);
            // Both sides are marked, so a float field compared with another float field uses the
            // displayed value of each.
            markShown(n->a);
            markShown(n->b);
            return fold(n);
        }
        // NOT after the operand serves NOT IN, NOT LIKE and NOT BETWEEN; "x NOT IS NULL" is
        // refused, because IS is accepted only without it.
        if (acceptKeyword("not"))
            negate = true;
        if (acceptKeyword("in"))
            return parseInList(n, negate);
        if (acceptKeyword("like")) {
            n->kind = FilterExpression::Node::Like;
            n->b = parseOperand(QStringLiteral("a pattern in quotes after LIKE"));
            if (n->b.kind != Operand::Literal)
                fail(n->b.pos,
                     QStringLiteral("expected a pattern in quotes after LIKE, found a field name"));
            // The pattern is the literal as written, so a number also works: code LIKE 12 is the
            // exact pattern 12.
            n->pattern = std::make_shared<LikePattern>(n->b.storage);
        } else if (acceptKeyword("between")) {
            n->kind = FilterExpression::Node::Between;
            n->b = parseOperand(QStringLiteral("a lower bound after BETWEEN"));
            if (!acceptKeyword("and"))
                fail(peek().pos,
                     QStringLiteral("expected AND between the bounds of BETWEEN, found %1")
                         .arg(describe(peek())));
            n->c = parseOperand(QStringLiteral("an upper bound after BETWEEN ... AND"));
            checkAgainstColumn(n->a, n->b, Reading::Typed);
            checkAgainstColumn(n->a, n->c, Reading::Typed);
            // Only the tested field is marked as shown; the bounds are compared as they are.
            markShown(n->a);
        } else if (!negate && acceptKeyword("is")) {
            const bool isNot = acceptKeyword("not");
            if (!acceptKeyword("null"))
                fail(peek().pos,
                     QStringLiteral("expected NULL after IS%1, found %2")
                         .arg(isNot ? QStringLiteral(" NOT") : QString(), describe(peek())));
            n->kind = FilterExpression::Node::IsNull;
            // IS NOT NULL becomes Not(IsNull); IsNull never leaves a row unknown, so its negation
            // never does either.
            negate = isNot;
        } else {
            fail(peek().pos,
                 QStringLiteral("expected a comparison (= <> < <= > >=), LIKE, BETWEEN or IS "
                                "after %1, found %2")
                     .arg(n->a.kind == Operand::Field ? m_fields[n->a.column].name
                                                      : QStringLiteral("the value"),
                          describe(peek())));
        }
        // The predicate is folded before the NOT is applied, so NOT 1=2 ends as Not over a
        // constant false, which is true for every row.
        NodePtr result = fold(n);
        return negate ? negation(result) : result;
    }

    // operand [NOT] IN (literal, literal, ...): NOT IN holds where the value differs from every
    // literal, exactly as the chain operand<>literal AND operand<>literal ... would.
    NodePtr parseInList(const NodePtr& n, bool negate) {
        // The list needs a '(' and at least one value, since parseOperand refuses a ')'.
        if (peek().kind != Tok::LParen)
            fail(peek().pos, QStringLiteral("expected '(' and a list of values after IN, found %1")
                                 .arg(describe(peek())));
        take();
        std::vector<Operand> items;
        do {
            Operand item =
                parseOperand(QStringLiteral("a text in quotes or a number in the list after IN"));
            if (item.kind != Operand::Literal)
                fail(item.pos, QStringLiteral("expected a text in quotes or a number in the list "
                                              "after IN, found a field name"));
            // IN literals are read as Stored values, the looser rule, because the filter dialog
            // writes them from printed values.
            checkAgainstColumn(n->a, item, Reading::Stored);
            items.push_back(std::move(item));
        } while (peek().kind == Tok::Comma && (take(), true));
        if (peek().kind != Tok::RParen)
            fail(peek().pos, QStringLiteral("expected ',' or ')' in the list after IN, found %1")
                                 .arg(describe(peek())));
        take();
        n->kind = negate ? FilterExpression::Node::NotIn : FilterExpression::Node::In;
        // A literal on the left is decided now; the set is built only for a field.
        if (n->a.kind == Operand::Literal)
            return foldInList(n->a, items, negate);
        std::vector<Cell> cells;
        cells.reserve(items.size());
        for (const Operand& item : items)
            cells.push_back(literalCell(item));
        n->set = std::make_shared<ValueSet>(cells);
        return n;
    }

    // A literal tested against the list (rare enough to compare one literal at a time).
    static NodePtr foldInList(const Operand& a, const std::vector<Operand>& items, bool negate) {
        // Literals compare under compareCells, so 'A' IN ('a', 'b') folds to true and 'A' NOT IN
        // ('a', 'b') to false; a pair that is not comparable counts as neither equal nor
        // different.
        bool anyEqual = false, allDiffer = true;
        for (const Operand& item : items) {
            bool ok = true;
            const int cmp = compareCells(literalCell(a), literalCell(item), ok);
            anyEqual = anyEqual || (ok && cmp == 0);
            allDiffer = allDiffer && ok && cmp != 0;
        }
        auto c = std::make_shared<FilterExpression::Node>();
        c->kind = FilterExpression::Node::Const;
        c->value = negate ? allDiffer : anyEqual;
        return c;
    }

    // Predicates over literals only (1=1) become constants.
    static NodePtr fold(const NodePtr& n) {
        // Literal-only means that a, and b and c where the kind uses them, are all literals; IS
        // NULL needs only a.
        const bool allLiteral =
            n->a.kind == Operand::Literal &&
            (n->kind == FilterExpression::Node::IsNull || n->b.kind == Operand::Literal) &&
            (n->kind != FilterExpression::Node::Between || n->c.kind == Operand::Literal);
        if (!allLiteral)
            return n;
        bool value = false;
        bool ok = true;
        switch (n->kind) {
        case FilterExpression::Node::Compare:
            // A NaN makes ok false, so the comparison folds to false whatever the operator.
            value = applyOp(compareCells(literalCell(n->a), literalCell(n->b), ok), n->op) && ok;
            break;
        case FilterExpression::Node::Between: {
            bool ok2 = true;
            value = compareCells(literalCell(n->a), literalCell(n->b), ok) >= 0 &&
                    compareCells(literalCell(n->a), literalCell(n->c), ok2) <= 0 && ok && ok2;
            break;
        }
        case FilterExpression::Node::Like:
            // LIKE over literals matches the literal's text as written, so 1.50 LIKE '1.5%' is
            // decided on "1.50".
            value = n->pattern->matches(n->a.storage);
            break;
        case FilterExpression::Node::IsNull:
            // A literal is never null, so IS NULL over one folds to false.
            value = false;
            break;
        // Every other kind passes through unfolded.
        default:
            return n;
        }
        auto c = std::make_shared<FilterExpression::Node>();
        c->kind = FilterExpression::Node::Const;
        c->value = value;
        return c;
    }

    // A float field is compared as the grid shows it, so that every value on the screen can
    // be found by typing it. IN lists keep comparing stored values: they name them exactly.
    void markShown(Operand& o) const {
        // Only Float fields are compared as shown; integers, dates and texts are compared as
        // stored.
        if (o.kind != Operand::Field || m_fields[o.column].type != FieldType::Float)
            return;
        o.asShown = true;
        o.shownFormat = m_formats[o.column];
    }

    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
    int m_depth = 0;
    const QList<FieldDef>& m_fields;
    QStringList m_formats; // the display format each field is shown with
};

// ---- evaluation ---------------------------------------------------------------------------

using Bits = std::vector<uint64_t>;

// t and f are disjoint, and both keep zero in the padding bits past the last row.
struct Truth {
    Bits t; // rows where the predicate is true
    Bits f; // rows where it is false (neither: unknown, from nulls)
};

class Evaluator {
public:
    // m_words is the row count rounded up to 64: 130 rows give 3 words, and m_lastMask keeps the
    // 130 & 63 = 2 low bits of the last one; a multiple of 64 keeps the whole last word.
    explicit Evaluator(const Table& table)
        : m_table(table), m_rows(std::size_t(table.rowCount())), m_words((m_rows + 63) / 64) {
        m_lastMask = (m_rows & 63) ? (uint64_t(1) << (m_rows & 63)) - 1 : ~uint64_t(0);
    }

    Truth eval(const FilterExpression::Node& n) const {
        switch (n.kind) {
        // AND is true where every term is true and false where any term is false; a row that is
        // unknown in one term and true in the rest stays unknown.
        case FilterExpression::Node::And: {
            Truth all = eval(*n.children.front());
            for (std::size_t i = 1; i < n.children.size(); ++i) {
                const Truth r = eval(*n.children[i]);
                for (std::size_t w = 0; w < m_words; ++w) {
                    all.t[w] &= r.t[w];
                    all.f[w] |= r.f[w];
                }
            }
            return all;
        }
        // OR is true where any term is true and false only where every term is false.
        case FilterExpression::Node::Or: {
            Truth any = eval(*n.children.front());
            for (std::size_t i = 1; i < n.children.size(); ++i) {
                const Truth r = eval(*n.children[i]);
                for (std::size_t w = 0; w < m_words; ++w) {
                    any.t[w] |= r.t[w];
                    any.f[w] &= r.f[w];
                }
            }
            return any;
        }
        case FilterExpression::Node::Not: {
            // Swapping the sets negates the known rows and leaves unknown ones unknown: for a null
            // x, neither x=1 nor NOT x=1 passes.
            Truth l = eval(*n.children.front());
            std::swap(l.t, l.f);
            return l;
        }
        case FilterExpression::Node::In:
        case FilterExpression::Node::NotIn:
            return evalInList(n);
        case FilterExpression::Node::Const: {
            Truth out{Bits(m_words, 0), Bits(m_words, 0)};
            fillAll(n.value ? out.t : out.f);
            return out;
        }
        case FilterExpression::Node::IsNull: {
            Truth out{Bits(m_words, 0), Bits(m_words, 0)};
            // IS NULL reads the null bits directly, masked so the padding stays clear, and puts
            // every row in either t or f.
            const uint64_t* nulls = m_table.nullBits(n.a.column);
            for (std::size_t w = 0; w < m_words; ++w) {
                const uint64_t mask = w + 1 == m_words ? m_lastMask : ~uint64_t(0);
                out.t[w] = nulls[w] & mask;
                out.f[w] = ~nulls[w] & mask;
            }
            return out;
        }
        default:
            return evalPredicate(n);
        }
    }

private:
    void fillAll(Bits& bits) const {
        for (std::size_t w = 0; w < m_words; ++w)
            bits[w] = w + 1 == m_words ? m_lastMask : ~uint64_t(0);
    }

    // Spreads a per-row decision over the non-null rows of `column`.
    template <typename Decide> Truth perRow(int column, Decide decide) const {
        // decide is called for every row, null rows included, and their results are masked off
        // afterwards, so a decide function must not fail on a null row's stored value.
        Truth out{Bits(m_words, 0), Bits(m_words, 0)};
        const uint64_t* nulls = m_table.nullBits(column);
        for (std::size_t w = 0; w < m_words; ++w) {
            const std::size_t base = w * 64;
            const std::size_t end = std::min<std::size_t>(base + 64, m_rows);
            uint64_t t = 0;
            for (std::size_t r = base; r < end; ++r)
                t |= uint64_t(decide(r) ? 1 : 0) << (r - base);
            // valid drops the null rows and the padding bits of the last word.
            const uint64_t valid = ~nulls[w] & (w + 1 == m_words ? m_lastMask : ~uint64_t(0));
            out.t[w] = t & valid;
            out.f[w] = ~t & valid;
        }
        return out;
    }

    // Like reads only a's text, which for numbers and dates is their formatted form, so LIKE
    // matches a value as it prints.
    static bool decideCells(const FilterExpression::Node& n, const Cell& a, const Cell* b,
                            const Cell* c) {
        bool ok = true, ok2 = true;
        switch (n.kind) {
        case FilterExpression::Node::Compare:
            return applyOp(compareCells(a, *b, ok), n.op) && ok;
        case FilterExpression::Node::Between:
            // Both comparisons must be comparable, and both bounds are inclusive.
            return compareCells(a, *b, ok) >= 0 && compareCells(a, *c, ok2) <= 0 && ok && ok2;
        case FilterExpression::Node::Like:
            return n.pattern->matches(a.text);
        default:
            return false;
        }
    }

    // The value of an operand in row r (texts of numbers and times go into buf).
    Cell cellOf(const Operand& o, std::size_t r, char16_t* buf) const {
        // A literal comes back as itself; a field gives a Null cell on a null row.
        if (o.kind == Operand::Literal)
            return literalCell(o);
        Cell cell;
        const int col = o.column;
        if (m_table.isNull(qsizetype(r), col))
            return cell;
        int len = 0;
        switch (m_table.columnType(col)) {
        case FieldType::String:
        case FieldType::Memo:
            cell.kind = Cell::Text;
            // A text views its row's dictionary entry, so no copy is made.
            cell.text = m_table.dictionary(col).at(m_table.codes(col)[r]);
            return cell;
        case FieldType::Integer:
            cell.kind = Cell::Number;
            cell.number = double(m_table.integers(col)[r]);
            len = ValueText::formatInteger(m_table.integers(col)[r], buf);
            break;
        case FieldType::Float:
            cell.kind = Cell::Number;
            // A float compared as shown is rounded before its number and its text are made, so
            // LIKE and = see the same digits.
            cell.number = comparedFloat(o, m_table.floats(col)[r]);
            len = ValueText::formatFloat(cell.number, buf);
            break;
        case FieldType::Boolean:
            cell.kind = Cell::Number;
            // A boolean reads as the number 0 or 1, with the text "0" or "1".
            cell.number = m_table.booleans(col)[r];
            buf[0] = cell.number != 0 ? u'1' : u'0';
            len = 1;
            break;
        case FieldType::Date:
            cell.kind = Cell::Time;
            // Dates and datetimes both become milliseconds, so they compare through the one msecs
            // field, and their texts come from ValueText.
            cell.msecs = (m_table.integers(col)[r] - 2440588) * 86400000;
            len = ValueText::formatDate(m_table.integers(col)[r], buf);
            break;
        case FieldType::DateTime:
            cell.kind = Cell::Time;
            cell.msecs = m_table.integers(col)[r];
            len = ValueText::formatDateTime(cell.msecs, buf);
            break;
        }
        // The text views `buf`, so the cell stays valid only as long as the caller's buffer.
        cell.text = QStringView(buf, len);
        return cell;
    }

    // A text column is decided once per distinct text; other columns row by row.
    Truth evalInList(const FilterExpression::Node& n) const {
        // perRow masks null rows, so a null value is unknown under both IN and NOT IN.
        const ValueSet& set = *n.set;
        const bool wanted = n.kind == FilterExpression::Node::In;
        // A value that is not comparable, such as a NaN, is false both ways.
        auto decide = [&set, wanted](const Cell& a) {
            bool comparable = true;
            const bool found = set.contains(a, comparable);
            return comparable && found == wanted;
        };
        const int col = n.a.column;
        if (isTextType(m_table.columnType(col))) {
            const StringDictionary& dict = m_table.dictionary(col);
            // Null rows carry code 0, which an empty dictionary does not have, so the codes are
            // not read at all in that case.
            if (dict.size() == 0)
                return perRow(col, [](std::size_t) { return false; });
            std::vector<uint8_t> verdict(dict.size());
            for (uint32_t code = 0; code < dict.size(); ++code) {
                Cell a;
                a.kind = Cell::Text;
                a.text = dict.at(code);
                verdict[code] = decide(a);
            }
            const uint32_t* codes = m_table.codes(col);
            const uint8_t* v = verdict.data();
            // Each row costs one lookup of its code's verdict, however many literals the list
            // holds.
            return perRow(col, [codes, v](std::size_t r) { return v[codes[r]] != 0; });
        }
        return perRow(col, [&](std::size_t r) {
            // Each row formats its value into its own stack buffer, which the cell views only
            // while decide runs.
            char16_t buf[64];
            return decide(cellOf(n.a, r, buf));
        });
    }

    Truth evalPredicate(const FilterExpression::Node& n) const {
        const bool hasB = n.kind != FilterExpression::Node::IsNull;
        const bool hasC = n.kind == FilterExpression::Node::Between;
        // literalsOnly means that b and c, where the kind uses them, are literals; the fast paths
        // below also need a to be a field.
        const bool literalsOnly =
            (!hasB || n.b.kind == Operand::Literal) && (!hasC || n.c.kind == Operand::Literal);
        const int col = n.a.column;
        if (literalsOnly && n.a.kind == Operand::Field) {
            const FieldType type = m_table.columnType(col);
            // Texts: decide once per distinct value, then look the rows up.
            if (isTextType(type)) {
                const StringDictionary& dict = m_table.dictionary(col);
                // When c is not used, lc is a Null cell that decideCells never reads.
                const Cell lb = literalCell(n.b), lc = literalCell(n.c);
                std::vector<uint8_t> verdict(dict.size());
                for (uint32_t code = 0; code < dict.size(); ++code) {
                    Cell a;
                    a.kind = Cell::Text;
                    a.text = dict.at(code);
                    verdict[code] = decideCells(n, a, &lb, &lc);
                }
                const uint32_t* codes = m_table.codes(col);
                const uint8_t* v = verdict.data();
                // Null rows carry code 0, which may not exist in an empty dictionary.
                if (verdict.empty())
                    return perRow(col, [](std::size_t) { return false; });
                return perRow(col, [codes, v](std::size_t r) { return v[codes[r]] != 0; });
            }
            if (n.kind != FilterExpression::Node::Like) {
                if (type == FieldType::Integer || type == FieldType::Float ||
                    type == FieldType::Boolean) {
                    // The numeric fast path reads the literals' numbers directly instead of
                    // calling compareCells; BETWEEN uses plain >= and <=, which are false for a
                    // NaN.
                    const double lo = n.b.literal.number;
                    const double hi = hasC ? n.c.literal.number : 0;
                    auto decide = [&](double x) {
                        if (hasC)
                            return x >= lo && x <= hi;
                        bool ok = true;
                        const int cmp = compareNumbers(x, lo, ok);
                        return ok && applyOp(cmp, n.op);
                    };
                    if (type == FieldType::Float) {
                        const double* v = m_table.floats(col);
                        return perRow(
                            col, [&](std::size_t r) { return decide(comparedFloat(n.a, v[r])); });
                    }
                    if (type == FieldType::Integer) {
                        const int64_t* v = m_table.integers(col);
                        return perRow(col, [&](std::size_t r) { return decide(double(v[r])); });
                    }
                    const uint8_t* v = m_table.booleans(col);
                    return perRow(col, [&](std::size_t r) { return decide(double(v[r])); });
                }
            }
        }
        // Everything else (field against field, LIKE on numbers or dates, dates): row by row.
        const int nullColumn = n.a.kind == Operand::Field           ? col
                               : hasB && n.b.kind == Operand::Field ? n.b.column
                                                                    : n.c.column;
        // perRow masks the nulls of the first field operand; in "5 BETWEEN lo AND hi" that operand
        // is lo.
        const Truth base = perRow(nullColumn, [&](std::size_t r) {
            char16_t ba[64], bb[64], bc[64];
            const Cell a = cellOf(n.a, r, ba);
            const Cell b = hasB ? cellOf(n.b, r, bb) : Cell();
            const Cell c = hasC ? cellOf(n.c, r, bc) : Cell();
            // A null operand gives false here, and the loop below then removes that row from both
            // sets.
            if (a.kind == Cell::Null || (hasB && b.kind == Cell::Null) ||
                (hasC && c.kind == Cell::Null))
                return false;
            return decideCells(n, a, &b, &c);
        });
        // A null in any operand makes the row unknown, not false.
        Truth out = base;
        // The nulls of each field operand clear the row from t and from f, so the row is unknown.
        for (const Operand* o : {&n.a, hasB ? &n.b : nullptr, hasC ? &n.c : nullptr}) {
            if (!o || o->kind != Operand::Field)
                continue;
            const uint64_t* nulls = m_table.nullBits(o->column);
            for (std::size_t w = 0; w < m_words; ++w) {
                out.t[w] &= ~nulls[w];
                out.f[w] &= ~nulls[w];
            }
        }
        return out;
    }

    const Table& m_table;
    std::size_t m_rows;
    std::size_t m_words;
    uint64_t m_lastMask;
};

} // namespace

// Without shownAs, each float field is compared under its own display format.
FilterExpression FilterExpression::parse(const QString& text, const QList<FieldDef>& fields) {
    return parse(text, fields, {});
}

FilterExpression FilterExpression::parse(const QString& text, const QList<FieldDef>& fields,
                                         const QList<FieldDef>& shownAs) {
    FilterExpression e;
    e.m_text = text;
    // A blank text leaves no root, so evaluate() passes every row and select() changes nothing;
    // the text itself is kept as given.
    if (text.trimmed().isEmpty())
        return e;
    e.m_root = Parser(text, fields, shownAs).parse();
    return e;
}

// Builds "field NOT IN ('a', 'b')" with each quote doubled, so O'Brien is written as 'O''Brien'
// and reads back as itself; the field name goes in as given.
QString FilterExpression::notInText(const QString& field, const QStringList& values) {
    QString text = field + QStringLiteral(" NOT IN (");
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        QString quoted = values[i];
        quoted.replace(u'\'', QStringLiteral("''"));
        text += u'\'' + quoted + u'\'';
    }
    return text + u')';
}

std::vector<uint64_t> FilterExpression::evaluate(const Table& table) const {
    const std::size_t words = (std::size_t(table.rowCount()) + 63) / 64;
    // With no root every row passes, and the last word keeps only real rows: 70 rows leave the 6
    // low bits set.
    if (!m_root) {
        std::vector<uint64_t> all(words, ~uint64_t(0));
        if (table.rowCount() & 63)
            all.back() = (uint64_t(1) << (table.rowCount() & 63)) - 1;
        return all;
    }
    // An empty table gives no words and needs no evaluation.
    if (words == 0)
        return {};
    // Only the true set is returned, so false rows and unknown rows both fail.
    return Evaluator(table).eval(*m_root).t;
}

// Keeps the order of `rows` and compacts it in place; every entry must be below the table's row
// count.
void FilterExpression::select(const Table& table, std::vector<uint32_t>& rows) const {
    if (!m_root)
        return;
    const std::vector<uint64_t> pass = evaluate(table);
    std::size_t out = 0;
    for (uint32_t r : rows) {
        // r >> 6 picks the word and r & 63 picks the bit within it.
        if ((pass[r >> 6] >> (r & 63)) & 1u)
            rows[out++] = r;
    }
    rows.resize(out);
}

} // namespace kestrane
