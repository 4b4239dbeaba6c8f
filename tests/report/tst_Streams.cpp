// Template streams, prepared page streams and prepared-report files: round trips of every
// view class and property, the older layouts from hand-made bytes, every refusal message,
// the template text decoder, and damaged input.
#include "common/Error.h"
#include "common/Gbk.h"
#include "data/MemTable.h"
#include "report/TRMReport.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPackedStream.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMPictureView.h"
#include "report/model/TRMShapeView.h"
#include "report/model/TRMViewFactory.h"
#include "report/streams/TRMPreparedReport.h"
#include "report/streams/TRMStreamWriter.h"
#include "report/streams/TRMTemplateStream.h"
#include "ui/modal/MessageBox.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;

namespace {

// A value different from the default for every property type the model uses; `n` keeps
// neighbouring properties apart. Byte-sized fields get values below 256.
QVariant distinctValue(const QVariant& current, int n) {
    // The returned value depends only on the type id of the current value, so types not listed
    // here come back unchanged and are not varied by fillAll; for example, an Int property filled
    // with n = 70 gets 3 + 70 % 60 = 13.
    switch (current.typeId()) {
    case QMetaType::Bool:
        return !current.toBool();
    case QMetaType::Int:
        // Kept between 3 and 62 so that byte-sized fields stay below 256 and never equal zero; n =
        // 61 wraps to 3 + 1 = 4.
        return 3 + n % 60;
    case QMetaType::UShort:
        // For n from 1 to 255 both bytes are non-zero (n = 5 gives 0x0105), so a value read back
        // with either byte lost would compare unequal.
        return QVariant::fromValue<quint16>(quint16(0x0100 + n));
    case QMetaType::UInt:
        // Every byte is set for small n (n = 1 gives 0x01040201), so a 32-bit field read with a
        // wrong byte order or width would compare unequal.
        return QVariant::fromValue<quint32>(0x01040200u + quint32(n));
    case QMetaType::Double:
        // 2.5 is exact in both float and double, so the equality in compareAll holds even where
        // the stream stores a 32-bit float.
        return 2.5;
    case QMetaType::QString:
        // Non-ASCII characters make the text go through the multi-byte encoding that the Bytes
        // builder also uses, not only plain ASCII.
        return QStringLiteral("名称%1").arg(n);
    case QMetaType::QStringList:
        // An empty middle line and brackets check that empty lines and bracketed expressions
        // survive the line separators of a string list.
        return QStringList{QStringLiteral("第一行[a]"), QString(),
                           QStringLiteral("line %1").arg(n)};
    case QMetaType::QByteArray:
        // The first byte is above 127 and the number makes each property's bytes differ.
        return QByteArray(QByteArray("\x89PNG-bytes-") + QByteArray::number(n));
    default:
        return current;
    }
}

// Values the stream keeps only within their ranges.
void fixRanges(TRMObject& o) {
    // Alignment and Layout are set together whenever Alignment exists, replacing the arbitrary
    // integers fillAll gave them with values inside their ranges.
    if (o.hasProp(QStringLiteral("Alignment"))) {
        o.setProp(QStringLiteral("Alignment"), 2);
        o.setProp(QStringLiteral("Layout"), 1);
    }
    // Picture kinds must be known enum values, so the integer from distinctValue is replaced with
    // a real kind.
    if (o.hasProp(QStringLiteral("PictureKind")))
        o.setProp(QStringLiteral("PictureKind"), int(gkJpeg));
    if (o.hasProp(QStringLiteral("BackPictureKind")))
        o.setProp(QStringLiteral("BackPictureKind"), int(gkBitmap));
}

// Gives each stored property a different seed (seed, seed + 1, ...) so that neighbouring
// properties cannot be swapped unnoticed. A failing QVERIFY here returns only from this helper,
// which is why callers check QTest::currentTestFailed afterwards.
void fillAll(TRMObject& o, int seed) {
    int n = seed;
    for (const QString& name : o.storedPropNames())
        QVERIFY(o.setProp(name, distinctValue(o.prop(name), n++)));
    fixRanges(o);
}

// Walks only the stored names of `a`, so a property that `b` has extra is not checked; on a
// mismatch the message names the property and shows both values as text.
void compareAll(const TRMObject& a, const TRMObject& b) {
    for (const QString& name : a.storedPropNames())
        QVERIFY2(a.prop(name) == b.prop(name),
                 qPrintable(name + QStringLiteral(": ") + a.prop(name).toString() +
                            QStringLiteral(" vs ") + b.prop(name).toString()));
}

// Built-in classes are created by their factory kind number, and any other class name goes to the
// add-in registry, so a null result means the name is registered nowhere.
TRMView* makeView(const QString& cls) {
    static const QHash<QString, int> kinds{
        {"TRMMemoView", 0}, {"TRMPictureView", 1},  {"TRMBandView", 2},  {"TRMSubReportView", 3},
        {"TRMLineView", 4}, {"TRMCalcMemoView", 5}, {"TRMMoneyView", 7}, {"TRMRegionView", 8}};
    if (kinds.contains(cls))
        return TRMViewFactory::create(kinds[cls], nullptr);
    return TRMViewFactory::createAddIn(cls, nullptr);
}

// Raw byte builder for hand-made fixtures of old layouts.
struct Bytes {
    // Values are appended little-endian, low byte first, matching the layouts that the readers
    // under test expect.
    QByteArray b;
    Bytes& u8(int v) {
        b.append(char(v));
        return *this;
    }
    Bytes& u16(int v) {
        b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return *this;
    }
    // Going through quint32 makes negative values come out in two's complement, e.g. -5 gives FB
    // FF FF FF.
    Bytes& i32(qint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((quint32(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    // Copies the float's bit pattern unchanged, so a value such as 1e30f reaches the reader
    // exactly as written.
    Bytes& f32(float f) {
        quint32 u;
        memcpy(&u, &f, 4);
        return i32(qint32(u));
    }
    // The length counts encoded bytes, not characters, so a two-character Chinese string takes
    // more than two bytes of length.
    Bytes& str(const QString& s) { // current: uint16 length, bytes, 0
        const QByteArray g = gbk::encode(s);
        u16(int(g.size()));
        b.append(g).append('\0');
        return *this;
    }
    Bytes& oldStr(const QString& s) { // version < 23: bytes, 0
        b.append(gbk::encode(s)).append('\0');
        return *this;
    }
    // An empty list is the count 0 followed by a single byte 0. For {"a", "b"} the bytes are 02
    // 00, 01 00 'a' 0D, 01 00 'b' 00: each line is ended by 13 except the last, which is ended by
    // 0.
    Bytes& strList(const QStringList& lines) {
        u16(int(lines.size()));
        if (lines.isEmpty())
            return u8(0);
        for (int i = 0; i < lines.size(); ++i) {
            const QByteArray g = gbk::encode(lines[i]);
            u16(int(g.size()));
            b.append(g).append(char(i + 1 < lines.size() ? 13 : 0));
        }
        return *this;
    }
    // The current size, used as an offset for patch and for the offsets expected in error
    // messages.
    qsizetype pos() const { return b.size(); }
    // Overwrites four bytes already written at `at`, so an end position can be filled in once the
    // record behind it is complete.
    void patch(qsizetype at, qint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((quint32(v) >> (8 * i)) & 0xFF);
    }
};

// The common part of a view of version 21 or 22 (no name, the old frame), up to the memo
// text, which is the caller's.
Bytes& oldCommon(Bytes& f, qint32 left, qint32 top, qint32 width, qint32 height,
                 float frameWidth = 1.0f) {
    // The frameWidth parameter lets a caller write a width the reader must refuse, as the "frame
    // width" row of outsideValuesAreReadErrors does with 1e30; every other field here is fixed, so
    // callers vary only position, size and frame width.
    f.i32(left).i32(top).i32(width).i32(height).u16(0x0040); // position, flags (HideZeros)
    f.u16(0x000F).f32(frameWidth).i32(0xFF).u16(0); // frame type (all four), width, colour, style
    return f.i32(0xFFFFFF);                         // fill colour
}

// A template of version 21 or 22 up to its first view: the header (no signature, strings
// ended by a byte 0) and one page record of the old layout.
Bytes oldTemplateStart(int v, qint32 paperWidthTenths = 2100, qint32 leftMarginPixels = 96) {
    // The defaults give the values that the tests expect back: 2100 tenths of a millimetre read as
    // 210000, and 96 pixels read as 25400, one inch at 96 pixels per inch.
    Bytes f;
    f.u8(v).u16(0).u16(1).oldStr(QStringLiteral("Default Printer")); // 2 ignored, double pass
    f.u8(255).i32(9).i32(paperWidthTenths).i32(2970);                // page: A4 in 0.1 mm
    f.i32(leftMarginPixels).i32(48).i32(96).i32(48);                 // margins in pixels
    f.u8(0).b.append(6, '\0');                                       // portrait, 6 ignored
    f.u16(0).u16(0).i32(1).i32(0); // PrintToPrevPage, 2 ignored, columns, gap in pixels
    return f;
}

// A memo-family view record of a version 21 or 22 template on page 0, up to the end of its
// memo part: no end position, zero-ended strings, memo lines separated by byte 13.
Bytes& oldTemplateMemo(Bytes& f, int kind, qint32 left, qint32 width, const QString& text,
                       float frameWidth = 1.0f) {
    // The first byte is the view kind, the second the page number (0); no end position follows in
    // these versions.
    f.u8(kind).u8(0);
    // Top is fixed at 36; only left and width vary among callers.
    oldCommon(f, left, 36, width, 36, frameWidth);
    f.i32(0).oldStr(QString()).oldStr(text); // format word, format string, memo
    f.oldStr(QStringLiteral("宋体")).i32(9).u16(2).i32(0).i32(1); // font: bold; right aligned
    return f.u16(2).i32(0).i32(0xFFFFFF).oldStr(QString());       // highlight
}

// A template of version 21 or 22 with a calculated memo counting the records of MasterData1
// and a dictionary, as old designers wrote them.
QByteArray oldTemplateWithCalcMemo(int v) {
    // The reader must turn the old header, old page record, old memo and the marker-252 dictionary
    // into the same model a current template gives, checked in oldTemplateStrings.
    Bytes f = oldTemplateStart(v);
    // The "\r" inside the text splits the memo into two lines on reading, giving "[f_Gjje]" and
    // the line after it.
    oldTemplateMemo(f, gtCalcMemo, 18, 180, QStringLiteral("[f_Gjje]\r条"));
    f.u8(0).u8(rmdcCount).oldStr(QStringLiteral("MasterData1")); // reset flag, type, data band
    f.u8(252); // the dictionary: no record version word before version 31
    // Two variables follow as name and value pairs; the leading space in the first name is kept as
    // it stands, and its value is empty.
    f.i32(2).oldStr(QStringLiteral(" 金额")).oldStr(QString());
    f.oldStr(QStringLiteral("总数")).oldStr(QStringLiteral("[COUNT]"));
    // One dataset alias and, on the next line, one field alias, each a name and value pair after
    // its count.
    f.i32(1).oldStr(QStringLiteral("单据")).oldStr(QStringLiteral("RMDBDataSet1"));
    f.i32(1).oldStr(QStringLiteral("单据.金额")).oldStr(QStringLiteral("f_Gjje"));
    return f.b;
}

// A prepared-report file of version 21 or 22 with one page whose view stream (after its
// version byte) is `views`.
QByteArray oldPreparedFile(int v, const QByteArray& views) {
    // The prepared file stays uncompressed because the reader refuses compressed files (see
    // preparedFileRefusals).
    Bytes f;
    f.u8(v).u8(0).oldStr(QStringLiteral("Virtual Printer")); // not compressed, printer
    // One page record follows.
    f.i32(1);
    // Remembers where the page's end offset goes; it is written as 0 first and patched once the
    // whole record is known.
    const qsizetype endAt = f.pos();
    f.i32(0).u16(9).i32(210000).i32(297000).u8(1); // paper code, size, landscape
    f.u8(0); // an ignored byte; no paper source and no margins in these versions
    // The page's view stream starts with its own version byte, then the caller's view records.
    f.u8(v).b.append(views);
    // The end offset is the file length after the views, so a reader can find the end of this page
    // without parsing its views.
    f.patch(endAt, qint32(f.pos()));
    return f.b;
}

// A prepared memo of version 21 or 22: the common part, its text, the memo part without
// highlight (one ignored byte instead).
Bytes& oldPreparedMemo(Bytes& f, qint32 left, qint32 width, const QString& text) {
    // A prepared memo record has no page number byte after its kind, unlike a template view.
    f.u8(gtMemo);
    oldCommon(f, left, 90, width, 36).oldStr(text);
    return f.oldStr(QStringLiteral("宋体")).i32(9).u16(0).i32(0).i32(2).u8(0); // centred
}

// An add-in of a class the engine does not ship, with a class part of its own.
class TestChartView : public TRMView {
    Q_OBJECT
public:
    // Its class name matches the name registered in unregisteredAddInSkipped, so the factory can
    // build it while writing and cannot once it is unregistered.
    explicit TestChartView(QObject* parent = nullptr) : TRMView(parent) {}
    int viewKind() const override { return gtAddIn; }
    QString rmClassName() const override { return QStringLiteral("TRMChartView"); }
};

} // namespace

// Each test checks both the loaded model and the message boxes the loaders raise, which go to the
// scripted runner instead of the screen.
class tst_Streams : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void viewRoundTrip_data();
    void viewRoundTrip();
    void reportRoundTrip();
    void templateText_data();
    void templateText();
    void version20WithoutHeader();
    void version30Layout();
    void oldDictionaryRecord_data();
    void oldDictionaryRecord();
    void damagedOldDictionaryRecord_data();
    void damagedOldDictionaryRecord();
    void refusals_data();
    void refusals();
    void unregisteredAddInSkipped();
    void unregisteredAddInWithoutEndPositionStops();
    void damagedLengthNamesOffset();
    void everyTruncationIsSafe();
    void preparedPageRoundTrip();
    void preparedFileRoundTrip();
    void preparedFileRefusals();
    void packedStreamsPastTheBudgetGoToTheFile();
    void spilledPagesReadBackTheSame();
    void oldTemplateStrings_data();
    void oldTemplateStrings();
    void oldPreparedPageStrings_data();
    void oldPreparedPageStrings();
    void outsideValuesAreReadErrors_data();
    void outsideValuesAreReadErrors();

private:
    // Records each message box a load raises (text, caption, flags) so tests can count and compare
    // them.
    ui::ScriptedModalRunner m_runner;
    // While alive, the scope makes the scripted runner the one message boxes go to.
    std::unique_ptr<ui::ScopedModalRunner> m_scope;
};

// QtTest calls this before every test function, so each test starts with an empty message list and
// a freshly installed scope.
void tst_Streams::init() {
    m_runner.clear();
    m_scope.reset(); // the previous scope restores the default runner first
    m_scope = std::make_unique<ui::ScopedModalRunner>(m_runner);
}

// The last five names are not in makeView's table and come through createAddIn, so these rows also
// check that those classes are available by name.
void tst_Streams::viewRoundTrip_data() {
    QTest::addColumn<QString>("cls");
    for (const char* c :
         {"TRMMemoView", "TRMPictureView", "TRMBandView", "TRMSubReportView", "TRMLineView",
          "TRMCalcMemoView", "TRMMoneyView", "TRMRegionView", "TRMRichView", "TRMCheckBoxView",
          "TRMShapeView", "TRMDiagonalView", "TRMRoundRectView"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

// Every stored property is given a non-default value, written to a template, read back into a new
// report and compared, with no message box allowed along the way.
void tst_Streams::viewRoundTrip() {
    QFETCH(QString, cls);
    TRMReport report;
    TRMPage* page = report.addPage();
    // The view goes on page 1, so a reader that ignores the stored page index and puts every view
    // on page 0 fails the count check below.
    report.addPage(); // views of the second page keep their page index
    TRMView* view = makeView(cls);
    QVERIFY(view);
    report.page(1)->addView(view);
    fillAll(*view, 1);
    // fillAll can fail only inside itself, so the failure is checked here before the round trip
    // runs on half-filled data.
    if (QTest::currentTestFailed())
        return;
    (void)page;
    TRMReport copy;
    // Read into a separate report so that nothing carries over from the written one.
    QVERIFY(copy.ReadTemplate(report.WriteTemplate()));
    QVERIFY(m_runner.messages().isEmpty());
    QCOMPARE(copy.pageCount(), 2);
    QCOMPARE(copy.page(1)->views().size(), 1);
    TRMView* read = copy.page(1)->views().first();
    QCOMPARE(read->rmClassName(), cls);
    compareAll(*view, *read);
}

// Two pages with three views each plus every report-level setting and the dictionary must survive
// a write and read, and writing the copy must give identical bytes.
void tst_Streams::reportRoundTrip() {
    TRMReport report;
    for (int i = 0; i < 2; ++i) {
        TRMPage* p = report.addPage();
        // Pages get seeds 0 and 10, and their views seeds 0 and 1, so both pages differ from each
        // other.
        fillAll(*p, 10 * i);
        for (const char* c : {"TRMBandView", "TRMMemoView", "TRMCalcMemoView"}) {
            TRMView* v = makeView(QString::fromLatin1(c));
            p->addView(v);
            fillAll(*v, i);
            // Names are unique per page (e.g. "TRMMemoView1" on page 1) so that no renaming on
            // read can hide a mismatch.
            v->setObjectName(QString::fromLatin1(c) + QString::number(i));
        }
    }
    report.ReportInfo = {"标题", "b", "c", "d", "e"};
    report.PrinterName = QStringLiteral("Virtual Printer");
    report.DoublePass = true;
    report.PrintToForm = true;
    report.PrintPagePerPage = true;
    report.PrintBackColor = true;
    // A negative offset checks that signed values keep their sign through the stream.
    report.PrintOffsetTop = -5;
    report.PrintOffsetLeft = 7;
    // The leading space and the quoted field reference check that dictionary strings are kept
    // exactly, not trimmed or unquoted.
    report.Dictionary.Variables = {{" 类别", ""}, {"合计", "[cdsPrint.\"f_Gjje\"]"}};
    report.Dictionary.DatasetAliases = {{"单据", "RMDBDataSet1"}};
    report.Dictionary.FieldAliases = {{"单据.金额", "f_Gjje"}};

    const QByteArray bytes = report.WriteTemplate();
    TRMReport copy;
    QVERIFY(copy.ReadTemplate(bytes));
    QCOMPARE(copy.pageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        compareAll(*report.page(i), *copy.page(i));
        QCOMPARE(copy.page(i)->views().size(), 3);
        for (int k = 0; k < 3; ++k)
            compareAll(*report.page(i)->views()[k], *copy.page(i)->views()[k]);
    }
    QCOMPARE(copy.ReportInfo, report.ReportInfo);
    QCOMPARE(copy.PrinterName, report.PrinterName);
    QVERIFY(copy.DoublePass && copy.PrintToForm && copy.PrintPagePerPage && copy.PrintBackColor);
    QCOMPARE(copy.PrintOffsetTop, -5);
    QCOMPARE(copy.PrintOffsetLeft, 7);
    // Comparing the whole dictionary also checks that entry order is kept.
    QVERIFY(copy.Dictionary == report.Dictionary);
    // Written again, the bytes are the same: nothing is lost or reordered.
    QCOMPARE(copy.WriteTemplate(), bytes);
    // The stored text form decodes to the same stream.
    QCOMPARE(TRMTemplateStream::decodeText(report.TemplateText()), bytes);
    // The text form ends with '#', the terminator at which decodeText stops, as the templateText
    // rows show.
    QVERIFY(report.TemplateText().endsWith(u'#'));
}

// decodeText reads pairs of hex digits in either case, stops at '#', and at the first pair that is
// not two hex digits keeps only the bytes decoded before it.
void tst_Streams::templateText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("pairs both cases") << "0aFf10#" << QByteArray("\x0A\xFF\x10", 3);
    QTest::newRow("no terminator keeps all") << "2B2C" << QByteArray("\x2B\x2C");
    QTest::newRow("stops at hash") << "01#02" << QByteArray("\x01");
    // The first pair is not hex, so nothing is decoded, and the rest of the text is not looked at.
    QTest::newRow("first pair bad") << "G012#" << QByteArray();
    QTest::newRow("bad pair stops early") << "0102 3#" << QByteArray("\x01\x02");
    // A '#' as the second digit of a pair ends decoding there, keeping only the byte 0x01.
    QTest::newRow("hash in second digit") << "012#" << QByteArray("\x01");
    // A lone trailing digit is dropped: "010" gives the single byte 0x01.
    QTest::newRow("half pair at end") << "010" << QByteArray("\x01");
    QTest::newRow("only hash") << "#" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void tst_Streams::templateText() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(TRMTemplateStream::decodeText(text), bytes);
}

// A file with no version byte at all is read as the oldest layout: the reader takes its very first
// byte as the start of a view record.
void tst_Streams::version20WithoutHeader() {
    // No header: the first byte is a view record (memo on page 0), old encodings.
    Bytes f;
    f.u8(0).u8(0);                                  // kind memo, page 0 (no end position)
    f.i32(18).i32(36).i32(180).i32(36).u16(0x0040); // position, flags (HideZeros)
    f.u16(0x000F).f32(1.0f).i32(0xFF).u16(0);       // frame type (all four), width, colour, style
    f.i32(0xFFFFFF);                                // fill colour
    f.i32(0).oldStr(QString());                     // format word, format string
    f.oldStr(QStringLiteral("合计:[Sum]"));         // memo: lines separated by 13
    // The alignment word carries both the rotation (4) and the horizontal alignment (1), which the
    // checks below split into RotationType and Alignment.
    f.oldStr(QStringLiteral("宋体")).i32(9).u16(2).i32(0).i32(4 | 1); // font, align: 90°, right
    f.u16(2).i32(0).i32(0xFFFFFF).oldStr(QString());                  // highlight
    TRMReport report;
    // On failure lastLoadError is shown so that the offset and cause of the refusal appear in the
    // test log.
    QVERIFY2(report.ReadTemplate(f.b), qPrintable(report.lastLoadError()));
    QCOMPARE(report.pageCount(), 1);
    QCOMPARE(report.page(0)->views().size(), 1);
    auto* memo = qobject_cast<TRMMemoView*>(report.page(0)->views().first());
    QVERIFY(memo);
    QVERIFY(!memo->objectName().isEmpty()); // named automatically
    QCOMPARE(memo->Memo, QStringList{QStringLiteral("合计:[Sum]")});
    QCOMPARE(memo->Font.Name, QStringLiteral("宋体"));
    QCOMPARE(memo->Font.Charset, 134);
    QCOMPARE(memo->RotationType, int(rt90));
    QCOMPARE(memo->Alignment, 1);
    QVERIFY(memo->WordWrap());      // version 21 sets word wrap
    QCOMPARE(memo->FormatWord, 3u); // format words below 32 move by three
    QCOMPARE(memo->FrameTyp(), 15);
    // Old coordinates: round(round(18 * 50 / 18) * 96 / 254) = round(18.9) = 19.
    QCOMPARE(memo->Left, 19);
}

// Besides the layout itself, the checks cover conversions from this version: paper in tenths of a
// millimetre, margins in pixels, old coordinate units and old band flag bits.
void tst_Streams::version30Layout() {
    // Version 30: short header, old page layout, end positions, old frame with a text width.
    Bytes f;
    f.u8(30);
    f.u16(0); // 2 ignored bytes (combined version below 4101)
    f.u16(1); // double pass
    f.str(QStringLiteral("Default Printer"));
    f.u8(255); // page record
    // A page record of this version holds a byte and two strings before the dialog form fields;
    // the second string is the page name.
    f.u8(0).str(QString()).str(QStringLiteral("Page1"));
    f.i32(0).i32(0).i32(0).i32(0).i32(0).u8(0).u8(0); // dialog form fields
    f.i32(9).i32(2100).i32(2970);                     // A4 in tenths of a millimetre
    f.i32(96).i32(96).i32(48).i32(48);                // margins in pixels
    f.u8(1).u16(0).u16(0);                            // landscape, PrintToPrevPage, 2 ignored
    f.i32(1).i32(0).i32(0);                           // columns, gap (pixels), paper source
    f.strList({});                                    // page script
    // A master data band.
    f.u8(2).u8(0);
    // The band's end position is written as 0 below and patched after the whole record, so it
    // points just past the band.
    qsizetype endAt = f.pos();
    f.i32(0);
    f.str(QStringLiteral("MasterData1")).u8(0).u8(0);
    f.i32(0).i32(90).i32(600).i32(20).u16(0x1000); // old AutoAppendBlank bit
    // The frame width is stored as text in this layout; "1.5" is read back as FrameWidth 1.5.
    f.u16(btMasterData).str(QStringLiteral("1.5")).i32(0).u16(0).u16(0).i32(2).u16(2);
    f.i32(0x1FFFFFFF).u8(0);                      // fill, band align
    f.i32(0).str(QStringLiteral("RMDBDataSet1")); // format word, the band's dataset
    f.strList({}).strList({}).strList({}).u16(1); // memo, scripts, visible
    f.u16(0).str(QString());                      // kept word, tag
    f.str(QString()).i32(0).i32(3).i32(200);      // child band, gap, columns, column width
    f.str(QString());                             // master
    f.patch(endAt, qint32(f.pos()));
    // Dictionary of version 30: no record version word; empty aliases are kept from 30 on.
    f.u8(252).i32(1).str(QStringLiteral("X")).str(QStringLiteral("1")).i32(1);
    f.str(QStringLiteral("alias")).str(QString()).i32(0);
    TRMReport report;
    QVERIFY2(report.ReadTemplate(f.b), qPrintable(report.lastLoadError()));
    QCOMPARE(report.pageCount(), 1);
    TRMPage* page = report.page(0);
    // 2100 tenths of a millimetre become 210000, i.e. the model counts a hundredth of the stored
    // unit.
    QCOMPARE(page->PaperWidth, 210000);
    // 96 pixels at 96 per inch is 25.4 mm, read as 25400.
    QCOMPARE(page->LeftMargin, 25400);
    QCOMPARE(page->Orientation, int(poLandscape));
    QVERIFY(report.DoublePass);
    QCOMPARE(page->views().size(), 1);
    auto* band = qobject_cast<TRMBandView*>(page->views().first());
    QVERIFY(band);
    QCOMPARE(band->BandType(), int(btMasterData));
    QCOMPARE(band->DataSet(), QStringLiteral("RMDBDataSet1"));
    QCOMPARE(band->FrameWidth(), 1.5);
    QCOMPARE(band->Columns(), 3);
    QVERIFY(band->bandFlag(flBandPrintColFirst));   // set below 3700
    QVERIFY(band->bandFlag(flBandAutoAppendBlank)); // 0x1000 moved to 0x0100
    QVERIFY(!band->bandFlag(flBandPrintIfEmpty));
    // Old coordinates converted: 90 -> round(round(90 * 50 / 18) * 96 / 254) = round(94.49) = 94.
    QCOMPARE(band->Top, 94);
    QCOMPARE(report.Dictionary.Variables.size(), 1);
    QCOMPARE(report.Dictionary.DatasetAliases.size(), 1);
}

// Header bytes of an empty design: a hand-made one of version 28 and the current writer's.
void addHeaderRows() {
    QTest::addColumn<QByteArray>("header");
    Bytes v28;
    v28.u8(28).u16(0).u16(0).str(QStringLiteral("Default Printer"));
    QTest::newRow("version 28") << v28.b;
    QByteArray v43 = TRMReport().WriteTemplate();
    // Removes 15 bytes, the record the writer puts last for an empty dictionary, so that an
    // appended record stands in its place.
    v43.chop(1 + 2 + 3 * 4); // the empty dictionary record: marker, version word, three counts
    QTest::newRow("version 43") << v43;
}

void tst_Streams::oldDictionaryRecord_data() {
    addHeaderRows();
}

// Marker 254 is an older dictionary record; entries whose value is empty are dropped unless the
// name resolves as a field of a dataset.
void tst_Streams::oldDictionaryRecord() {
    QFETCH(QByteArray, header);
    Bytes f;
    f.b = header;
    // One variable with its expression.
    f.u8(254).i32(1).str(QStringLiteral("合计")).str(QStringLiteral("[cdsPrint.\"f_Gjje\"]"));
    f.i32(3);
    f.str(QStringLiteral("单据")).str(QStringLiteral("RMDBDataSet1"));
    f.str(QStringLiteral("旧别名")).str(QString());          // names nothing: dropped
    f.str(QStringLiteral("cdsPrint.f_Gjje")).str(QString()); // a field reference: kept
    f.i32(2);
    f.str(QStringLiteral("单据.金额")).str(QStringLiteral("f_Gjje"));
    f.str(QStringLiteral("单据.备注")).str(QString()); // dropped
    f.u8(253).u8(200);                                 // the end; the byte after it is not read
    QObject form;
    // The table named cdsPrint shares its parent with the report, which is what lets
    // "cdsPrint.f_Gjje" be recognised as a field reference and kept with its empty value.
    auto* cdsPrint = new MemTable(&form);
    cdsPrint->setObjectName(QStringLiteral("cdsPrint"));
    cdsPrint->setFieldDefs({FieldDef{QStringLiteral("f_Gjje"), QString(), FieldType::Float}});
    // Created as a child of `form` so that both are deleted with it at the end of the test.
    auto* report = new TRMReport(&form);
    QVERIFY2(report->ReadTemplate(f.b), qPrintable(report->lastLoadError()));
    const TRMDataDictionary::NameValues variables{{"合计", "[cdsPrint.\"f_Gjje\"]"}};
    const TRMDataDictionary::NameValues datasetAliases{{"单据", "RMDBDataSet1"},
                                                       {"cdsPrint.f_Gjje", ""}};
    const TRMDataDictionary::NameValues fieldAliases{{"单据.金额", "f_Gjje"}};
    QCOMPARE(report->Dictionary.Variables, variables);
    QCOMPARE(report->Dictionary.DatasetAliases, datasetAliases);
    QCOMPARE(report->Dictionary.FieldAliases, fieldAliases);
    QVERIFY(m_runner.messages().isEmpty());
}

// Each row is a marker-254 record damaged at a known distance from its marker; the error must give
// the absolute offset of the damage within the template.
void tst_Streams::damagedOldDictionaryRecord_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("offset"); // of the damage, from the marker on
    Bytes bigCount;
    // After the marker: 0 variables, then a count of 1000 at offset 5 (1 + 4), with bytes for one
    // entry only.
    bigCount.u8(254).i32(0).i32(1000).str(QStringLiteral("a")).str(QStringLiteral("b"));
    QTest::newRow("count beyond the bytes") << bigCount.b << "dictionary list of 1000 entries" << 5;
    Bytes longName;
    // One variable whose name claims 500 bytes, but only 4 follow; the length word is at offset 5.
    longName.u8(254).i32(1).u16(500).b.append("name", 4);
    QTest::newRow("name beyond the bytes") << longName.b << "dictionary name of 500 bytes" << 5;
    Bytes listsMissing;
    // Two empty lists; the third count is missing at offset 9 (1 + 4 + 4).
    listsMissing.u8(254).i32(0).i32(0);
    QTest::newRow("third list missing") << listsMissing.b << "dictionary count" << 9;
}

// A damaged dictionary record must be refused with one message box and a load error that gives the
// offset and cause.
void tst_Streams::damagedOldDictionaryRecord() {
    QFETCH(QByteArray, record);
    QFETCH(QString, error);
    QFETCH(int, offset);
    QByteArray bytes = TRMReport().WriteTemplate();
    bytes.chop(1 + 2 + 3 * 4);
    // The absolute offset is the header length plus the row's offset from the marker.
    const qsizetype at = bytes.size() + offset;
    bytes += record;
    TRMReport report;
    QVERIFY(!report.ReadTemplate(bytes));
    QVERIFY2(report.lastLoadError().startsWith(QStringLiteral("template offset %1: ").arg(at)),
             qPrintable(report.lastLoadError()));
    QVERIFY2(report.lastLoadError().contains(error), qPrintable(report.lastLoadError()));
    QCOMPARE(m_runner.messages().size(), 1);
    QCOMPARE(m_runner.messages()[0].text, QStringLiteral("不支持的rmf格式"));
}

// The untouched column tells whether the refusal comes before the loader clears the current
// design.
void tst_Streams::refusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("untouched");
    // Version byte 0x2C is 44, refused before anything else is read, so the design stays as it
    // was.
    QByteArray tooNew("\x2C\x00\x0B", 3);
    QTest::newRow("version 44") << tooNew << "不支持的rmf格式" << true;
    Bytes noSig;
    // A version 43 header whose signature string is some other text.
    noSig.u8(43).u8(0).u8(11).str(QStringLiteral("Some Other Report File"));
    QTest::newRow("wrong signature") << noSig.b << "不是VidavuDidoroz报表文件！" << false;
    Bytes cut;
    // The signature's length word claims 60000 bytes that are not there.
    cut.u8(43).u8(0).u8(11).u16(60000);
    QTest::newRow("signature cut") << cut.b << "不是VidavuDidoroz报表文件！" << false;
    TRMReport good;
    good.addPage();
    QByteArray badMarker = good.WriteTemplate();
    // A valid template followed by marker byte 200, which the reader does not know.
    badMarker.append(char(200));
    QTest::newRow("unknown marker") << badMarker << "不支持的rmf格式" << false;
    QByteArray badPage = good.WriteTemplate();
    // Cut 10 bytes past the first byte 255 in the written template.
    badPage.truncate(badPage.indexOf(char(255)) + 10);
    QTest::newRow("page cut") << badPage << "不支持的rmf格式" << false;
}

// Starting from two pages, one holding a view, shows whether a failed load cleared the design or
// left it as it was.
void tst_Streams::refusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(bool, untouched);
    TRMReport report;
    report.addPage()->addView(new TRMMemoView);
    report.addPage();
    QVERIFY(!report.ReadTemplate(bytes));
    QCOMPARE(m_runner.messages().size(), 1);
    QCOMPARE(m_runner.messages()[0].text, message);
    QCOMPARE(m_runner.messages()[0].caption, QStringLiteral("错误"));
    // Only the icon bits of the flags are compared, so other bits may differ.
    QCOMPARE(m_runner.messages()[0].flags & ui::kMbIconMask, int(ui::MbIconError));
    if (untouched) {
        QCOMPARE(report.pageCount(), 2);
        QCOMPARE(report.page(0)->views().size(), 1);
    } else {
        QCOMPARE(report.pageCount(), 1);
        QVERIFY(report.page(0)->views().isEmpty());
    }
}

// The class is registered only while writing, so on reading it is unknown; its end position must
// let the reader skip it, load the memo after it, and list the class in one message.
void tst_Streams::unregisteredAddInSkipped() {
    TRMViewFactory::registerAddIn(QStringLiteral("TRMChartView"),
                                  [](QObject* p) { return new TestChartView(p); });
    TRMReport report;
    TRMPage* page = report.addPage();
    page->addView(new TestChartView);
    auto* memo = new TRMMemoView;
    memo->setObjectName(QStringLiteral("After"));
    page->addView(memo);
    const QByteArray bytes = report.WriteTemplate();
    // Unregistered before reading so that the same process stands in for a reader without the
    // add-in.
    TRMViewFactory::unregisterAddIn(QStringLiteral("TRMChartView"));

    TRMReport target;
    QVERIFY2(target.ReadTemplate(bytes), qPrintable(target.lastLoadError()));
    QCOMPARE(target.page(0)->views().size(), 1);
    QCOMPARE(target.page(0)->views().first()->objectName(), QStringLiteral("After"));
    QCOMPARE(m_runner.messages().size(), 1);
    QCOMPARE(m_runner.messages()[0].text,
             QStringLiteral("Opened report contains the following non-plugged components:\n"
                            "TRMChartView\nUse appropriate component from RM component palette"));
}

// Without an end position the reader cannot skip the unknown view, so the load ends there, yet
// still succeeds with the page it has and one message naming the class.
void tst_Streams::unregisteredAddInWithoutEndPositionStops() {
    // Version 28 has no end positions: the load stops at the unknown class.
    Bytes f;
    f.u8(28).u16(0).u16(0).str(QStringLiteral("Default Printer"));
    f.u8(255).u8(0).str(QString()).str(QStringLiteral("Page1"));
    f.i32(0).i32(0).i32(0).i32(0).i32(0).u8(0).u8(0);
    f.i32(9).i32(2100).i32(2970).i32(0).i32(0).i32(0).i32(0);
    f.u8(0).u16(0).u16(0).i32(1).i32(0).i32(0).strList({});
    // After the page record comes an add-in record named TRMChartView with four bytes that no
    // reader can parse.
    f.u8(10).str(QStringLiteral("TRMChartView")).u8(0).b.append("????");
    TRMReport report;
    QVERIFY(report.ReadTemplate(f.b));
    QCOMPARE(report.pageCount(), 1);
    QCOMPARE(m_runner.messages().size(), 1);
    QVERIFY(m_runner.messages()[0].text.contains(QStringLiteral("TRMChartView")));
}

// The load error must give the offset of the damaged length word itself and the length it claims.
void tst_Streams::damagedLengthNamesOffset() {
    TRMReport good;
    good.addPage()->addView(new TRMMemoView);
    QByteArray bytes = good.WriteTemplate();
    // Damage inside the header instead: the printer name's length.
    const qsizetype printerAt = bytes.indexOf("Default Printer") - 2;
    // Little-endian 0x60 then 0xEA is 0xEA60 = 60000, the length the expected message names.
    bytes[printerAt] = char(0x60);
    bytes[printerAt + 1] = char(0xEA);
    TRMReport report;
    QVERIFY(!report.ReadTemplate(bytes));
    QVERIFY2(
        report.lastLoadError().startsWith(
            QStringLiteral("template offset %1: printer name of 60000 bytes but ").arg(printerAt)),
        qPrintable(report.lastLoadError()));
}

// Every prefix of a full template and every single-byte flip must either load or be refused; a
// prefix may never leave more than one page.
void tst_Streams::everyTruncationIsSafe() {
    TRMReport report;
    TRMPage* p = report.addPage();
    for (const char* c : {"TRMBandView", "TRMMemoView", "TRMPictureView", "TRMRichView",
                          "TRMCalcMemoView", "TRMCheckBoxView"}) {
        TRMView* v = makeView(QString::fromLatin1(c));
        fillAll(*v, 3);
        p->addView(v);
    }
    report.Dictionary.Variables = {{"a", "b"}};
    const QByteArray bytes = report.WriteTemplate();
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        TRMReport r;
        // The result is ignored: each prefix may load or be refused.
        r.ReadTemplate(bytes.left(n));
        QVERIFY(r.pageCount() <= 1);
    }
    // Every single byte flipped: loads or refuses, never crashes or hangs.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        QByteArray damaged = bytes;
        // Inverts all eight bits of one byte at a time.
        damaged[n] = char(~damaged[n]);
        TRMReport r;
        r.ReadTemplate(damaged);
    }
}

