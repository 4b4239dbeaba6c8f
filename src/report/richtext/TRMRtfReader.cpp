/*
 * Reads RTF into a TRMRichDocument, or reads GBK plain text with one paragraph per line when the
 * bytes do not start with "{\rtf". The Reader walks the tokenizer's stream once. Braces push and
 * pop a State that holds character and paragraph properties, and control words either change that
 * State or switch the group's destination to the font table, the colour table or Skip. Text bytes
 * wait in m_bytes until a format change or a structural token, so each stretch is decoded in its
 * own font's code page. Paragraph marks move the paragraph being built into the document.
 */
#include "report/richtext/TRMRtfReader.h"

#include "common/Gbk.h"
#include "report/richtext/TRMRtfCodePage.h"
#include "report/richtext/TRMRtfTokenizer.h"

#include <QHash>
#include <QList>

namespace kestrane::report {

namespace {

using Token = TRMRtfTokenizer::Token;
using Kind = TRMRtfTokenizer::Kind;

// Used when \fs is zero or negative and after \plain.
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 3276; // 1638 points, the largest size word processors offer
// Deeper nesting than this is counted but not kept, so hostile input cannot exhaust memory.
constexpr int kMaxDepth = 1000;

// Says where a group's words and bytes go. Skip swallows everything up to the group's end, nested
// groups included, because each pushed State inherits the destination.
enum class Destination { Text, FontTable, ColorTable, Skip };

// Destinations that hold no text of the document.
bool isSkippedDestination(QByteArrayView word) {
    // Consulted only for the first word of a group, or for any word after "\*" (see run()).
    static const QByteArrayView kWords[] = {"stylesheet",
                                            "info",
                                            "pict",
                                            "object",
                                            "header",
                                            "headerl",
                                            "headerr",
                                            "headerf",
                                            "footer",
                                            "footerl",
                                            "footerr",
                                            "footerf",
                                            "footnote",
                                            "annotation",
                                            "xe",
                                            "tc",
                                            "fldinst",
                                            "themedata",
                                            "colorschememapping",
                                            "latentstyles",
                                            "datastore",
                                            "listtable",
                                            "listoverridetable",
                                            "rsidtbl",
                                            "generator",
                                            "revtbl",
                                            "xmlnstbl",
                                            "filetbl",
                                            "pgdsctbl",
                                            "bkmkstart",
                                            "bkmkend",
                                            "title",
                                            "author",
                                            "operator",
                                            "creatim",
                                            "revtim",
                                            "printim",
                                            "buptim",
                                            "comment",
                                            "subject",
                                            "keywords",
                                            "doccomm",
                                            "company",
                                            "nonshppict",
                                            "shppict",
                                            "falt",
                                            "panose",
                                            "leveltext",
                                            "levelnumbers",
                                            "template",
                                            "private",
                                            "userprops",
                                            "mmathPr"};
    for (QByteArrayView w : kWords)
        if (w == word)
            return true;
    return false;
}

// A font table entry. The name bytes stay raw until finishFontEntry, when the entry's \fcharset is
// known; charset 1 follows the document's code page.
struct Font {
    QByteArray nameBytes;
    QString name;
    int charset = 1;
};

// What a group carries: character and paragraph properties and where its text goes.
struct State {
    int font = -1; // index into the font table; -1: the default font
    int halfPoints = kDefaultHalfPoints;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    int color = 0; // index into the colour table (entry 0 is usually "automatic")
    TRMRichAlignment alignment = TRMRichAlignment::Left;
    // Nested groups copy this along with the other properties, so the subgroups of a table or
    // skipped group stay in it.
    Destination destination = Destination::Text;
    int unicodeSkip = 1; // \ucN
};

// The Reader keeps state across run(); read() uses a new Reader for each document.
class Reader {
public:
    TRMRichDocument run(QByteArrayView rtf);

private:
    TRMRichDocument finish();
    void onGroupStart();
    void onGroupEnd();
    void onWord(const Token& t);
    void onSymbol(char symbol);
    void onBytes(QByteArrayView bytes);
    bool characterWord(QByteArrayView w, bool hasParam, int param);
    bool paragraphWord(QByteArrayView w);
    void fontTableWord(QByteArrayView w, int param);
    void colorTableWord(QByteArrayView w, int param);
    void appendText(const QString& text);
    void flushBytes();
    void endParagraph();
    void resetCharacter();
    Font& fontAt(int index);
    void finishFontEntry();
    TRMRichCharFormat currentFormat();
    int currentCodePage();

