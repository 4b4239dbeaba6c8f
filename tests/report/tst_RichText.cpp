// Rich text as report headers carry it: RTF read into paragraphs and formatted runs, written
// back, macro-expanded, laid out and drawn.
#include "common/Gbk.h"
#include "report/expressions/ExpressionText.h"
#include "report/richtext/TRMRichLayout.h"
#include "report/richtext/TRMRichMacros.h"
#include "report/richtext/TRMRtfReader.h"
#include "report/richtext/TRMRtfWriter.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;

namespace {

// One letter per paragraph, indexed by the alignment's integer value. The data rows read L, R, C
// and J as left, right, centre and justify, so "CRJL" means centred, right, justified, left. An
// empty document gives "".
QString alignments(const TRMRichDocument& doc) {
    QString out;
    for (const TRMRichParagraph& p : doc.paragraphs)
        out += QStringLiteral("LRCJ")[int(p.alignment)];
    return out;
}

// An empty paragraph adds an empty string, so kept empty paragraphs show up in the comparison.
QStringList paragraphTexts(const TRMRichDocument& doc) {
    QStringList out;
    for (const TRMRichParagraph& p : doc.paragraphs)
        out.append(p.text());
    return out;
}

// Each run as its text followed by what differs from the default format in angle brackets:
// b, i, u, s for bold, italic, underline, strike-out, the size in half points, the colour,
// and the font family when it is not the default.
QString describeRuns(const TRMRichDocument& doc) {
    QStringList runs;
    // A default-constructed format is the reference, so a run that keeps every default prints as
    // its bare text.
    const TRMRichCharFormat plain;
    for (const TRMRichParagraph& p : doc.paragraphs) {
        for (const TRMRichRun& r : p.runs) {
            QStringList attrs;
            if (r.format.bold)
                attrs << "b";
            if (r.format.italic)
                attrs << "i";
            if (r.format.underline)
                attrs << "u";
            if (r.format.strikeOut)
                attrs << "s";
            if (r.format.halfPoints != plain.halfPoints)
                attrs << QString::number(r.format.halfPoints);
            // Colour is listed whenever it is valid, not compared with a default, so an automatic
            // colour has to read as an invalid QColor to print nothing, as \cf0 does in the colour
            // rows.
            if (r.format.color.isValid())
                attrs << r.format.color.name();
            if (r.format.family != plain.family)
                attrs << r.format.family;
            // Bold italic "c" prints "c<b,i>". Runs join with "|" across paragraphs, so paragraph
            // breaks do not show in this string.
            runs << (attrs.isEmpty() ? r.text : r.text + "<" + attrs.join(',') + ">");
        }
    }
    return runs.join('|');
}

// Reads, writes and reads again, then compares documents rather than bytes. The writer may spell
// the RTF any way that reads back equal, and the written bytes go into the failure message.
void checkWriterGivesBack(const QByteArray& rtf) {
    const TRMRichDocument doc = TRMRtfReader::read(rtf);
    const QByteArray written = TRMRtfWriter::write(doc);
    const TRMRichDocument back = TRMRtfReader::read(written);
    QVERIFY2(back == doc, QByteArray("written as " + written).constData());
}

// Scans rows upward from the bottom and returns the first row with any pixel darker than mid-grey
// (qGray below 128), or -1 for a blank image.
int lastDarkRow(const QImage& image) {
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    return -1;
}

// Unites a 1x1 rect for each dark pixel. The starting QRect() is null, and uniting with a null
// rect gives the other rect, so the result is the tight box around all ink, or an empty rect when
// nothing is dark.
QRect darkBounds(const QImage& image) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

// The "rtf" column of the current row of a reading table.
QByteArray rtfOfRow() {
    // QFETCH reads the current data row of the running test, so the writer tests can reuse the
    // reading tables without fetching their other columns.
    QFETCH(QByteArray, rtf);
    return rtf;
}

QImage whiteImage(int w, int h) {
    // An opaque RGB32 image filled white means only drawn ink falls below the qGray threshold that
    // lastDarkRow and darkBounds use.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

class tst_RichText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paragraphs_data();
    void paragraphs();
    void characterFormats_data();
    void characterFormats();
    void everyPrefixReadsAsAPrefix();
    // Delegating to the reading tables makes every reading case a writing case too.
    void writerGivesBackParagraphs_data() { paragraphs_data(); }
    void writerGivesBackParagraphs() { checkWriterGivesBack(rtfOfRow()); }
    void writerGivesBackFormats_data() { characterFormats_data(); }
    void writerGivesBackFormats() { checkWriterGivesBack(rtfOfRow()); }
    void macros_data();
    void macros();
    void macroKeepsFormatAtBracket();
    void measuredHeightIsDrawnHeight_data();
    void measuredHeightIsDrawnHeight();
    void alignmentPlacesText_data();
    void alignmentPlacesText();
    void linesReportTextAndPlace();
};

void tst_RichText::paragraphs_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("alignments");
    QTest::newRow("two paragraphs")
        << QByteArray("{\\rtf1\\ansi one\\par two\\par\n}") << QStringList{"one", "two"} << "LL";
    QTest::newRow("last paragraph without par")
        << QByteArray("{\\rtf1 one\\par two}") << QStringList{"one", "two"} << "LL";
    QTest::newRow("empty paragraph kept")
        << QByteArray("{\\rtf1 one\\par\\par two}") << QStringList{"one", "", "two"} << "LLL";
    QTest::newRow("no text") << QByteArray("{\\rtf1\\ansi }") << QStringList{} << "";
    // \pard brings back left alignment, so D is L. C follows \par without \pard and takes \qj.
    QTest::newRow("alignment per paragraph")
        << QByteArray("{\\rtf1\\pard\\qc A\\par\\pard\\qr B\\par\\qj C\\par\\pard D\\par}")
        << QStringList{"A", "B", "C", "D"} << "CRJL";
    // The \qc set before \par applies to A, and B inherits it because no \pard comes between,
    // giving "CC".
    QTest::newRow("alignment in effect at par")
        << QByteArray("{\\rtf1\\pard A\\qc\\par B}") << QStringList{"A", "B"} << "CC";
    QTest::newRow("line and tab stay in the paragraph")
        << QByteArray("{\\rtf1 a\\tab b\\line c\\par}")
        << QStringList{QString("a\tb") + QChar::LineSeparator + "c"} << "L";
    QTest::newRow("escaped braces and backslash")
        << QByteArray("{\\rtf1 \\{x\\}\\\\y}") << QStringList{"{x}\\y"} << "L";
    QTest::newRow("source line breaks mean nothing")
        << QByteArray("{\\rtf1 ab\r\ncd\nef}") << QStringList{"abcdef"} << "L";
    // A backslash followed by a line break ends the paragraph, unlike the bare line breaks in the
    // row above.
    QTest::newRow("backslash before a line break is a paragraph")
        << QByteArray("{\\rtf1 ab\\\ncd}") << QStringList{"ab", "cd"} << "LL";
    QTest::newRow("code page 936 pairs")
        << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'b2\\'e2\\'ca\\'d4 ok}")
        << QStringList{"测试 ok"} << "L";
    QTest::newRow("raw GBK bytes")
        << QByteArray(QByteArray("{\\rtf1\\ansicpg936 ") + gbk::encode(u"中文") + "}")
        << QStringList{"中文"} << "L";
    QTest::newRow("western code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}") << QStringList{"café €"} << "L";
    QTest::newRow("unicode with one fallback")
        << QByteArray("{\\rtf1 \\u20013?\\u25991?!}") << QStringList{"中文!"} << "L";
    QTest::newRow("unicode with two fallbacks")
        << QByteArray("{\\rtf1\\uc2 \\u20013\\'d6\\'d0x}") << QStringList{"中x"} << "L";
    QTest::newRow("unicode without fallback")
        << QByteArray("{\\rtf1\\uc0 \\u20013 x}") << QStringList{"中x"} << "L";
    // A negative value is taken plus 65536: -3 + 65536 = 65533, which is 0xFFFD.
    QTest::newRow("negative unicode")
        << QByteArray("{\\rtf1 \\u-3?}") << QStringList{QString(QChar(0xFFFD))} << "L";
    QTest::newRow("fallback count is group scoped")
        << QByteArray("{\\rtf1 {\\uc2 a}\\u20013?b}") << QStringList{"a中b"} << "L";
    QTest::newRow("starred destination skipped")
        << QByteArray("{\\rtf1{\\*\\generator Riched20 10.0;}{\\*\\unknown x{y}z}a}")
        << QStringList{"a"} << "L";
    QTest::newRow("known destinations skipped")
        << QByteArray("{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\pict 0a0b}a}")
        << QStringList{"a"} << "L";
    // Each \cell ends a paragraph, and \qr in the first cell makes A right-aligned.
    QTest::newRow("table cells are paragraphs")
        << QByteArray(
               "{\\rtf1\\trowd\\cellx100\\cellx200\\pard\\intbl\\qr A\\cell\\pard\\intbl B\\cell"
               "\\row}")
        << QStringList{"A", "B"} << "RL";
    QTest::newRow("unknown words ignored")
        << QByteArray("{\\rtf1\\viewkind4\\lang2052 a\\foo b}") << QStringList{"ab"} << "L";
    // \~ gives U+00A0, \- adds nothing, and \emdash gives U+2014.
    QTest::newRow("symbols") << QByteArray("{\\rtf1 a\\~b\\-c\\emdash}")
                             << QStringList{QString("a") + QChar(0xA0) + "bc" + QChar(0x2014)}
                             << "L";
    QTest::newRow("unbalanced open")
        << QByteArray("{\\rtf1 abc{\\b def") << QStringList{"abcdef"} << "L";
    QTest::newRow("unbalanced close") << QByteArray("{\\rtf1 a}}b}") << QStringList{"a"} << "L";
    // The explicit length of 13 keeps the embedded NUL and the "x" after it in the array.
    QTest::newRow("text after the document ignored")
        << QByteArray("{\\rtf1 a}\r\n\0x", 13) << QStringList{"a"} << "L";
    // A cut or invalid hex escape keeps its characters as text instead of dropping them.
    QTest::newRow("truncated escape") << QByteArray("{\\rtf1 a\\'4") << QStringList{"a4"} << "L";
    QTest::newRow("bad escape") << QByteArray("{\\rtf1 a\\'zzb}") << QStringList{"azzb"} << "L";
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 a\\") << QStringList{"a"} << "L";
    QTest::newRow("huge number") << QByteArray("{\\rtf1\\fs99999999999999 a\\u99999999999?b}")
                                 << QStringList{QString("a") + QChar(0xFFFF) + "b"} << "L";
    // Bytes that do not start as RTF are read as GBK lines split at CRLF, and the trailing CRLF
    // adds no empty paragraph.
    QTest::newRow("plain text lines")
        << gbk::encode(u"第一行\r\nline 2\r\n") << QStringList{"第一行", "line 2"} << "LL";
}