// A prepared page stream keeps the printed text (Memo1), font, frame, rotation and picture of each
// view, and asking for a page past the end throws.
void tst_Streams::preparedPageRoundTrip() {
    TRMPage design;
    auto* memo = new TRMMemoView;
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->Left = 10;
    memo->Top = 20;
    memo->Width = 100;
    memo->Height = 18;
    memo->setFrameTyp(15);
    memo->Font.Name = QStringLiteral("宋体");
    memo->Alignment = 2;
    memo->RotationType = rt90;
    memo->Memo = {QStringLiteral("[x]")};
    memo->Memo1 = {QStringLiteral("已兑金额"), QStringLiteral("12.50")};
    design.addView(memo);
    auto* pic = new TRMPictureView;
    pic->Picture = {gkJpeg, QByteArray("jpegdata")};
    design.addView(pic);
    TRMEMFPages pages;
    TRMEMFPage rec;
    // The page record holds only the stream written from the design's views; unpackPage builds new
    // views from it.
    rec.setStream(TRMPreparedReport::writePageStream(design.views()));
    pages.append(rec);
    std::unique_ptr<TRMPage> page = TRMPreparedReport::unpackPage(pages, 0);
    QCOMPARE(page->views().size(), 2);
    auto* read = qobject_cast<TRMMemoView*>(page->views()[0]);
    QVERIFY(read);
    QCOMPARE(read->Memo1, memo->Memo1);
    QCOMPARE(read->Font.Name, memo->Font.Name);
    QCOMPARE(read->FrameTyp(), 15);
    QCOMPARE(read->RotationType, int(rt90));
    QCOMPARE(qobject_cast<TRMPictureView*>(page->views()[1])->Picture, pic->Picture);
    // The list holds one page, so index 1 is out of range.
    QVERIFY_THROWS_EXCEPTION(Error, TRMPreparedReport::unpackPage(pages, 1));
}

