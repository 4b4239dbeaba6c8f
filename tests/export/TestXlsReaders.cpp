// Workbooks saved to disk and read back by outside readers (xlrd with formatting, olefile):
// what they see must be what was put in. Also the format's limits: a workbook that cannot be
// stored fails with a message naming the limit and leaves no file behind.
#include "XlsTestSupport.h"

#include "common/Error.h"
#include "export/xls/TqelExcelWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace kestrane::xls;
using namespace xlstest;

namespace {

// Model colours keep red in the lowest byte, so 0x0000FF gives [255, 0, 0], the red, green, blue
// order of the triples in xlrd's colour map.
QJsonArray rgbOf(quint32 color) {
    return QJsonArray{int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)};
}

// The cell [row, column, ctype, value, xf] that xlrd reports at (row, column).
QJsonArray cellAt(const QJsonObject& sheet, int row, int column) {
    // A linear scan over every reported cell; an empty array means xlrd listed no cell there, and
    // fields read from it then come out as 0 or empty.
    for (const QJsonValue& v : sheet[QStringLiteral("cells")].toArray()) {
        const QJsonArray c = v.toArray();
        if (c[0].toInt() == row && c[1].toInt() == column)
            return c;
    }
    return {};
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty array, which never equals the "previous export"
    // bytes compared later.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `count` characters beyond the basic plane (CJK extension B), each a pair of UTF-16 halves.
QString beyondTheBasicPlane(int count) {
    QString text;
    for (int i = 0; i < count; ++i) {
        // Cycling through 4000 code points from U+20000 keeps every character a surrogate pair, so
        // the text is 2 × count UTF-16 units long.
        const char32_t c = U'\U00020000' + char32_t(i % 4000);
        text.append(QChar::highSurrogate(c));
        text.append(QChar::lowSurrogate(c));
    }
    return text;
}

// The system's own words for an error number, as a failed file operation reports them.
QString systemCause(int error) {
    // Decoded with the local 8-bit codec, the encoding strerror returns its text in.
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whatever a condition of a failing save changes, undone when the last reference goes.
using Undo = std::shared_ptr<void>;
// Sets up a condition under which saving into `folder` fails.
using Condition = std::function<Undo(const QString& folder)>;

#ifdef Q_OS_LINUX
// A super-user writes into read-only folders regardless; while the returned value lives, this
// thread (the one that saves) does without that override, as an ordinary user would.
Undo withoutFilePermissionOverride() {
    // Version 3 of the capability interface works on two data words; pid 0 names the calling
    // thread, so only the thread that saves loses the override.
    auto header = std::make_shared<__user_cap_header_struct>();
    header->version = _LINUX_CAPABILITY_VERSION_3;
    header->pid = 0;
    auto saved = std::make_shared<std::array<__user_cap_data_struct, 2>>();
    // If the capabilities cannot be read, nothing has been changed and the empty result restores
    // nothing.
    if (syscall(SYS_capget, header.get(), saved->data()) != 0)
        return {};
    std::array<__user_cap_data_struct, 2> reduced = *saved;
    // Only the effective set is reduced and the permitted set stays as it was, which is what lets
    // the saved set be restored afterwards.
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, header.get(), reduced.data());
    // A shared_ptr holding null still calls its deleter when the last copy goes; header and saved
    // are captured so they live until that restore.
    return Undo(nullptr,
                [header, saved](void*) { syscall(SYS_capset, header.get(), saved->data()); });
}

// Files of this process may not grow beyond `bytes`: a write past it is cut short and the next
// one refused with EFBIG, the way a disk that fills up behaves.
Undo withFileSizeLimit(rlim_t bytes) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    // Releasing the Undo restores the earlier size limit and then the earlier signal handler.
    return Undo(nullptr, [saved, previousHandler](void*) {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    });
}
#endif

} // namespace