    // Properties of the innermost group; m_stack holds those of the enclosing groups, and "}"
    // restores them.
    State m_state;
    QList<State> m_stack;
    int m_overflow = 0;        // groups opened beyond kMaxDepth
    bool m_groupStart = false; // the last token opened a group
    bool m_starred = false;    // "\*" seen: the next control word is an ignorable destination
    int m_pendingSkip = 0;     // fallback characters of a \uN still to skip
    // Until \ansicpg says otherwise, character set 1 and unknown character sets decode as
    // Windows-1252.
    int m_documentCodePage = TRMRtfCodePage::kWestern;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_fontEntry = -1;   // font table entry being read
    QList<QColor> m_colors; // entries of the colour table; an invalid colour is "automatic"
    // Components of the colour entry being read; -1 means the component was not given.
    int m_red = -1, m_green = -1, m_blue = -1;
    QByteArray m_bytes; // text bytes awaiting decoding in the current format
    TRMRichParagraph m_paragraph;
    TRMRichDocument m_document;
};

TRMRichDocument Reader::run(QByteArrayView rtf) {
    TRMRtfTokenizer tokens(rtf);
    for (Token t = tokens.next(); t.kind != Kind::End; t = tokens.next()) {
        // Remembers whether this token is the first in its group, which destination words need;
        // the flag is cleared so only the very next token sees it.
        const bool groupStart = m_groupStart;
        m_groupStart = false;
        switch (t.kind) {
        case Kind::GroupStart:
            onGroupStart();
            break;
        case Kind::GroupEnd:
            // The document's group ends the document, its last paragraph in the properties
            // the group gave it; what follows the group is not part of the document.
            if (m_stack.size() == 1 && m_overflow == 0)
                return finish();
            onGroupEnd();
            break;
        case Kind::Word:
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                break;
            }
            // The group's first word that names a skipped destination, or any word after "\*",
            // turns the whole group into Skip. Pending bytes are flushed first, so they are not
            // lost when the group becomes Skip.
            if ((groupStart || m_starred) && m_state.destination != Destination::Skip &&
                (m_starred || isSkippedDestination(t.word))) {
                flushBytes();
                m_state.destination = Destination::Skip;
            } else {
                onWord(t);
            }
            m_starred = false;
            break;
        case Kind::Symbol:
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                break;
            }
            onSymbol(t.symbol);
            break;
        case Kind::Byte:
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                break;
            }
            onBytes(QByteArrayView(reinterpret_cast<const char*>(&t.byte), 1));
            break;
        case Kind::Text: {
            const qsizetype skip = std::min<qsizetype>(m_pendingSkip, t.text.size());
            m_pendingSkip -= int(skip);
            onBytes(t.text.sliced(skip));
            break;
        }
        case Kind::End:
            break;
        }
    }
    // The input ended before the document's group was closed; what was read so far is kept.
    return finish();
}

TRMRichDocument Reader::finish() {
    flushBytes();
    if (!m_paragraph.runs.isEmpty())
        endParagraph();
    return m_document;
}

void Reader::onGroupStart() {
    m_pendingSkip = 0;
    flushBytes();
    // Past kMaxDepth a group is only counted, so its closing brace is matched in onGroupEnd
    // without popping a State.
    if (m_stack.size() >= kMaxDepth) {
        ++m_overflow;
        return;
    }
    m_stack.append(m_state);
    m_groupStart = true;
}

void Reader::onGroupEnd() {
    m_pendingSkip = 0;
    m_starred = false;
    flushBytes();
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_stack.isEmpty())
        return; // an unbalanced brace
    // A font entry written in its own group ends with its group even without ";".
    if (m_state.destination == Destination::FontTable)
        finishFontEntry();
    m_state = m_stack.takeLast();
}