// Three page records, a background and report settings go through a file and come back field by
// field, with each page's stream bytes unchanged.
void tst_Streams::preparedFileRoundTrip() {
    TRMReport report;
    TRMPage design;
    auto* memo = new TRMMemoView;
    memo->Memo1 = {QStringLiteral("第1页")};
    design.addView(memo);
    for (int i = 0; i < 3; ++i) {
        TRMEMFPage p;
        p.PaperCode = 256;
        // Widths differ by i, so the pages are not all equal and a reordering of them would show.
        p.PaperWidth = 241000 + i;
        p.PaperHeight = 140000;
        p.Orientation = 1;
        p.PaperSource = 7;
        p.LeftMargin = 1000;
        p.TopMargin = 2000;
        p.RightMargin = 3000;
        p.BottomMargin = 4000;
        p.setStream(TRMPreparedReport::writePageStream(design.views()));
        report.EMFPages()->append(p);
    }
    // A background given by four numbers and a bitmap picture.
    report.EMFPages()->Backgrounds.append({1, 2, 3, 4, {gkBitmap, QByteArray("BMdata")}});
    report.PrinterName = QStringLiteral("Virtual Printer");
    report.PrintToForm = true;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.rmp"));
    QVERIFY(report.SavePreparedReportToFile(path));
    TRMReport copy;
    QVERIFY2(copy.LoadPreparedReportFromFile(path), qPrintable(copy.lastLoadError()));
    QCOMPARE(copy.EMFPages()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TRMEMFPage& a = report.EMFPages()->page(i);
        const TRMEMFPage& b = copy.EMFPages()->page(i);
        QCOMPARE(b.PaperWidth, a.PaperWidth);
        QCOMPARE(b.PaperCode, a.PaperCode);
        QCOMPARE(b.PaperSource, a.PaperSource);
        QCOMPARE(b.BottomMargin, a.BottomMargin);
        QCOMPARE(b.stream(), a.stream());
    }
    QCOMPARE(copy.EMFPages()->Backgrounds, report.EMFPages()->Backgrounds);
    QCOMPARE(copy.PrinterName, QStringLiteral("Virtual Printer"));
    QVERIFY(copy.PrintToForm);
    QCOMPARE(TRMPreparedReport::unpackPage(*copy.EMFPages(), 2)->views().first()->Memo1,
             QStringList{QStringLiteral("第1页")});
}

