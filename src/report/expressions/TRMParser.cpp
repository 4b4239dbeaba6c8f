/*
 * Compiles expression texts into postfix programs and runs them on a value stack. The Compiler is
 * a recursive-descent parser over one text: next() reads tokens, and comparison, additive,
 * multiplicative, unary and primary emit ops in postfix order. For example, "1+2*3" becomes push
 * 1, push 2, push 3, multiply, add. TRMParser::evaluate caches programs by text, and run asks the
 * host for names, brackets and calls. Call arguments stay as text until a function requests them
 * through TRMFunctionArgs.
 */
#include "report/expressions/TRMParser.h"

#include "common/Error.h"
#include "report/expressions/DisplayFormat.h"
#include "report/expressions/ExpressionText.h"

#include <cmath>

namespace kestrane::report {

namespace {

using Program = TRMParser::Program;

// Expressions nest through parentheses and calls; beyond this depth a text is refused
// rather than allowed to exhaust the stack.
constexpr int kMaxNesting = 200;
// Compiled programs are cached per text; once the cache has this many entries it is emptied.
constexpr qsizetype kCacheLimit = 4096;

enum TokenKind { TkEnd, TkNumber, TkString, TkBracket, TkName, TkCall, TkLParen, TkRParen, TkOp };

// `code` holds the operator of a TkOp and `value` the constant of a number or string. `text` holds
// a name or the inside of a bracket, and `args` the unparsed argument texts of a call.
struct Token {
    TokenKind kind = TkEnd;
    int code = 0;
    QVariant value;
    QString text;
    QStringList args;
};

// A double quote may start a name, and inside quotes readName accepts blanks and operators as part
// of the name. Any character at or above 0x80 counts as a name character.
bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'"' || c == u'#' || c.unicode() >= 0x80;
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'.' || c == u'"' ||
           c.unicode() >= 0x80;
}

class Compiler {
public:
    // Holds a reference to the text, so a Compiler must not outlive the string it compiles;
    // TRMParser::compile uses it only as a local.
    explicit Compiler(const QString& text) : m_text(text) {}

    Program compile() {
        next();
        // A blank text, or one that starts with ";", compiles to no ops and runs to an empty
        // value.
        if (m_tok.kind == TkEnd)
            return m_program; // an empty expression is an empty value
        comparison(0);
        // A ";" reads as the end, so any text after it is ignored: "1+2; x" gives 3.
        if (m_tok.kind != TkEnd)
            fail(QStringLiteral("unexpected text"));
        return m_program;
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        // The position is one-based and points at the start of the failing token.
        throw Error(QStringLiteral("Expression error in \"%1\" at %2: %3")
                        .arg(m_text)
                        .arg(m_tokStart + 1)
                        .arg(what));
    }

    void emit(Program::Op op) { m_program.ops.push_back(std::move(op)); }
    void emitOp(Program::Kind kind, int code) {
        Program::Op op(kind);
        op.code = code;
        emit(std::move(op));
    }