// Font table and colour table words go to their own handlers. In Text, \fonttbl and \colortbl
// switch only the current group's destination, so it reverts when the group ends.
void Reader::onWord(const Token& t) {
    const QByteArrayView w = t.word;
    switch (m_state.destination) {
    case Destination::Skip:
        return;
    case Destination::FontTable:
        fontTableWord(w, t.param);
        return;
    case Destination::ColorTable:
        colorTableWord(w, t.param);
        return;
    case Destination::Text:
        break;
    }
    if (w == "fonttbl") {
        flushBytes();
        m_state.destination = Destination::FontTable;
    } else if (w == "colortbl") {
        flushBytes();
        m_state.destination = Destination::ColorTable;
    } else if (w == "ansicpg" && t.hasParam) {
        // \ansicpg sets the code page used by character set 1 and unknown sets; 936, for example,
        // makes them decode as GBK.
        m_documentCodePage = t.param;
    } else if (w == "deff" && t.hasParam) {
        m_defaultFont = t.param;
    } else if (w == "uc" && t.hasParam) {
        m_state.unicodeSkip = std::max(0, t.param);
    } else if (w == "u" && t.hasParam) {
        flushBytes();
        appendText(QString(QChar(char16_t(t.param < 0 ? t.param + 65536 : t.param))));
        // The next unicodeSkip characters are the fallback for readers without Unicode and are
        // dropped.
        m_pendingSkip = m_state.unicodeSkip;
    } else if (!characterWord(w, t.hasParam, t.param)) {
        paragraphWord(w);
    }
}

// Character properties and the special characters given by words; false for other words.
bool Reader::characterWord(QByteArrayView w, bool hasParam, int param) {
    // A word with no parameter, or with a non-zero one, turns a toggle on: \b switches bold on and
    // \b0 switches it off.
    const bool on = !hasParam || param != 0;
    // Flushes first, so the bytes read so far keep the format they were written in.
    auto set = [this](auto& property, auto value) {
        flushBytes();
        property = value;
    };
    // Property words go through set() and text words through appendText, and both flush pending
    // bytes. \fs is capped at kMaxHalfPoints, and a size of zero or less means the default.
    if (w == "plain")
        resetCharacter();
    else if (w == "f" && hasParam)
        set(m_state.font, param);
    else if (w == "fs" && hasParam)
        set(m_state.halfPoints, param > 0 ? std::min(param, kMaxHalfPoints) : kDefaultHalfPoints);
    else if (w == "b")
        set(m_state.bold, on);
    else if (w == "i")
        set(m_state.italic, on);
    else if (w == "ul" || w == "uld" || w == "uldb" || w == "uldash" || w == "ulw" || w == "ulth" ||
             w == "ulwave")
        set(m_state.underline, on);
    else if (w == "ulnone")
        set(m_state.underline, false);
    else if (w == "strike")
        set(m_state.strikeOut, on);
    else if (w == "cf" && hasParam)
        set(m_state.color, param);
    else if (w == "tab")
        appendText(QStringLiteral("\t"));
    else if (w == "line")
        appendText(QString(QChar::LineSeparator));
    else if (w == "emdash")
        appendText(QString(QChar(0x2014)));
    else if (w == "endash")
        appendText(QString(QChar(0x2013)));
    else if (w == "bullet")
        appendText(QString(QChar(0x2022)));
    else if (w == "lquote")
        appendText(QString(QChar(0x2018)));
    else if (w == "rquote")
        appendText(QString(QChar(0x2019)));
    else if (w == "ldblquote")
        appendText(QString(QChar(0x201C)));
    else if (w == "rdblquote")
        appendText(QString(QChar(0x201D)));
    else
        return false;
    // A handled word returns true, so onWord does not pass it on to paragraphWord.
    return true;
}