namespace {
// Sets the packed streams' memory budget for one test and puts it back.
struct BudgetForTest {
    explicit BudgetForTest(qint64 bytes) : previous(TRMPackedStream::setMemoryBudget(bytes)) {}
    ~BudgetForTest() { TRMPackedStream::setMemoryBudget(previous); }
    qint64 previous;
};
} // namespace

// Streams stay in memory while the total kept there stays within the budget; the rest go to a
// shared file, and freed memory or a file with nothing alive in it is reused.
void tst_Streams::packedStreamsPastTheBudgetGoToTheFile() {
    const BudgetForTest budget(100);
    const auto bytes = [](char c) { return QByteArray(60, c); };
    // 60 bytes fit in the budget of 100.
    auto a = TRMPackedStream::keep(bytes('a'));
    // 60 + 60 = 120 exceeds 100, so b goes to the file.
    auto b = TRMPackedStream::keep(bytes('b'));
    QVERIFY(a->inMemory());
    QVERIFY(!b->inMemory());
    QCOMPARE(a->bytes(), bytes('a'));
    QCOMPARE(b->bytes(), bytes('b'));
    a.reset(); // its room in memory is free again
    // With a freed, 60 bytes are in use again for c, and d would make 120, so d goes to the file.
    auto c = TRMPackedStream::keep(bytes('c'));
    auto d = TRMPackedStream::keep(bytes('d'));
    QVERIFY(c->inMemory());
    QVERIFY(!d->inMemory());
    QCOMPARE(b->bytes(), bytes('b'));
    QCOMPARE(d->bytes(), bytes('d'));
    b.reset();
    d.reset(); // nothing alive in the file: it is emptied and written from its start again
    // c still holds 60 of the 100 bytes, so e goes to the file, and f's 5000 bytes exceed the
    // budget on their own.
    auto e = TRMPackedStream::keep(bytes('e'));
    auto f = TRMPackedStream::keep(QByteArray(5000, 'f'));
    QVERIFY(!e->inMemory() && !f->inMemory());
    QCOMPARE(e->bytes(), bytes('e'));
    QCOMPARE(f->bytes(), QByteArray(5000, 'f'));
    QCOMPARE(c->bytes(), bytes('c'));
}