class TestXlsReaders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void xlrdReadsWhatWasWritten();
    void smallAndEmptyWorkbooksOpen();
    void fullHeightSheetOpens();
    void limitsFailWithoutLeavingAFile_data();
    void limitsFailWithoutLeavingAFile();
    void charactersBeyondTheBasicPlaneSurviveRecordEnds_data();
    void charactersBeyondTheBasicPlaneSurviveRecordEnds();
    void failedSavesNameTheFileAndTheSystemCause_data();
    void failedSavesNameTheFileAndTheSystemCause();
    void fullDeviceNamesTheFileAndTheSystemCause();

private:
    // Files of every slot go into this one folder, removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestXlsReaders::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Every later slot depends on the outside checker, which the message says needs python3, so
    // the whole test stops here without it.
    QVERIFY2(QFile::exists(python()), "the outside checker needs /usr/bin/python3");
}

void TestXlsReaders::xlrdReadsWhatWasWritten() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    // A Chinese name within 31 characters is kept whole.
    s.SetName(QStringLiteral("已勾兑验收单明细"));
    struct Look {
        int left, top, right, bottom;
        QString text;
        QString font;
        int size;
        quint8 style;
        quint32 color;
        quint8 h, v;
        bool wrap;
        quint8 border;  // line style on all four sides
        quint32 bcolor; // border colour
        quint32 fill;   // 0x1FFFFFFF: none
    };
    // Each look is one range; the first and the fourth span several cells and become merged areas.
    const QList<Look> looks{
        {0, 0, 3, 1, QStringLiteral("供应商名称"), QStringLiteral("宋体"), 12, TqelXLSFont::Bold,
         0x0000FF, 2, 1, false, 1, 0x000000, 0x1FFFFFFF},
        {0, 2, 0, 2, QStringLiteral("00123"), QStringLiteral("Arial"), 10, 0, 0x000000, 3, 2, false,
         1, 0x000000, 0x1FFFFFFF},
        {1, 2, 1, 2, QStringLiteral("食品\n饮料"), QStringLiteral("宋体"), 9, TqelXLSFont::Italic,
         0x123456, 1, 3, true, 3, 0x0000FF, 0xCCFFFF},
        {2, 2, 3, 3, QStringLiteral("-12.5"), QStringLiteral("黑体"), 11, 0, 0x008000, 2, 0, false,
         4, 0x654321, 0x00FFFF},
        {0, 3, 0, 3, QStringLiteral("面积(㎡)"), QStringLiteral("Arial"), 10, 0, 0x000000, 1, 1,
         false, 0, 0, 0x1FFFFFFF},
    };
    for (const Look& l : looks) {
        TqelXLSRange& r = s.AddRange(l.left, l.top, l.right, l.bottom);
        r.SetValue(l.text);
        TqelXLSStyle look;
        look.font.name = l.font;
        look.font.size = l.size;
        look.font.style = l.style;
        look.font.color = l.color;
        look.horizontalAlignment = l.h;
        look.verticalAlignment = l.v;
        look.wrap = l.wrap;
        for (int slot : {TqelXLSBorders::Left, TqelXLSBorders::Right, TqelXLSBorders::Top,
                         TqelXLSBorders::Bottom})
            look.borders[slot] = {l.bcolor, l.border, 0};
        if (l.fill != 0x1FFFFFFF) {
            look.fillPattern = TqelXLSStyle::PatternSolid;
            look.fillForeground = l.fill;
            look.fillBackground = 0xFFFFFF;
        }
        r.SetStyle(look);
    }
    // A plain number cell with the default look, outside the areas above.
    s.AddRange(5, 0, 5, 0).SetValue(1234.75);
    s.ColAt(0).SetWidth(4000);
    s.ColAt(2).SetWidth(1000);
    s.RowAt(2).SetHeight(600);
    s.AddPageBreak(3);
    // Breaks added as 3 then 1 are expected back from the file as 1, 3.
    s.AddPageBreak(1);
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The picture is borrowed, so the local image must outlive the Save call below.
    s.AddImage(6, 1, 8, 4, &picture, false);
    TqelXLSWorksheet& second = wb.AddSheet();
    // 39 characters, which the file holds cut to 31.
    second.SetName(QStringLiteral("A sheet name of forty characters, long!"));
    second.AddRange(0, 0, 0, 0).SetValue(QStringLiteral("第二页"));

    const QString path = m_dir.filePath(QStringLiteral("read.xls"));
    TqelExcelWriter().Save(wb, path);
    const QJsonObject out = check(path);
    QVERIFY(!out.isEmpty());

    // The container holds exactly the one stream, of the record stream's size.
    QCOMPARE(out[QStringLiteral("streams")].toArray(), QJsonArray{QStringLiteral("Workbook")});
    // The stream in the file must be exactly as long as the writer's in-memory stream for the same
    // workbook.
    QCOMPARE(out[QStringLiteral("workbook_size")].toInteger(), streamOf(wb).size());
    QCOMPARE(out[QStringLiteral("user_name")].toString(), QStringLiteral("qel_Report"));

    const QJsonArray sheets = out[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 2);
    QCOMPARE(sheets[0][QStringLiteral("name")].toString(), QStringLiteral("已勾兑验收单明细"));
    QCOMPARE(sheets[1][QStringLiteral("name")].toString(),
             QStringLiteral("A sheet name of forty character"));
    const QJsonObject sh = sheets[0].toObject();
    const QJsonArray fonts = out[QStringLiteral("fonts")].toArray();
    const QJsonArray xfs = out[QStringLiteral("xfs")].toArray();
    const QJsonObject colours = out[QStringLiteral("colour_map")].toObject();
    // Turns a palette index from a font or format into its RGB triple.
    auto rgb = [&](int index) { return colours[QString::number(index)].toArray(); };

    for (const Look& l : looks) {
        const QString where = QStringLiteral("%1,%2").arg(l.top).arg(l.left);
        const QJsonArray c = cellAt(sh, l.top, l.left);
        QVERIFY2(!c.isEmpty(), qPrintable(where));
        double number = 0;
        bool isNumber = false;
        // A text that reads fully as a number, as 00123 (123) and -12.5 do, is expected as a
        // number cell, ctype 2; the others as text, ctype 1.
        number = l.text.trimmed().toDouble(&isNumber);
        if (isNumber) {
            QCOMPARE(c[2].toInt(), 2);
            QCOMPARE(c[3].toDouble(), number);
        } else {
            QCOMPARE(c[2].toInt(), 1);
            QCOMPARE(c[3].toString(), l.text);
        }
        // The cell's format index leads to its format, and the format's font index to its font.
        const QJsonObject xf = xfs[c[4].toInt()].toObject();
        const QJsonObject font = fonts[xf[QStringLiteral("font")].toInt()].toObject();
        QCOMPARE(font[QStringLiteral("name")].toString(), l.font);
        // Font heights are in twentieths of a point: 12 points read as 240.
        QCOMPARE(font[QStringLiteral("height")].toInt(), l.size * 20);
        QCOMPARE(font[QStringLiteral("weight")].toInt(),
                 (l.style & TqelXLSFont::Bold) ? 1000 : 100);
        QCOMPARE(font[QStringLiteral("italic")].toBool(), bool(l.style & TqelXLSFont::Italic));
        QCOMPARE(rgb(font[QStringLiteral("colour_index")].toInt()), rgbOf(l.color));
        QCOMPARE(xf[QStringLiteral("hor")].toInt(), int(l.h));
        QCOMPARE(xf[QStringLiteral("vert")].toInt(), int(l.v));
        QCOMPARE(xf[QStringLiteral("wrap")].toInt(), int(l.wrap));
        for (int k = 0; k < 4; ++k) {
            // The same line style on all four sides; colours are compared only where a line is
            // drawn.
            QCOMPARE(xf[QStringLiteral("styles")][k].toInt(), int(l.border));
            if (l.border)
                QCOMPARE(rgb(xf[QStringLiteral("colours")][k].toInt()), rgbOf(l.bcolor));
        }
        if (l.fill != 0x1FFFFFFF) {
            // A solid fill reads as pattern 1 with its foreground colour, no fill as pattern 0.
            QCOMPARE(xf[QStringLiteral("pattern")].toInt(), 1);
            QCOMPARE(rgb(xf[QStringLiteral("fg")].toInt()), rgbOf(l.fill));
        } else {
            QCOMPARE(xf[QStringLiteral("pattern")].toInt(), 0);
        }
        // Every other cell of the area is a blank with the same format.
        for (int row = l.top; row <= l.bottom; ++row)
            for (int col = l.left; col <= l.right; ++col)
                if (row != l.top || col != l.left) {
                    const QJsonArray b = cellAt(sh, row, col);
                    // Ctype 6 is blank: covered cells carry the top-left cell's format but no
                    // value.
                    QCOMPARE(b[2].toInt(), 6);
                    QCOMPARE(b[4].toInt(), c[4].toInt());
                }
    }
    QCOMPARE(cellAt(sh, 0, 5)[3].toDouble(), 1234.75);
    // Merged areas come as first row, row after the last, first column, column after the last:
    // columns 0 to 3 of rows 0 to 1 give [0, 2, 0, 4], columns 2 to 3 of rows 2 to 3 give [2, 4,
    // 2, 4].
    QCOMPARE(sh[QStringLiteral("merged")].toArray(),
             (QJsonArray{QJsonArray{0, 2, 0, 4}, QJsonArray{2, 4, 2, 4}}));
    QCOMPARE(sh[QStringLiteral("colwidths")][QStringLiteral("0")].toInt(), 4000);
    QCOMPARE(sh[QStringLiteral("colwidths")][QStringLiteral("2")].toInt(), 1000);
    QCOMPARE(sh[QStringLiteral("rowheights")][QStringLiteral("2")].toInt(), 600);
    // Row 1 was never given a height and reads back as the 255 default.
    QCOMPARE(sh[QStringLiteral("rowheights")][QStringLiteral("1")].toInt(), 255);
    QCOMPARE(sh[QStringLiteral("pagebreaks")].toArray(), (QJsonArray{1, 3}));
    QCOMPARE(cellAt(sheets[1].toObject(), 0, 0)[3].toString(), QStringLiteral("第二页"));
}

