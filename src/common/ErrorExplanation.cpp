/*
 * Turns a technical failure text into a Chinese sentence for the clerk, followed by the original
 * text under a heading. The known causes form an ordered list of pattern and sentence pairs, and
 * the first pattern that matches wins. What its group captured fills %1, and a tbNNNNNN_ table
 * name is shown as a year and month. A text that matches no cause gets a general sentence, unless
 * its first line already holds Chinese.
 */
#include "common/ErrorExplanation.h"

#include <QList>
#include <QRegularExpression>

namespace kestrane {

namespace {

struct Cause {
    QRegularExpression pattern;
    // The sentence; %1 is replaced by what the pattern's first group captured.
    QString sentence;
};

// Reads the first four digits after "tb" as the year and the next two as the month. A name that
// does not have this form is returned unchanged.
QString monthOfTable(const QString& table) {
    static const QRegularExpression month(QStringLiteral("^tb(\\d{4})(\\d{2})_"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = month.match(table);
    return m.hasMatch() ? QStringLiteral("%1年%2月").arg(m.captured(1), m.captured(2)) : table;
}

const QList<Cause>& causes() {
    using O = QRegularExpression;
    // Built once, on the first call. A text can match several patterns, and only the earliest
    // one's sentence is used, so the broad "too many" and "syntax error" entries sit at the end.
    static const QList<Cause> list = {
        {O(QStringLiteral("no such table: (tb\\d{6}_\\w+)|relation \"(tb\\d{6}_\\w+)\" does "
                          "not exist"),
           O::CaseInsensitiveOption),
         QStringLiteral("%1没有数据表：这个月份没有业务数据。请把查询日期限制在有数据的月份内"
                        "再查询；如果该月应当有数据，请联系系统管理员。")},
        {O(QStringLiteral("database is locked|database is busy|database table is locked|"
                          "could not obtain lock|lock timeout|deadlock detected"),
           O::CaseInsensitiveOption),
         QStringLiteral("数据库正忙（另一个程序正在使用它），这次查询没有完成。请稍等片刻后"
                        "再试一次。")},
        {O(QStringLiteral("canceling statement due to user request|interrupted"),
           O::CaseInsensitiveOption),
         QStringLiteral("查询已取消，结果没有改变。")},
        {O(QStringLiteral("server closed the connection|connection .*(lost|refused)|could not "
                          "connect|no connection to the server|terminating connection"),
           O::CaseInsensitiveOption),
         QStringLiteral("与数据库的连接已断开，这次操作没有完成。请检查网络后再试一次。")},
        {O(QStringLiteral("file is not a database|database disk image is malformed"),
           O::CaseInsensitiveOption),
         QStringLiteral("数据库文件已损坏，无法读取，这次操作没有完成。请联系系统管理员检查或从"
                        "备份恢复数据库。")},
        {O(QStringLiteral("host call \\d+ refused"), O::CaseInsensitiveOption),
         QStringLiteral("宿主程序没有执行这次调用，操作没有完成。请再试一次；如果问题仍然存在，"
                        "请联系系统管理员。")},
        {O(QStringLiteral("not a data packet|data packet expected|data packet, byte|holds no "
                          "recordset"),
           O::CaseInsensitiveOption),
         QStringLiteral("宿主程序返回的数据无法读取，操作没有完成。请再试一次；如果问题仍然存在，"
                        "请联系系统管理员。")},
        {O(QStringLiteral("unknown field (\\S+)"), O::CaseInsensitiveOption),
         QStringLiteral("过滤条件中的字段“%1”在结果中不存在。请在过滤条件中重新选择字段。")},
        {O(QStringLiteral("holds numbers; the text '([^']*)' is not a number|malformed number "
                          "(\\S+)"),
           O::CaseInsensitiveOption),
         QStringLiteral("过滤条件中的值“%1”不是数字。请为数字字段输入数字。")},
        {O(QStringLiteral("holds dates; (\\S+) is not a date"), O::CaseInsensitiveOption),
         QStringLiteral("过滤条件中的值“%1”不是日期。请按 YYYYMMDD 的格式输入日期。")},
        {O(QStringLiteral("too large|too many|nesting|嵌套超过"), O::CaseInsensitiveOption),
         QStringLiteral("条件太多或太复杂，无法执行。请减少条件的数目后再试。")},
        {O(QStringLiteral("syntax error|filter text, character"), O::CaseInsensitiveOption),
         QStringLiteral("条件无法组成有效的查询：可能是某个值里有不能使用的字符。请检查并修改"
                        "条件中的值后再试。")},
    };
    return list;
}

// Only CJK Unified Ideographs count, so Chinese punctuation alone does not make a text Chinese.
bool hasChinese(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// The first group that took part in the match (alternatives each have their own).
QString firstCaptured(const QRegularExpressionMatch& m) {
    // For a "relation ... does not exist" text, group 1 is empty and group 2 holds the name, which
    // is returned. The result is empty when no group captured anything.
    for (int i = 1; i <= m.lastCapturedIndex(); ++i)
        if (!m.captured(i).isEmpty())
            return m.captured(i);
    return QString();
}

} // namespace

QString ExplainError(const QString& technical) {
    const QString text = technical.trimmed();
    // A blank text is returned as given, whitespace included.
    if (text.isEmpty())
        return technical;
    QString sentence;
    for (const Cause& cause : causes()) {
        const QRegularExpressionMatch m = cause.pattern.match(text);
        if (!m.hasMatch())
            continue;
        const QString captured = firstCaptured(m);
        // %1 is filled only when the sentence has it; a capture starting with "tb" is first turned
        // into a month by monthOfTable.
        sentence =
            cause.sentence.contains(QStringLiteral("%1"))
                ? cause.sentence.arg(captured.startsWith(QStringLiteral("tb"), Qt::CaseInsensitive)
                                         ? monthOfTable(captured)
                                         : captured)
                : cause.sentence;
        break;
    }
    if (sentence.isEmpty()) {
        // The first line says what failed; later ones may quote a statement with Chinese words.
        if (hasChinese(text.section(u'\n', 0, 0)))
            return technical;
        sentence = QStringLiteral("操作没有完成，原因见下面的技术信息。请把它告诉系统管理员。");
    }
    // The lines are joined with CRLF, and the technical part is the untrimmed original text.
    return sentence + QStringLiteral("\r\n\r\n") + kTechnicalHeading + QStringLiteral("\r\n") +
           technical;
}

} // namespace kestrane