// With every page stream in the file, equality, emptying, rewriting and a save and load must
// behave as they do in memory.
void tst_Streams::spilledPagesReadBackTheSame() {
    const BudgetForTest budget(0); // every page's views go to the file
    TRMReport report;
    for (int i = 0; i < 3; ++i) {
        TRMPage design;
        auto* memo = new TRMMemoView;
        memo->Memo1 = {QStringLiteral("第%1页").arg(i + 1)};
        design.addView(memo);
        TRMEMFPage p;
        p.setStream(TRMPreparedReport::writePageStream(design.views()));
        report.EMFPages()->append(p);
    }
    // The copy is compared by content with page 1 and must differ from page 2.
    const TRMEMFPage copy = report.EMFPages()->page(1);
    QVERIFY(copy == report.EMFPages()->page(1));
    QVERIFY(!(copy == report.EMFPages()->page(2)));
    // A page continued: its stream read back and written again, as the preparation does.
    TRMEMFPage& first = report.EMFPages()->page(0);
    const QByteArray stream = first.stream();
    // Setting an empty stream leaves the page with none.
    first.setStream({});
    QVERIFY(!first.hasStream());
    // Written again, the stream goes to the file's end while the other pages' streams stay in
    // place.
    first.setStream(stream);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spilled.rmp"));
    QVERIFY(report.SavePreparedReportToFile(path));
    TRMReport loaded;
    QVERIFY2(loaded.LoadPreparedReportFromFile(path), qPrintable(loaded.lastLoadError()));
    QCOMPARE(loaded.EMFPages()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(loaded.EMFPages()->page(i).stream(), report.EMFPages()->page(i).stream());
        QCOMPARE(TRMPreparedReport::unpackPage(*loaded.EMFPages(), i)->views().first()->Memo1,
                 QStringList{QStringLiteral("第%1页").arg(i + 1)});
    }
}