void TestXlsReaders::smallAndEmptyWorkbooksOpen() {
    // An empty sheet: a stream far below 4096 bytes, kept in the container's mini stream.
    TqelXLSWorkbook wb;
    wb.AddSheet();
    const QString path = m_dir.filePath(QStringLiteral("empty.xls"));
    TqelExcelWriter().Save(wb, path);
    QJsonObject out = check(path);
    // Staying below 4096 bytes places the stream in the container's mini stream, a different path
    // through the container than larger workbooks take.
    QVERIFY(out[QStringLiteral("workbook_size")].toInteger() < 4096);
    QCOMPARE(out[QStringLiteral("workbook_size")].toInteger(), streamOf(wb).size());
    QCOMPARE(out[QStringLiteral("sheets")][0][QStringLiteral("nrows")].toInt(), 0);

    // A one-cell workbook replaces the file in place.
    wb.Sheet(0).AddRange(0, 0, 0, 0).SetValue(QStringLiteral("一"));
    // Saving again to the same path replaces the earlier file.
    TqelExcelWriter().Save(wb, path);
    out = check(path);
    QCOMPARE(cellAt(out[QStringLiteral("sheets")][0].toObject(), 0, 0)[3].toString(),
             QStringLiteral("一"));
}

void TestXlsReaders::fullHeightSheetOpens() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    // One cell in each of the MaxRows rows plus one in column 255: xlrd must see 65536 rows and
    // 256 columns.
    for (int r = 0; r < TqelExcelWriter::MaxRows; ++r)
        s.AddRange(0, r, 0, r).SetValue(QString::number(r));
    s.AddRange(255, 0, 255, 0).SetValue(QStringLiteral("IV1"));
    const QString path = m_dir.filePath(QStringLiteral("full.xls"));
    TqelExcelWriter().Save(wb, path);
    const QJsonObject out = check(path, false);
    QCOMPARE(out[QStringLiteral("sheets")][0][QStringLiteral("nrows")].toInt(), 65536);
    QCOMPARE(out[QStringLiteral("sheets")][0][QStringLiteral("ncols")].toInt(), 256);
}