// Alignment is the only paragraph property kept, so \pard resets just the alignment.
bool Reader::paragraphWord(QByteArrayView w) {
    // A table cell ends its paragraph, so the texts of neighbouring cells stay apart.
    if (w == "par" || w == "sect" || w == "page" || w == "cell" || w == "nestcell") {
        endParagraph();
    } else if (w == "pard") {
        m_state.alignment = TRMRichAlignment::Left;
    } else if (w == "ql") {
        m_state.alignment = TRMRichAlignment::Left;
    } else if (w == "qr") {
        m_state.alignment = TRMRichAlignment::Right;
    } else if (w == "qc") {
        m_state.alignment = TRMRichAlignment::Center;
    } else if (w == "qj" || w == "qd") {
        m_state.alignment = TRMRichAlignment::Justify;
    } else {
        // onWord ignores this result, so unknown words have no effect.
        return false;
    }
    return true;
}

// Each \fN closes the previous entry, even one that lacked its ";", and starts a new one. fontAt
// creates the entry, so a font without a name still exists and still gives its charset.
void Reader::fontTableWord(QByteArrayView w, int param) {
    if (w == "f") {
        finishFontEntry();
        m_fontEntry = param;
        fontAt(param);
    } else if (w == "fcharset" && m_fontEntry >= 0) {
        fontAt(m_fontEntry).charset = param;
    }
}

void Reader::colorTableWord(QByteArrayView w, int param) {
    // Colour components outside 0..255 are clamped into that range.
    const int value = std::clamp(param, 0, 255);
    if (w == "red")
        m_red = value;
    else if (w == "green")
        m_green = value;
    else if (w == "blue")
        m_blue = value;
}

// The escaped backslash and braces are literal text bytes, so they decode together with the bytes
// around them.
void Reader::onSymbol(char symbol) {
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        onBytes(QByteArrayView(&symbol, 1));
        break;
    case '~':
        appendText(QString(QChar(0x00A0)));
        break;
    case '_':
        appendText(QString(QChar(0x2011)));
        break;
    case '*':
        // Marks the next word as an ignorable destination, which run() turns into a skipped group.
        m_starred = true;
        break;
    default: // "\-" (optional hyphen), "\|", "\:" and unknown symbols print nothing
        break;
    }
}