// Each refusal is checked on a report that already holds a page, which must still be there after a
// failed load.
void tst_Streams::preparedFileRefusals() {
    TRMReport report;
    TRMEMFPage p;
    // A page stream of a single byte.
    p.setStream(QByteArray(1, char(43)));
    report.EMFPages()->append(p);
    const QByteArray good = report.SavePreparedReport();

    QByteArray noSig = good;
    // Overwrites byte 5, inside the signature.
    noSig[5] = 'X';
    TRMReport a;
    a.EMFPages()->append(p);
    QVERIFY(!a.LoadPreparedReport(noSig));
    QCOMPARE(m_runner.messages().last().text, QStringLiteral("不是VidavuDidoroz报表文件!"));
    QCOMPARE(a.EMFPages()->Count(), 1); // nothing loaded, nothing lost

    QByteArray tooNew = good;
    tooNew[0] = char(44);
    QVERIFY(!a.LoadPreparedReport(tooNew));
    QCOMPARE(m_runner.messages().last().text, QStringLiteral("不支持的rmf格式"));

    QByteArray pages = good;
    // The page count (just before the first page record) claims a million pages.
    const qsizetype countAt = good.size() - (4 + 2 + 4 + 4 + 1 + 4 + 16 + 1) - 4;
    // The count 1 becomes 0x000F0001 = 983041 pages, far more than the bytes left can hold.
    pages[countAt + 2] = char(0x0F);
    QVERIFY(!a.LoadPreparedReport(pages));
    QVERIFY2(a.lastLoadError().contains(QStringLiteral("pages but")),
             qPrintable(a.lastLoadError()));

    QByteArray compressed = good;
    // The byte after the signature is the compression flag; a file that claims compression is
    // refused with a message that says so.
    compressed[2 + 2 + TRMPreparedReport::signature().size() + 1] = 1;
    QVERIFY(!a.LoadPreparedReport(compressed));
    QVERIFY(a.lastLoadError().contains(QStringLiteral("compressed")));
}