void TestXlsReaders::limitsFailWithoutLeavingAFile_data() {
    using Fill = std::function<void(TqelXLSWorkbook&)>;
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QString>("named");
    // Rows are zero-based, so row 65536 is the 65537th row, one past the last the message names.
    QTest::newRow("row 65537") << Fill([](TqelXLSWorkbook& wb) {
        wb.AddSheet().AddRange(0, 65536, 0, 65536).SetValue(QStringLiteral("x"));
    }) << QStringLiteral("65536");
    QTest::newRow("merged down past the last row") << Fill([](TqelXLSWorkbook& wb) {
        // The area starts within bounds, but its bottom row 65600 lies past the last row.
        wb.AddSheet().AddRange(0, 65500, 0, 65600).SetValue(QStringLiteral("x"));
    }) << QStringLiteral("65536");
    QTest::newRow("row object past the last row")
        << Fill([](TqelXLSWorkbook& wb) { wb.AddSheet().RowAt(70000); }) << QStringLiteral("65536");
    QTest::newRow("column 257") << Fill([](TqelXLSWorkbook& wb) {
        // Right column 256 is the 257th column.
        wb.AddSheet().AddRange(250, 0, 256, 0).SetValue(QStringLiteral("x"));
    }) << QStringLiteral("256");
    QTest::newRow("text of 32768 characters") << Fill([](TqelXLSWorkbook& wb) {
        wb.AddSheet().AddRange(0, 0, 0, 0).SetValue(QString(32768, QChar(u'字')));
    }) << QStringLiteral("32767");
    QTest::newRow("no sheet") << Fill([](TqelXLSWorkbook&) {}) << QStringLiteral("工作表");
    QTest::newRow("same sheet name") << Fill([](TqelXLSWorkbook& wb) {
        wb.AddSheet().SetName(QStringLiteral("Data"));
        // Names that differ only in case count as the same, and the message must contain the
        // lower-case one.
        wb.AddSheet().SetName(QStringLiteral("data"));
    }) << QStringLiteral("data");
    QTest::newRow("blank sheet name")
        << Fill([](TqelXLSWorkbook& wb) { wb.AddSheet().SetName(QStringLiteral("   ")); })
        << QStringLiteral("名称");
    QTest::newRow("slash in sheet name")
        << Fill([](TqelXLSWorkbook& wb) { wb.AddSheet().SetName(QStringLiteral("2005/01")); })
        << QStringLiteral("/");
    QTest::newRow("formula cell") << Fill([](TqelXLSWorkbook& wb) {
        // The message must name the formula's cell, A1 for column 0, row 0.
        wb.AddSheet().AddRange(0, 0, 0, 0).SetFormula(QStringLiteral("A2+1"));
    }) << QStringLiteral("A1");
    QTest::newRow("header of 300 characters") << Fill([](TqelXLSWorkbook& wb) {
        wb.AddSheet().PageSetup().headerCenter = QString(300, QChar(u'页'));
    }) << QStringLiteral("255");
    // Writing i as 300 q + s, the font size is s + 1, horizontal alignment q % 7 and vertical
    // alignment q / 7, so all 4100 looks differ, past the 4035 the message names.
    QTest::newRow("4100 cell formats") << Fill([](TqelXLSWorkbook& wb) {
        TqelXLSWorksheet& s = wb.AddSheet();
        for (int i = 0; i < 4100; ++i) {
            TqelXLSRange& r = s.AddRange(i % 200, i / 200, i % 200, i / 200);
            r.SetValue(QStringLiteral("x"));
            TqelXLSStyle look;
            look.font.size = 1 + i % 300;
            look.horizontalAlignment = quint8((i / 300) % 7);
            look.verticalAlignment = quint8(i / 2100);
            r.SetStyle(look);
        }
    }) << QStringLiteral("4035");
    // 600 distinct font sizes make 600 fonts, past 512.
    QTest::newRow("600 fonts") << Fill([](TqelXLSWorkbook& wb) {
        TqelXLSWorksheet& s = wb.AddSheet();
        for (int i = 0; i < 600; ++i) {
            TqelXLSRange& r = s.AddRange(0, i, 0, i);
            r.SetValue(QStringLiteral("x"));
            TqelXLSStyle look;
            look.font.size = 1 + i;
            r.SetStyle(look);
        }
    }) << QStringLiteral("512");
    QTest::newRow("picture past the last column") << Fill([](TqelXLSWorkbook& wb) {
        // Static, so the image outlives the lambda that hands over its address.
        static const QImage picture(4, 4, QImage::Format_RGB32);
        wb.AddSheet().AddImage(250, 0, 300, 2, &picture, true);
    }) << QStringLiteral("256");
}