void tst_RichText::paragraphs() {
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, texts);
    QFETCH(QString, alignments);
    const TRMRichDocument doc = TRMRtfReader::read(rtf);
    QCOMPARE(paragraphTexts(doc), texts);
    // The helper is qualified with :: because the alignments string fetched above hides it.
    QCOMPARE(::alignments(doc), alignments);
}

void tst_RichText::characterFormats_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("runs");
    QTest::newRow("groups restore")
        << QByteArray("{\\rtf1 a{\\b b{\\i c}d}e}") << "a|b<b>|c<b,i>|d<b>|e";
    QTest::newRow("switches on and off")
        << QByteArray("{\\rtf1\\b\\i\\ul a\\b0 b\\i0 c\\ulnone d\\strike e\\strike0 f}")
        << "a<b,i,u>|b<i,u>|c<u>|d|e<s>|f";
    // \plain drops both the bold and the size 40, so "b" prints bare.
    QTest::newRow("plain resets") << QByteArray("{\\rtf1\\b\\fs40 a\\plain b}") << "a<b,40>|b";
    QTest::newRow("size in half points") << QByteArray("{\\rtf1\\fs18 a\\fs32 b}") << "a<18>|b<32>";
    QTest::newRow("font table")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
               "\\'cb\\'ce\\'cc\\'e5;}{\\f1\\fswiss\\fcharset0 Arial;}{\\f2 \\'ba\\'da\\'cc\\'e5;}}"
               "a\\f1 b\\f2 c\\f0 d}")
        << "a|b<Arial>|c<黑体>|d";
    QTest::newRow("font table without groups")
        << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\fmodern Courier New;}\\f1 x}")
        << "x<Courier New>";
    // The font name and the text after \f0 follow the font's charset 134, not the document's 1252
    // code page.
    QTest::newRow("font name in its charset")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
               "\\f0\\'d6\\'d0}")
        << "中";
    // \cf9 is past the table's three entries and reads as automatic like \cf0, so "k" and "n"
    // share one run.
    QTest::newRow("colour table")
        << QByteArray("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                      "\\cf1 r\\cf2 b\\cf0 k\\cf9 n}")
        << "r<#ff0000>|b<#0000ff>|kn"; // automatic twice: one run
    // Without the leading ";" entry, index 0 is the green entry, so \cf0 gives #008000.
    QTest::newRow("colour table without auto entry")
        << QByteArray("{\\rtf1{\\colortbl\\red0\\green128\\blue0;}\\cf0 g}") << "g<#008000>";
    // Each two-byte pair lies wholly in one format, and the group boundary between the pairs ends
    // a run without breaking the decoding.
    QTest::newRow("format changes do not split GBK pairs")
        << QByteArray("{\\rtf1\\ansicpg936 \\'d6\\'d0{\\b \\'ce\\'c4}}") << "中|文<b>";
    QTest::newRow("unicode takes the current format")
        << QByteArray("{\\rtf1 a{\\ul\\u20013?}b}") << "a|中<u>|b";
}