void tst_Streams::oldTemplateStrings_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("wordWrap"); // version 21 memos wrap their words
    QTest::newRow("version 21") << 21 << true;
    QTest::newRow("version 22") << 22 << false;
}

// Versions 21 and 22 differ only in whether memos wrap their words; everything else must read the
// same.
void tst_Streams::oldTemplateStrings() {
    QFETCH(int, version);
    QFETCH(bool, wordWrap);
    TRMReport report;
    QVERIFY2(report.ReadTemplate(oldTemplateWithCalcMemo(version)),
             qPrintable(report.lastLoadError()));
    QVERIFY(m_runner.messages().isEmpty());
    QCOMPARE(report.PrinterName, QStringLiteral("Default Printer"));
    QVERIFY(report.DoublePass);
    QCOMPARE(report.pageCount(), 1);
    QCOMPARE(report.page(0)->PaperWidth, 210000);
    QCOMPARE(report.page(0)->LeftMargin, 25400);
    QCOMPARE(report.page(0)->views().size(), 1);
    auto* calc = qobject_cast<TRMCalcMemoView*>(report.page(0)->views().first());
    QVERIFY(calc);
    // The "\r" in the stored memo makes two lines.
    QCOMPARE(calc->Memo, (QStringList{QStringLiteral("[f_Gjje]"), QStringLiteral("条")}));
    // The expression comes from the first bracketed field in the memo.
    QCOMPARE(calc->aggregatedExpression(), QStringLiteral("f_Gjje"));
    QCOMPARE(calc->Font.Name, QStringLiteral("宋体"));
    QCOMPARE(calc->Alignment, 1);
    QCOMPARE(calc->WordWrap(), wordWrap);
    QCOMPARE(calc->DBCalcType, int(rmdcCount));
    QVERIFY(!calc->ResetAfterPrint);
    QCOMPARE(calc->DataBand, QStringLiteral("MasterData1"));
    QVERIFY(calc->CalcNoVisible);
    QCOMPARE(calc->Left, 19); // old unit: round(round(18 * 50 / 18) * 96 / 254)
    const TRMDataDictionary::NameValues variables{{" 金额", ""}, {"总数", "[COUNT]"}};
    const TRMDataDictionary::NameValues datasetAliases{{"单据", "RMDBDataSet1"}};
    const TRMDataDictionary::NameValues fieldAliases{{"单据.金额", "f_Gjje"}};
    QCOMPARE(report.Dictionary.Variables, variables);
    QCOMPARE(report.Dictionary.DatasetAliases, datasetAliases);
    QCOMPARE(report.Dictionary.FieldAliases, fieldAliases);
}

void tst_Streams::oldPreparedPageStrings_data() {
    QTest::addColumn<int>("version");
    QTest::newRow("version 21") << 21;
    QTest::newRow("version 22") << 22;
}