void TestXlsReaders::limitsFailWithoutLeavingAFile() {
    QFETCH(std::function<void(TqelXLSWorkbook&)>, fill);
    QFETCH(QString, named);
    TqelXLSWorkbook wb;
    fill(wb);
    // Each data row writes its own file name, so a file left by one row cannot hide another.
    const QString fresh =
        m_dir.filePath(QStringLiteral("fresh-%1.xls").arg(QTest::currentDataTag()));
    QString message;
    // If Save does not throw, message stays empty and the check below fails.
    try {
        TqelExcelWriter().Save(wb, fresh);
    } catch (const kestrane::Error& e) {
        message = e.message();
    }
    QVERIFY2(message.contains(named), qPrintable(message));
    // The failing save must not create the file.
    QVERIFY(!QFile::exists(fresh));

    // An existing file at the path stays as it was.
    const QString existing = m_dir.filePath(QStringLiteral("existing.xls"));
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("previous export");
    }
    // The same failing workbook saved over an existing file throws, leaves its bytes as they were,
    // and leaves no other file whose name begins existing.xls.
    QVERIFY_THROWS_EXCEPTION(kestrane::Error, TqelExcelWriter().Save(wb, existing));
    QCOMPARE(fileBytes(existing), QByteArray("previous export"));
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("existing.xls*")}, QDir::Files).size(),
             1);
}