void tst_RichText::characterFormats() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, runs);
    QCOMPARE(describeRuns(TRMRtfReader::read(rtf)), runs);
}

// A text cut anywhere reads as the beginning of the whole text: nothing is invented, and the
// reader never stops on damage.
void tst_RichText::everyPrefixReadsAsAPrefix() {
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red1\\green2"
        "\\blue3;}{\\*\\generator x;}\\pard\\qc\\f0\\fs20 Title {\\b bold} "
        "\\{more\\}\\par\\pard second line\\par}";
    const QString whole = TRMRtfReader::read(rtf).plainText();
    QCOMPARE(whole, QString("Title bold {more}\nsecond line"));
    // Shorter than "{\\rtf1" it is not rich text yet.
    for (qsizetype n = 6; n <= rtf.size(); ++n) {
        // startsWith allows fewer characters but never different ones, so a cut inside a control
        // word, hex escape or group must keep or drop bytes only as the whole text does.
        const QString part = TRMRtfReader::read(rtf.left(n)).plainText();
        if (!whole.startsWith(part))
            QFAIL(qPrintable(QString("prefix of %1 bytes read as \"%2\"").arg(n).arg(part)));
    }
}

void tst_RichText::macros_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("evaluated");
    QTest::newRow("one macro") << QByteArray("{\\rtf1 [Title]}") << QStringList{"已勾兑"}
                               << QStringList{"Title"};
    QTest::newRow("several in several paragraphs")
        << QByteArray("{\\rtf1\\ansicpg936 \\'b5\\'da[Page#]/[TotalPages#]\\par [Oper]:x}")
        << QStringList{"第3/9", "张三:x"} << QStringList{"Page#", "TotalPages#", "Oper"};
    QTest::newRow("nested brackets counted")
        << QByteArray("{\\rtf1 <[IF([Page#]=1,'a','b')]>}") << QStringList{"<v>"}
        << QStringList{"IF([Page#]=1,'a','b')"};
    QTest::newRow("brackets in quotes not counted")
        << QByteArray("{\\rtf1 [F('a]b',\"]\")]!}") << QStringList{"v!"}
        << QStringList{"F('a]b',\"]\")"};
    // The value "[Loop]" is inserted and scanning resumes after it, so "Title" is the next
    // expression evaluated.
    QTest::newRow("inserted text is not searched again")
        << QByteArray("{\\rtf1 [Loop][Title]}") << QStringList{"[Loop]已勾兑"}
        << QStringList{"Loop", "Title"};
    QTest::newRow("unclosed bracket stays") << QByteArray("{\\rtf1 [Title] [abc}")
                                            << QStringList{"已勾兑 [abc"} << QStringList{"Title"};
    // Both "\r\n" and "\n" in the value become a single QChar::LineSeparator, so "a", "b" and "c"
    // stay in one paragraph.
    QTest::newRow("line breaks of a value stay in the paragraph")
        << QByteArray("{\\rtf1\\qc [Condi]\\par}")
        << QStringList{QString("a") + QChar::LineSeparator + "b" + QChar::LineSeparator + "c"}
        << QStringList{"Condi"};
    // The bracket text is collected across runs, so the bold "tl" in the middle still yields the
    // expression "Title".
    QTest::newRow("macro split over format runs")
        << QByteArray("{\\rtf1 [Ti{\\b tl}e]}") << QStringList{"已勾兑"} << QStringList{"Title"};
}