    void skipBlanks() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Reads the next token into m_tok.
    void next() {
        // Records whether the token just consumed can end an operand; readName uses this to tell a
        // keyword operator from a function call.
        m_prevOperand = m_tok.kind == TkNumber || m_tok.kind == TkString ||
                        m_tok.kind == TkBracket || m_tok.kind == TkName || m_tok.kind == TkCall ||
                        m_tok.kind == TkRParen;
        skipBlanks();
        m_tokStart = m_pos;
        m_tok = Token{};
        if (m_pos >= m_text.size() || m_text[m_pos] == u';') {
            m_tok.kind = TkEnd;
            return;
        }
        const QChar c = m_text[m_pos];
        // A "." followed by a digit also starts a number, so ".5" is 0.5.
        if (c.isDigit() ||
            (c == u'.' && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit())) {
            readNumber();
            return;
        }
        if (c == u'\'') {
            readString();
            return;
        }
        if (c == u'[') {
            const qsizetype end = ExpressionText::findBracketEnd(m_text, m_pos);
            if (end < 0)
                fail(QStringLiteral("\"]\" expected"));
            m_tok.kind = TkBracket;
            m_tok.text = m_text.mid(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
            return;
        }
        if (c == u'(') {
            m_tok.kind = TkLParen;
            ++m_pos;
            return;
        }
        if (c == u')') {
            m_tok.kind = TkRParen;
            ++m_pos;
            return;
        }
        if (readOperator())
            return;
        if (isNameStart(c)) {
            readName();
            return;
        }
        // Any other character, such as "!" or "&", stops compilation and reports its position.
        fail(QStringLiteral("unexpected character \"%1\"").arg(c));
    }

    void readNumber() {
        qsizetype p = m_pos;
        while (p < m_text.size() && m_text[p].isDigit())
            ++p;
        // Either "." or "," is a decimal separator when a digit follows, so "1,5" is 1.5. Inside a
        // call the commas have already split the arguments, so "f(1,5)" passes 1 and 5.
        if (p + 1 < m_text.size() && (m_text[p] == u'.' || m_text[p] == u',') &&
            m_text[p + 1].isDigit()) {
            ++p;
            while (p < m_text.size() && m_text[p].isDigit())
                ++p;
        } else if (p < m_text.size() && m_text[p] == u'.' && p == m_pos) {
            ++p;
            while (p < m_text.size() && m_text[p].isDigit())
                ++p;
        }
        QString s = m_text.mid(m_pos, p - m_pos);
        s.replace(u',', u'.');
        m_pos = p;
        m_tok.kind = TkNumber;
        bool ok = false;
        // Integer texts give an int, or a qlonglong beyond int range, as with 3000000000. A text
        // too long for qlonglong fails toLongLong and falls back to a double.
        if (!s.contains(u'.')) {
            const qlonglong n = s.toLongLong(&ok);
            if (ok) {
                m_tok.value = n >= INT_MIN && n <= INT_MAX ? QVariant(int(n)) : QVariant(n);
                return;
            }
        }
        m_tok.value = s.toDouble(&ok);
    }

    void readString() {
        QString s;
        qsizetype p = m_pos + 1;
        for (;;) {
            if (p >= m_text.size())
                fail(QStringLiteral("unterminated string"));
            if (m_text[p] == u'\'') {
                // Two single quotes inside a string stand for one: 'it''s' reads as it's.
                if (p + 1 < m_text.size() && m_text[p + 1] == u'\'') {
                    s.append(u'\'');
                    p += 2;
                    continue;
                }
                ++p;
                break;
            }
            s.append(m_text[p++]);
        }
        m_pos = p;
        m_tok.kind = TkString;
        m_tok.value = s;
    }

    bool readOperator() {
        const QChar c = m_text[m_pos];
        const QChar n = m_pos + 1 < m_text.size() ? m_text[m_pos + 1] : QChar();
        auto op = [&](int code, int len) {
            m_tok.kind = TkOp;
            m_tok.code = code;
            m_pos += len;
            return true;
        };
        switch (c.unicode()) {
        case u'+':
            return op(Program::OpAdd, 1);
        case u'-':
            return op(Program::OpSub, 1);
        case u'*':
            return op(Program::OpMul, 1);
        case u'/':
            return op(Program::OpDiv, 1);
        case u'=':
            return op(Program::OpEq, 1);
        // Two-character operators are checked before their one-character prefix, so "<>" is
        // not-equal and "<=" is not read as "<" then "=".
        case u'<':
            if (n == u'>')
                return op(Program::OpNe, 2);
            if (n == u'=')
                return op(Program::OpLe, 2);
            return op(Program::OpLt, 1);
        case u'>':
            if (n == u'=')
                return op(Program::OpGe, 2);
            return op(Program::OpGt, 1);
        default:
            return false;
        }
    }

    void readName() {
        qsizetype p = m_pos;
        bool inQuote = false;
        while (p < m_text.size()) {
            const QChar c = m_text[p];
            if (c == u'"') {
                inQuote = !inQuote;
            } else if (!inQuote && !isNameChar(c)) {
                break;
            }
            ++p;
        }
        if (inQuote)
            fail(QStringLiteral("unterminated quoted name"));
        const QString name = m_text.mid(m_pos, p - m_pos);
        m_pos = p;
        static const struct {
            const char16_t* word;
            int code;
        } keywords[] = {{u"MOD", Program::OpMod},
                        {u"AND", Program::OpAnd},
                        {u"OR", Program::OpOr},
                        {u"NOT", Program::OpNot}};
        // After an operand a keyword is always the operator; where an operand is expected, a
        // keyword followed by "(" is the library function of that name ("AND(a, b)").
        skipBlanks();
        // Blanks between a name and "(" have already been skipped, so "F (x)" is a call as well.
        const bool call = m_pos < m_text.size() && m_text[m_pos] == u'(';
        if (m_prevOperand || !call) {
            for (const auto& k : keywords) {
                if (name.compare(QStringView(k.word), Qt::CaseInsensitive) == 0) {
                    m_tok.kind = TkOp;
                    m_tok.code = k.code;
                    return;
                }
            }
            m_tok.kind = TkName;
            m_tok.text = name;
            return;
        }
        // The arguments are only split here, not compiled. Each is compiled when the function
        // evaluates it, so a syntax error in an argument shows up at run time.
        const qsizetype end = ExpressionText::findParenEnd(m_text, m_pos);
        if (end < 0)
            fail(QStringLiteral("unbalanced parentheses in the call of %1").arg(name));
        const QString inner = m_text.mid(m_pos + 1, end - m_pos - 1);
        m_tok.kind = TkCall;
        m_tok.text = name;
        // "F()" gives no arguments, while "F(,)" gives two empty ones.
        if (!inner.trimmed().isEmpty())
            m_tok.args = ExpressionText::splitArguments(inner);
        if (m_tok.args.size() > TRMParser::kMaxArguments)
            fail(QStringLiteral("more than %1 arguments in the call of %2")
                     .arg(TRMParser::kMaxArguments)
                     .arg(name));
        m_pos = end + 1;
    }

    // Each grammar level adds one to depth. A pair of parentheses costs five levels (comparison,
    // additive, multiplicative, unary, primary), so about 40 nested pairs reach the limit of 200.
    void enter(int depth) const {
        if (depth > kMaxNesting)
            fail(QStringLiteral("expression nested too deeply"));
    }

    // level 3
    void comparison(int depth) {
        enter(depth);
        additive(depth + 1);
        // Comparisons have the lowest precedence and chain left to right: "a < b = c" compares the
        // truth of a < b with c.
        while (m_tok.kind == TkOp && m_tok.code >= Program::OpEq && m_tok.code <= Program::OpLe) {
            const int code = m_tok.code;
            next();
            additive(depth + 1);
            emitOp(Program::Binary, code);
        }
    }

    // level 2
    void additive(int depth) {
        enter(depth);
        multiplicative(depth + 1);
        while (m_tok.kind == TkOp &&
               (m_tok.code == Program::OpAdd || m_tok.code == Program::OpSub)) {
            const int code = m_tok.code;
            next();
            multiplicative(depth + 1);
            emitOp(Program::Binary, code);
        }
    }

    // level 1
    void multiplicative(int depth) {
        enter(depth);
        unary(depth + 1);
        // AND and OR bind as tightly as "*" and "/". "a = 1 AND b = 2" therefore parses as (a = (1
        // AND b)) = 2.
        while (m_tok.kind == TkOp &&
               (m_tok.code == Program::OpMul || m_tok.code == Program::OpDiv ||
                m_tok.code == Program::OpMod || m_tok.code == Program::OpAnd ||
                m_tok.code == Program::OpOr)) {
            const int code = m_tok.code;
            next();
            unary(depth + 1);
            emitOp(Program::Binary, code);
        }
    }

    void unary(int depth) {
        enter(depth);
        if (m_tok.kind == TkOp && (m_tok.code == Program::OpSub || m_tok.code == Program::OpAdd ||
                                   m_tok.code == Program::OpNot)) {
            // A sign applies to the whole product after it, so "-2*3" is -(2*3), but it stops at
            // "+" or "-", so "-2+3" is 1. NOT takes only the next unary operand, so "NOT a = b" is
            // (NOT a) = b.
            const int code = m_tok.code == Program::OpSub   ? Program::OpNeg
                             : m_tok.code == Program::OpAdd ? Program::OpPlus
                                                            : Program::OpNot;
            next();
            if (code == Program::OpNot)
                unary(depth + 1);
            else
                multiplicative(depth + 1); // unary sign binds like "+" and "-"
            emitOp(Program::Unary, code);
            return;
        }
        primary(depth + 1);
    }

    void primary(int depth) {
        enter(depth);
        switch (m_tok.kind) {
        case TkNumber:
        case TkString: {
            Program::Op op{Program::PushConst};
            op.value = m_tok.value;
            emit(std::move(op));
            next();
            return;
        }
        case TkBracket:
        case TkName: {
            Program::Op op{m_tok.kind == TkBracket ? Program::PushBracket : Program::PushName};
            op.text = m_tok.text;
            emit(std::move(op));
            next();
            return;
        }
        case TkCall: {
            Program::Op op{Program::Call};
            op.text = m_tok.text;
            op.args = m_tok.args;
            emit(std::move(op));
            next();
            return;
        }
        case TkLParen:
            next();
            comparison(depth + 1);
            if (m_tok.kind != TkRParen)
                fail(QStringLiteral("\")\" expected"));
            next();
            return;
        // Reached when an operator has no right operand, as in "1 +".
        case TkEnd:
            fail(QStringLiteral("operand expected at the end"));
        default:
            fail(QStringLiteral("operand expected"));
        }
    }

    const QString& m_text;
    qsizetype m_pos = 0;
    qsizetype m_tokStart = 0;
    Token m_tok;
    bool m_prevOperand = false;
    Program m_program;
};

bool isIntegral(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

QVariant integerResult(qlonglong n) {
    // Results that fit in int are narrowed to int, and larger ones such as 3000000000 stay
    // qlonglong.
    return n >= INT_MIN && n <= INT_MAX ? QVariant(int(n)) : QVariant(n);
}

// A text that reads as a number takes part in arithmetic as that number.
bool numericText(const QVariant& v, double& out) {
    return isText(v) && DisplayFormat::toDouble(v, out);
}

} // namespace

QVariant TRMFunctionArgs::value(int i) {
    // Missing, out-of-range and blank arguments give an empty value without any evaluation.
    if (i < 0 || i >= m_texts.size() || m_texts[i].trimmed().isEmpty())
        return QVariant();
    // Each argument is evaluated at most once per call, and only when the function asks for it.
    // Arguments a function never reads have no effect, and a repeated request returns the stored
    // value.
    auto it = m_values.find(i);
    if (it != m_values.end())
        return *it;
    // Goes through the parser's evaluate, so the argument gets the parser's cache and nesting
    // limit; names inside it still resolve through the host.
    QVariant v = m_parser.evaluate(m_texts[i]);
    m_values.insert(i, v);
    return v;
}

std::shared_ptr<const TRMParser::Program> TRMParser::compile(const QString& expression) {
    Compiler c(expression);
    return std::make_shared<const Program>(c.compile());
}

QVariant TRMParser::evaluate(const QString& expression) {
    auto it = m_cache.find(expression);
    std::shared_ptr<const Program> program;
    if (it != m_cache.end()) {
        program = it->second;
    } else {
        // A text that fails to compile throws before it is cached, so it fails again on every
        // evaluation.
        program = compile(expression);
        if (m_cache.size() >= kCacheLimit)
            m_cache.clear();
        m_cache.emplace(expression, program);
    }
    // m_depth counts nested evaluate calls, such as names that are expressions and function
    // arguments. Leave lowers it again even when run throws.
    if (m_depth > kMaxNesting)
        throw Error(QStringLiteral("Expression error in \"%1\": evaluation nested too deeply")
                        .arg(expression));
    ++m_depth;
    struct Leave {
        int& d;
        ~Leave() { --d; }
    } leave{m_depth};
    return run(*program);
}

QVariant TRMParser::run(const Program& program) {
    std::vector<QVariant> stack;
    // Each op pushes at most one value, so the stack never holds more values than there are ops.
    stack.reserve(program.ops.size());
    auto pop = [&]() {
        if (stack.empty())
            throw Error(QStringLiteral("Expression error: operand missing"));
        QVariant v = std::move(stack.back());
        stack.pop_back();
        return v;
    };
    for (const Program::Op& op : program.ops) {
        switch (op.kind) {
        case Program::PushConst:
            stack.push_back(op.value);
            break;
        case Program::PushName:
        case Program::PushBracket:
            stack.push_back(m_host.valueOfName(op.text));
            break;
        case Program::Call: {
            TRMFunctionArgs args(*this, op.args);
            stack.push_back(m_host.callFunction(op.text, args));
            break;
        }
        case Program::Unary: {
            const QVariant a = pop();
            if (op.code == Program::OpNot) {
                // On integers NOT is the bitwise complement, so NOT 0 gives -1; on other values it
                // negates the truth value.
                if (isIntegral(a))
                    stack.push_back(integerResult(~a.toLongLong()));
                else
                    stack.push_back(!truth(a));
            } else if (op.code == Program::OpNeg) {
                // Negating an integer keeps it integral; any other value, including a numeric
                // text, becomes a double.
                stack.push_back(isIntegral(a) ? integerResult(-a.toLongLong())
                                              : QVariant(-number(a)));
            } else {
                // Unary plus keeps a number as it is and converts anything else, so +'5' is the
                // double 5.
                stack.push_back(isNumeric(a) ? a : QVariant(number(a)));
            }
            break;
        }
        case Program::Binary: {
            // The right operand was pushed last, so it is popped first.
            const QVariant b = pop();
            const QVariant a = pop();
            switch (op.code) {
            case Program::OpAdd:
                stack.push_back(add(a, b));
                break;
            case Program::OpSub:
                stack.push_back(subtract(a, b));
                break;
            case Program::OpMul:
                stack.push_back(multiply(a, b));
                break;
            case Program::OpDiv:
                stack.push_back(divide(a, b));
                break;
            case Program::OpMod: {
                // MOD truncates both sides to integers. 7.9 MOD 2 is 1, and 5 MOD 0.5 throws
                // because its divisor truncates to 0.
                const qlonglong y = qlonglong(number(b));
                if (y == 0)
                    throw Error(QStringLiteral("Division by zero"));
                stack.push_back(integerResult(qlonglong(number(a)) % y));
                break;
            }
            case Program::OpAnd:
            case Program::OpOr:
                // Two integers combine bitwise, so 6 AND 3 gives 2; any other pair combines as
                // truth values and gives a bool.
                if (isIntegral(a) && isIntegral(b)) {
                    const qlonglong x = a.toLongLong(), y = b.toLongLong();
                    stack.push_back(integerResult(op.code == Program::OpAnd ? (x & y) : (x | y)));
                } else {
                    stack.push_back(op.code == Program::OpAnd ? (truth(a) && truth(b))
                                                              : (truth(a) || truth(b)));
                }
                break;
            case Program::OpEq:
                stack.push_back(compare(a, b) == 0);
                break;
            case Program::OpNe:
                stack.push_back(compare(a, b) != 0);
                break;
            case Program::OpLt:
                stack.push_back(compare(a, b) < 0);
                break;
            case Program::OpGt:
                stack.push_back(compare(a, b) > 0);
                break;
            case Program::OpLe:
                stack.push_back(compare(a, b) <= 0);
                break;
            case Program::OpGe:
                stack.push_back(compare(a, b) >= 0);
                break;
            }
            break;
        }
        }
    }
    if (stack.empty())
        return QVariant();
    if (stack.size() != 1)
        throw Error(QStringLiteral("Expression error: operator missing"));
    return stack.back();
}

// --- value operators -------------------------------------------------------------------

bool TRMParser::isNumeric(const QVariant& v) {
    return isIntegral(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

double TRMParser::number(const QVariant& v) {
    double d = 0;
    // An empty value counts as 0 and a text that DisplayFormat reads as a number converts. A blank
    // text is 0, and anything else throws.
    if (DisplayFormat::isEmptyValue(v))
        return 0;
    if (DisplayFormat::toDouble(v, d))
        return d;
    if (isText(v) && v.toString().trimmed().isEmpty())
        return 0;
    throw Error(QStringLiteral("\"%1\" is not a valid number").arg(v.toString()));
}

bool TRMParser::truth(const QVariant& v) {
    // Texts "true" and "false" in any case decide first, then numbers. Any other non-empty text,
    // such as "x", is true.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (DisplayFormat::isEmptyValue(v))
        return false;
    if (isText(v)) {
        const QString s = v.toString().trimmed();
        if (s.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(u"false", Qt::CaseInsensitive) == 0 || s.isEmpty())
            return false;
    }
    double d = 0;
    if (DisplayFormat::toDouble(v, d))
        return d != 0;
    return !v.toString().isEmpty();
}

QVariant TRMParser::add(const QVariant& a, const QVariant& b) {
    double x = 0, y = 0;
    // Two texts always join, even when both read as numbers: '1' + '2' is "12".
    if (isText(a) && isText(b))
        return QString(a.toString() + b.toString());
    if (isText(a) || isText(b)) {
        // A number meets a text: numeric when the text reads as one, else joined as text.
        const QVariant& t = isText(a) ? a : b;
        double tv = 0;
        // '5' + 1 is the double 6. 'a' + 1, and '5' plus an empty value, join their plain texts
        // instead.
        if (!numericText(t, tv) || DisplayFormat::isEmptyValue(isText(a) ? b : a))
            return QString(DisplayFormat::plainText(a) + DisplayFormat::plainText(b));
    }
    if (isIntegral(a) && isIntegral(b))
        return integerResult(a.toLongLong() + b.toLongLong());
    x = number(a);
    y = number(b);
    return x + y;
}

QVariant TRMParser::subtract(const QVariant& a, const QVariant& b) {
    if (isIntegral(a) && isIntegral(b))
        return integerResult(a.toLongLong() - b.toLongLong());
    return number(a) - number(b);
}

QVariant TRMParser::multiply(const QVariant& a, const QVariant& b) {
    if (isIntegral(a) && isIntegral(b)) {
        qlonglong r = 0;
        // When the product overflows, the multiplication falls back to doubles instead of
        // wrapping.
        if (!__builtin_mul_overflow(a.toLongLong(), b.toLongLong(), &r))
            return integerResult(r);
    }
    return number(a) * number(b);
}

QVariant TRMParser::divide(const QVariant& a, const QVariant& b) {
    // Division is always done in doubles: 7 / 2 is 3.5.
    const double y = number(b);
    if (y == 0)
        throw Error(QStringLiteral("Division by zero"));
    return number(a) / y;
}

int TRMParser::compare(const QVariant& a, const QVariant& b) {
    const bool aEmpty = DisplayFormat::isEmptyValue(a), bEmpty = DisplayFormat::isEmptyValue(b);
    // An empty value equals zero and an empty text. It is less than a positive number or a
    // non-empty text and greater than a negative number, so empty < 5 and empty > -3.
    if (aEmpty || bEmpty) {
        if (aEmpty && bEmpty)
            return 0;
        // An empty value equals an empty text and zero.
        const QVariant& other = aEmpty ? b : a;
        int c;
        if (isText(other))
            c = other.toString().isEmpty() ? 0 : 1;
        else
            c = number(other) == 0 ? 0 : (number(other) > 0 ? 1 : -1);
        return aEmpty ? -c : c;
    }
    const bool aNum = isNumeric(a) || a.typeId() == QMetaType::Bool;
    const bool bNum = isNumeric(b) || b.typeId() == QMetaType::Bool;
    double x = 0, y = 0;
    // The numeric path needs at least one side to be a real number or bool, and the other a number
    // or numeric text. 10 against '9' compares as 10 > 9, but '10' against '9' falls through to
    // text order and is the smaller.
    if ((aNum || numericText(a, x)) && (bNum || numericText(b, y)) && (aNum || bNum)) {
        x = number(a);
        y = number(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    QDateTime da, db;
    // Values compare as dates when either side is a date or datetime and both sides convert.
    if ((a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate ||
         b.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDate) &&
        DisplayFormat::toDateTime(a, da) && DisplayFormat::toDateTime(b, db))
        return da < db ? -1 : (db < da ? 1 : 0);
    // Otherwise the plain texts compare with QString::compare, which is case-sensitive, and the
    // result is reduced to -1, 0 or 1.
    const int c = DisplayFormat::plainText(a).compare(DisplayFormat::plainText(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace kestrane::report