// The shared strings are cut into records of 8224 bytes. The first record holds the two counts
// (8 bytes), a string header (3 bytes) and then room for 4106 characters; a CONTINUE record
// holds its option byte and room for 4111. Each row places a character of two UTF-16 halves
// where a record ends; split between records, the halves no longer decode and the whole file
// is refused.
void TestXlsReaders::charactersBeyondTheBasicPlaneSurviveRecordEnds_data() {
    QTest::addColumn<QStringList>("texts");
    // 4105 characters leave room in the first record for one more UTF-16 unit, which the pair's
    // high half takes, so the low half falls into the next record.
    QTest::newRow("pair at the end of the first record")
        << QStringList{QString(4105, QChar(u'一')) + beyondTheBasicPlane(1) + QStringLiteral("尾")};
    // 4104 characters leave 5 bytes: the next header fits, with room for one half only.
    QTest::newRow("pair right after a header at a record end")
        << QStringList{QString(4104, QChar(u'一')), beyondTheBasicPlane(2)};
    // Each CONTINUE record holds an odd number of characters, so record ends fall after both even
    // and odd counts of units: 4106, then 8217, where a pair would be split.
    QTest::newRow("pairs across CONTINUE records") << QStringList{beyondTheBasicPlane(12000)};
}

void TestXlsReaders::charactersBeyondTheBasicPlaneSurviveRecordEnds() {
    QFETCH(QStringList, texts);
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    for (int i = 0; i < texts.size(); ++i)
        s.AddRange(0, i, 0, i).SetValue(texts[i]);
    const QString path =
        m_dir.filePath(QStringLiteral("beyond-%1.xls").arg(QTest::currentDataTag()));
    TqelExcelWriter().Save(wb, path);
    // The file must be read back at all, and then each text must match exactly.
    const QJsonObject out = check(path);
    QVERIFY(!out.isEmpty());
    const QJsonObject sheet = out[QStringLiteral("sheets")][0].toObject();
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(cellAt(sheet, i, 0)[3].toString(), texts[i]);
}