void tst_RichText::macros() {
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, evaluated);
    TRMRichDocument doc = TRMRtfReader::read(rtf);
    QStringList seen;
    const QHash<QString, QString> values{{"Title", "已勾兑"},  {"Page#", "3"},
                                         {"TotalPages#", "9"}, {"Oper", "张三"},
                                         {"Loop", "[Loop]"},   {"Condi", "a\r\nb\nc"}};
    // Unknown expressions evaluate to "v", and seen records every expression in the order it is
    // met.
    TRMRichMacros::expand(doc, &ExpressionText::findBracketEnd, [&](const QString& expr) {
        seen.append(expr);
        return values.value(expr, QStringLiteral("v"));
    });
    QCOMPARE(paragraphTexts(doc), texts);
    QCOMPARE(seen, evaluated);
}

// The value takes the format of the run holding the opening bracket. [Title] opens in the bold red
// group, so TT is bold red. "[X" opens in italic and "Y]" ends plain, so "v" is italic, and "c"
// after the bracket stays plain.
void tst_RichText::macroKeepsFormatAtBracket() {
    TRMRichDocument doc = TRMRtfReader::read(
        "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}a{\\b\\cf1 [Title]}b{\\i [X}Y]c}");
    TRMRichMacros::expand(doc, &ExpressionText::findBracketEnd, [](const QString& expr) {
        return expr == "Title" ? QStringLiteral("TT") : QStringLiteral("v");
    });
    QCOMPARE(describeRuns(doc), QString("a|TT<b,#ff0000>|b|v<i>|c"));
}