void Reader::onBytes(QByteArrayView bytes) {
    switch (m_state.destination) {
    case Destination::Skip:
        return;
    case Destination::FontTable:
        for (char c : bytes) {
            // Bytes before the first \f belong to no entry and are dropped.
            if (m_fontEntry < 0)
                continue;
            if (c == ';')
                finishFontEntry();
            else
                fontAt(m_fontEntry).nameBytes.append(c);
        }
        return;
    case Destination::ColorTable:
        for (char c : bytes) {
            if (c != ';')
                continue;
            // A ";" with no component given, as in the leading "\colortbl;", is the automatic
            // colour, and missing components count as 0. Because each ";" adds one entry, the
            // position in m_colors is the \cf index.
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_colors.append(QColor());
            else
                m_colors.append(
                    QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
            m_red = m_green = m_blue = -1;
        }
        return;
    case Destination::Text:
        // The bytes stay undecoded because one multi-byte character can arrive as two \'hh byte
        // tokens, which separate decoding would split.
        m_bytes.append(bytes);
        return;
    }
}

// Text in a non-text destination is dropped. Pending bytes are flushed first so the text keeps its
// order.
void Reader::appendText(const QString& text) {
    if (m_state.destination != Destination::Text)
        return;
    flushBytes();
    m_paragraph.append(text, currentFormat());
}

void Reader::flushBytes() {
    if (m_bytes.isEmpty())
        return;
    // The bytes are decoded in the current font's code page, which is why every format change
    // flushes before it takes effect.
    const QString text = TRMRtfCodePage::decode(m_bytes, currentCodePage());
    m_bytes.clear();
    m_paragraph.append(text, currentFormat());
}

void Reader::endParagraph() {
    flushBytes();
    // The paragraph takes the group's alignment at the moment it ends, so \qc after the text but
    // before \par still centres it.
    m_paragraph.alignment = m_state.alignment;
    m_document.paragraphs.append(m_paragraph);
    m_paragraph = TRMRichParagraph();
}

// \plain resets the character properties only; alignment and destination stay as they are.
void Reader::resetCharacter() {
    flushBytes();
    m_state.font = -1;
    m_state.halfPoints = kDefaultHalfPoints;
    m_state.bold = m_state.italic = m_state.underline = m_state.strikeOut = false;
    m_state.color = 0;
}

// Missing entries are created, so \f and \fcharset can refer to a font before its name is read.
Font& Reader::fontAt(int index) {
    auto it = m_fonts.find(index);
    if (it == m_fonts.end())
        it = m_fonts.insert(index, Font());
    return *it;
}

// Decodes the name of the font table entry being read (in the entry's own character set)
// and closes the entry.
void Reader::finishFontEntry() {
    // No entry is open, for example when a ";" already closed the entry before its group ended.
    if (m_fontEntry < 0)
        return;
    Font& font = fontAt(m_fontEntry);
    if (!font.nameBytes.isEmpty()) {
        const int codePage = TRMRtfCodePage::ofCharset(font.charset, m_documentCodePage);
        font.name = TRMRtfCodePage::decode(font.nameBytes, codePage).trimmed();
        font.nameBytes.clear();
    }
    m_fontEntry = -1;
}

TRMRichCharFormat Reader::currentFormat() {
    TRMRichCharFormat f;
    // A font of -1, meaning no \f was seen or \plain reset it, uses the font named by \deff.
    const int index = m_state.font >= 0 ? m_state.font : m_defaultFont;
    const auto font = m_fonts.constFind(index);
    // A font missing from the table keeps the default family and gets charset 1, the document's
    // code page; a font with an empty name keeps the default family but keeps its own charset.
    if (font != m_fonts.constEnd()) {
        if (!font->name.isEmpty())
            f.family = font->name;
        f.charset = font->charset;
    } else {
        f.charset = 1;
    }
    f.halfPoints = m_state.halfPoints;
    f.bold = m_state.bold;
    f.italic = m_state.italic;
    f.underline = m_state.underline;
    f.strikeOut = m_state.strikeOut;
    // A colour index outside the table, including every index when there is no \colortbl, leaves
    // the colour invalid, which means automatic black.
    if (m_state.color >= 0 && m_state.color < m_colors.size())
        f.color = m_colors[m_state.color];
    return f;
}

// Chooses the font the same way currentFormat does, so bytes decode in the charset recorded in
// their run's format.
int Reader::currentCodePage() {
    const int index = m_state.font >= 0 ? m_state.font : m_defaultFont;
    const auto font = m_fonts.constFind(index);
    return TRMRtfCodePage::ofCharset(font != m_fonts.constEnd() ? font->charset : 1,
                                     m_documentCodePage);
}

// Text that is not RTF is taken as GBK. CR LF, CR and LF all end lines, and one trailing line end
// adds no empty paragraph. "a\r\nb\r\n" gives the paragraphs "a" and "b", and empty input gives no
// paragraphs; an empty line becomes a paragraph with no runs.
TRMRichDocument readPlainText(QByteArrayView bytes) {
    TRMRichDocument doc;
    QString text = gbk::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty())
        return doc;
    TRMRichCharFormat format;
    // 134 is the character set that TRMRtfCodePage maps to GBK, which matches how this text was
    // decoded.
    format.charset = 134;
    for (const QString& line : text.split(u'\n')) {
        TRMRichParagraph p;
        p.append(line, format);
        doc.paragraphs.append(p);
    }
    return doc;
}

} // namespace

// Spaces, tabs and line ends may come before "{\rtf"; the comparison is case-sensitive.
bool TRMRtfReader::isRtf(QByteArrayView bytes) {
    qsizetype i = 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.sliced(i).startsWith("{\\rtf");
}

TRMRichDocument TRMRtfReader::read(QByteArrayView rtf) {
    if (!isRtf(rtf))
        return readPlainText(rtf);
    // The reader starts at the first "{", past the whitespace that isRtf allowed.
    return Reader().run(rtf.sliced(rtf.indexOf('{')));
}

} // namespace kestrane::report