// A save that the system refuses names the file and gives the system's own cause; an earlier
// file at the path stays as it was and nothing is left beside it.
void TestXlsReaders::failedSavesNameTheFileAndTheSystemCause_data() {
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("cause");
    // No folder is created, so the save fails on the missing path; the null Undo restores nothing.
    QTest::newRow("missing folder") << Condition([](const QString&) { return nullptr; })
                                    << QStringLiteral("no/such/folder/out.xls") << ENOENT;
#ifdef Q_OS_LINUX
    QTest::newRow("read-only folder") << Condition([](const QString& folder) {
        // Every write permission is removed from the folder, then the thread's override is
        // dropped, so the refusal also happens when tests run as a super-user.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        return withoutFilePermissionOverride();
    }) << QStringLiteral("out.xls") << EACCES;
    // The disk takes the first 64 KiB of the file and then refuses.
    QTest::newRow("disk full part way")
        << Condition([](const QString&) { return withFileSizeLimit(64 * 1024); })
        << QStringLiteral("out.xls") << EFBIG;
#endif
}

void TestXlsReaders::failedSavesNameTheFileAndTheSystemCause() {
    QFETCH(Condition, condition);
    QFETCH(QString, file);
    QFETCH(int, cause);
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    // 4000 distinct texts of about nineteen characters, most of them CJK, make a stream well past
    // the 64 KiB the disk-full row lets through.
    for (int i = 0; i < 4000; ++i)
        s.AddRange(i % 4, i / 4, i % 4, i / 4)
            .SetValue(QStringLiteral("供应商名称 %1 食品饮料日用百货").arg(i));
    // Each row gets its own folder, so the listing at the end sees only that row's files.
    QTemporaryDir folder(m_dir.filePath(QStringLiteral("refused-XXXXXX")));
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(file);
    // Where the folder exists, an earlier export sits at the path and must survive.
    const bool earlier = QFileInfo(path).dir().exists();
    if (earlier) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("previous export");
    }
    QString message;
    {
        // The braces end the condition before any checks, so permissions, capabilities and limits
        // are back to normal when files are read.
        const Undo undo = condition(folder.path());
        try {
            TqelExcelWriter().Save(wb, path);
        } catch (const kestrane::Error& e) {
            message = e.message();
        }
    }
    // Gives the owner write access back so the folder can be listed and removed.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY2(message.contains(systemCause(cause)), qPrintable(message));
    if (earlier)
        QCOMPARE(fileBytes(path), QByteArray("previous export"));
    else
        QVERIFY(!QFile::exists(path));
    // Hidden files are listed too, so a temporary file left beside the target fails the check.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             earlier ? QStringList{file} : QStringList());
}

// A device that refuses every byte: the message names it and gives the system's cause.
void TestXlsReaders::fullDeviceNamesTheFileAndTheSystemCause() {
    // Every write to /dev/full fails with ENOSPC.
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        QSKIP("this system has no /dev/full");
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    for (int i = 0; i < 60000; ++i)
        s.AddRange(i % 6, i / 6, i % 6, i / 6).SetValue(QStringLiteral("文本%1").arg(i));
    QString message;
    try {
        // WriteStream writes straight into the open device with no path of its own, yet the
        // message must still name the device by its file name.
        TqelExcelWriter().WriteStream(wb, full);
    } catch (const kestrane::Error& e) {
        message = e.message();
    }
    QVERIFY2(message.contains(full.fileName()), qPrintable(message));
    QVERIFY2(message.contains(systemCause(ENOSPC)), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestXlsReaders)
#include "TestXlsReaders.moc"