void tst_RichText::measuredHeightIsDrawnHeight_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("scale");
    const QByteArray three = "{\\rtf1\\fs24 one\\par two\\par three\\par}";
    const QByteArray wrapped = QByteArray(
        "{\\rtf1\\ansicpg936\\fs28 " + QByteArray("\\'b2\\'e2\\'ca\\'d4").repeated(20) + "\\par}");
    QTest::newRow("three lines") << three << 300 << 1.0;
    QTest::newRow("three lines scaled") << three << 300 << 2.0;
    QTest::newRow("wrapped Chinese") << wrapped << 150 << 1.0;
    QTest::newRow("wrapped Chinese scaled") << wrapped << 150 << 2.0;
    QTest::newRow("big descenders") << QByteArray("{\\rtf1\\fs40 gjpqy\\par gjpqy}") << 300 << 1.0;
}

// The height a view gets from measuring is where the drawn text ends: no line is cut and no
// more than a descent is left below the last ink.
void tst_RichText::measuredHeightIsDrawnHeight() {
    QFETCH(QByteArray, rtf);
    QFETCH(int, width);
    QFETCH(double, scale);
    TRMRichLayout layout(TRMRtfReader::read(rtf));
    layout.setWidth(width);
    const double height = layout.height();
    QVERIFY(height > 0);
    // The image is three times the measured height, so ink below the measurement is seen instead
    // of clipped; the 4 extra columns leave room at the right edge.
    QImage image = whiteImage(int(width * scale) + 4, int(height * scale * 3));
    {
        QPainter p(&image);
        layout.draw(p, QPointF(0, 0), QSizeF(scale, scale), QRectF(0, 0, width, height * 3));
    }
    // The last dark row plus one is the bottom pixel edge, divided by scale back into layout
    // units: at scale 2, a last dark row of 59 gives 30.
    const double inkBottom = (lastDarkRow(image) + 1) / scale;
    // Half a unit of slack covers antialiased edges.
    QVERIFY2(inkBottom <= height + 0.5,
             qPrintable(QString("ink to %1, measured %2").arg(inkBottom).arg(height)));
    const double lineHeight = height / layout.lines().size();
    // Less than 0.45 of an average line may be left below the last ink, which leaves room for a
    // descent but not for an extra line.
    QVERIFY2(height - inkBottom < lineHeight * 0.45,
             qPrintable(QString("ink to %1, measured %2").arg(inkBottom).arg(height)));
    // Only the wrapped rows contain \'b2, so this checks that they really wrap rather than testing
    // a single line.
    if (rtf.contains("\\'b2"))
        QVERIFY(layout.lines().size() > 1);
}