// An old prepared page with an add-in shape given by class name and a memo must unpack into both
// views, with no message box.
void tst_Streams::oldPreparedPageStrings() {
    QFETCH(int, version);
    Bytes views;
    views.u8(gtAddIn).oldStr(QStringLiteral("TRMShapeView"));
    // The shape's class part is two bytes, read as ShapeType 2 and ShapeOption 1.
    oldCommon(views, 90, 18, 180, 36).oldStr(QString()).u8(2).u8(1); // no text; shape settings
    oldPreparedMemo(views, 18, 180, QStringLiteral("第1页"));
    TRMReport report;
    QVERIFY2(report.LoadPreparedReport(oldPreparedFile(version, views.b)),
             qPrintable(report.lastLoadError()));
    QVERIFY(m_runner.messages().isEmpty());
    QCOMPARE(report.PrinterName, QStringLiteral("Virtual Printer"));
    QCOMPARE(report.EMFPages()->Count(), 1);
    const TRMEMFPage& record = report.EMFPages()->page(0);
    QCOMPARE(record.PaperWidth, 210000);
    QCOMPARE(record.Orientation, int(poLandscape));
    // These versions store no paper source, so the page record gets -1.
    QCOMPARE(record.PaperSource, -1);
    std::unique_ptr<TRMPage> page = TRMPreparedReport::unpackPage(*report.EMFPages(), 0);
    QCOMPARE(page->views().size(), 2);
    auto* shape = qobject_cast<TRMShapeView*>(page->views()[0]);
    QVERIFY(shape);
    QCOMPARE(shape->ShapeType, 2);
    QCOMPARE(shape->ShapeOption, 1);
    // Old unit: 90 -> round(round(90 * 50 / 18) * 96 / 254) = 94, the right edge 270 -> 283.
    QCOMPARE(shape->Left, 94);
    // The right edge 90 + 180 = 270 converts as round(round(270 * 50 / 18) * 96 / 254) = round(750
    // * 96 / 254) = round(283.46) = 283, so the width is the difference of the converted edges.
    QCOMPARE(shape->Width, 283 - 94);
    auto* memo = qobject_cast<TRMMemoView*>(page->views()[1]);
    QVERIFY(memo);
    QCOMPARE(memo->Memo1, QStringList{QStringLiteral("第1页")});
    QCOMPARE(memo->Font.Name, QStringLiteral("宋体"));
    QCOMPARE(memo->Alignment, 2);
}

// Values that fit their fields in the file but fall outside the model's ranges once converted must
// be refused with the stream, offset and value in the error.
void tst_Streams::outsideValuesAreReadErrors_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("prepared");
    QTest::addColumn<QString>("where"); // the message's start: stream and offset
    QTest::addColumn<QString>("what");

    // Version, 2 ignored bytes, double pass, printer name, page marker, paper code.
    const qsizetype paperWidthAt = 1 + 2 + 2 + 16 + 1 + 4;
    QTest::newRow("paper width in tenths of a millimetre")
        << oldTemplateStart(21, 30000000).b << false
        << QStringLiteral("template offset %1: ").arg(paperWidthAt)
        << QStringLiteral("paper width 30000000 is out of range");
    // The height (4 bytes) follows the width (4 bytes), so the left margin is 8 bytes further.
    QTest::newRow("margin in pixels")
        << oldTemplateStart(21, 2100, 2000000000).b << false
        << QStringLiteral("template offset %1: ").arg(paperWidthAt + 8)
        << QStringLiteral("left margin 2000000000 is out of range");

    // Left fits once converted; the right edge (left + width, beyond 32 bits itself) does not.
    Bytes rightEdge = oldTemplateStart(21);
    // The error for a view is given at the view record's first byte.
    const qsizetype viewAt = rightEdge.pos();
    oldTemplateMemo(rightEdge, gtMemo, 2000000000, 500000000, QString());
    QTest::newRow("view right edge")
        << rightEdge.b << false << QStringLiteral("template offset %1: ").arg(viewAt)
        << QStringLiteral("left 2000000000, top 36, width 500000000");

    Bytes frame = oldTemplateStart(21);
    // Kind and page (2), four position values (16), flags (2) and frame type (2) come before the
    // frame width.
    const qsizetype frameAt = frame.pos() + 2 + 4 * 4 + 2 + 2;
    oldTemplateMemo(frame, gtMemo, 18, 180, QString(), 1e30f);
    QTest::newRow("frame width") << frame.b << false
                                 << QStringLiteral("template offset %1: ").arg(frameAt)
                                 << QStringLiteral("frame width 1e+30 is out of range");

    Bytes preparedViews;
    oldPreparedMemo(preparedViews, 2000000000, 500000000, QStringLiteral("x"));
    // Offset 1 is just after the page stream's version byte, where the first view starts.
    QTest::newRow("prepared view right edge")
        << oldPreparedFile(21, preparedViews.b) << true
        << QStringLiteral("prepared page 1 offset 1: ")
        << QStringLiteral("left 2000000000, top 90, width 500000000");

    // A background picture of version 34 keeps no size: it comes from the picture at 96 per
    // inch, here 600000 pixels at one dot per metre.
    QImage wide(600000, 1, QImage::Format_Mono);
    wide.fill(0);
    wide.setDotsPerMeterX(1);
    wide.setDotsPerMeterY(1);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QVERIFY(wide.save(&png, "PNG"));
    Bytes background;
    background.u8(34).u8(0).u16(0).u16(0).str(QStringLiteral("Default Printer"));
    background.u8(255).u8(0).str(QString()).str(QStringLiteral("Page1"));
    background.i32(0).i32(0).i32(0).i32(0).i32(0).u8(0).u8(0);
    background.i32(9).i32(2100).i32(2970).i32(0).i32(0).i32(0).i32(0);
    background.u8(0).u16(0).u16(0).i32(1).i32(0).i32(0).strList({});
    const qsizetype pictureAt = background.pos();
    // The end offset counts the four bytes of itself plus the PNG bytes, so it points just past
    // the picture.
    background.u8(gkBitmap).i32(qint32(background.pos() + 4 + png.data().size()));
    background.b.append(png.data());
    background.i32(0).i32(0); // background left and top
    QTest::newRow("background picture size")
        << background.b << false << QStringLiteral("template offset %1: ").arg(pictureAt)
        << QStringLiteral("background picture of 600000 x 1 pixels");
}

// The report starts with a design view and one prepared page, to show what a failed load keeps:
// prepared pages stay, while a template failure clears the design.
void tst_Streams::outsideValuesAreReadErrors() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, prepared);
    QFETCH(QString, where);
    QFETCH(QString, what);
    TRMReport report;
    report.addPage()->addView(new TRMMemoView);
    TRMEMFPage kept;
    kept.setStream(QByteArray(1, char(43)));
    report.EMFPages()->append(kept);
    // The same bytes are never tried both ways; each row names the loader it needs.
    QVERIFY(!(prepared ? report.LoadPreparedReport(bytes) : report.ReadTemplate(bytes)));
    QVERIFY2(report.lastLoadError().startsWith(where), qPrintable(report.lastLoadError()));
    QVERIFY2(report.lastLoadError().contains(what), qPrintable(report.lastLoadError()));
    QCOMPARE(m_runner.messages().size(), 1);
    QCOMPARE(m_runner.messages()[0].text, QStringLiteral("不支持的rmf格式"));
    if (prepared) {
        QCOMPARE(report.EMFPages()->Count(), 1); // the pages are kept
    } else {
        QCOMPARE(report.pageCount(), 1); // the design is cleared to one empty page
        QVERIFY(report.page(0)->views().isEmpty());
    }
}

QTEST_MAIN(tst_Streams)
#include "tst_Streams.moc"