void tst_RichText::alignmentPlacesText_data() {
    QTest::addColumn<QByteArray>("word");
    // Only 0, 200 and 400 are used, as a code for the alignment; left and right targets depend on
    // the ink width.
    QTest::addColumn<int>("expectedCentre"); // of the ink, in a 400 pixel wide layout
    QTest::newRow("left") << QByteArray("\\ql") << 0;
    QTest::newRow("centre") << QByteArray("\\qc") << 200;
    QTest::newRow("right") << QByteArray("\\qr") << 400;
}

void tst_RichText::alignmentPlacesText() {
    QFETCH(QByteArray, word);
    QFETCH(int, expectedCentre);
    TRMRichLayout layout(TRMRtfReader::read(QByteArray("{\\rtf1\\pard" + word + " MMMM\\par}")));
    layout.setWidth(400);
    QImage image = whiteImage(400, 40);
    {
        QPainter p(&image);
        layout.draw(p, QPointF(0, 0), QSizeF(1, 1), QRectF(0, 0, 400, 40));
    }
    const QRect ink = darkBounds(image);
    QVERIFY(!ink.isEmpty());
    const int inkWidth = ink.width();
    // Where the ink would be centred for this alignment.
    const int want = expectedCentre == 0     ? inkWidth / 2
                     : expectedCentre == 400 ? 400 - inkWidth / 2
                                             : 200;
    // Four pixels of slack cover side bearings and antialiasing.
    QVERIFY2(qAbs(ink.center().x() - want) <= 4,
             qPrintable(QString("ink %1..%2").arg(ink.left()).arg(ink.right())));
}

void tst_RichText::linesReportTextAndPlace() {
    // The layout draws [Title] as it stands, without expanding it, and \line splits the second
    // paragraph into two lines, giving three lines in all.
    TRMRichLayout layout(TRMRtfReader::read("{\\rtf1\\qc [Title]\\par\\ql a\\line b\\par}"));
    layout.setWidth(200);
    const QList<TRMRichLine> lines = layout.lines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].text, QString("[Title]"));
    QCOMPARE(lines[1].text, QString("a"));
    QCOMPARE(lines[2].text, QString("b"));
    // The short centred text starts past 50 in a width of 200; the \ql after \par puts "a" at the
    // left edge.
    QVERIFY(lines[0].rect.left() > 50); // centred
    QVERIFY(lines[1].rect.left() < 1);  // left
    // Lines may touch but may not overlap by more than half a unit.
    QVERIFY(lines[1].rect.top() >= lines[0].rect.bottom() - 0.5);
    QVERIFY(lines[2].rect.top() >= lines[1].rect.bottom() - 0.5);
    QVERIFY(lines[2].rect.bottom() <= layout.height() + 0.5);
    for (const TRMRichLine& l : lines)
        QVERIFY(l.origin.y() > l.rect.top() && l.origin.y() < l.rect.bottom());
}

QTEST_MAIN(tst_RichText)
#include "tst_RichText.moc"
