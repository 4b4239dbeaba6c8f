// The workbook model's own rules: names and titles, bounds, column and row objects, values.
#include "common/Error.h"
#include "export/xls/TqelXLSWorkbook.h"
#include "export/xls/XlsTextStore.h"

#include <QTest>

using namespace kestrane::xls;

class TestXlsModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleIsTrimmedAndCut_data();
    void titleIsTrimmedAndCut();
    void sheetNamesAreNumberedAndCut_data();
    void sheetNamesAreNumberedAndCut();
    void boundsFollowRangesColumnsAndRows();
    void columnAndRowObjectsAreFoundOrAppended();
    void invalidIndicesAreRefused();
    void pageBreaksAreListedOnce();
    void widthIsKeptWithinColumnLimit();
    void pixelConversionsRound();
    void setValueTurnsCrLfIntoLf();
    void cellKindFollowsValueType_data();
    void cellKindFollowsValueType();
    void rangeDefaults();
    void looksAreKeptOncePerWorkbook();
    void textsComeBackAsGiven_data();
    void textsComeBackAsGiven();
    void rangesFarOutOrMergedKeepTheirCorners();
    void rangesFindTheirSheetInEveryChunk();
    void imagesCopyOrBorrowThePicture();
};

void TestXlsModel::titleIsTrimmedAndCut_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default") << QString() << QString(); // marker: keep the default
    QTest::newRow("trimmed") << QStringLiteral("  报表  ") << QStringLiteral("报表");
    const QString seventy(70, QChar(u'汉'));
    QTest::newRow("cut to 66") << seventy << QString(66, QChar(u'汉'));
    // 65 letters then a surrogate pair: cutting at 66 would split the pair.
    const QString pair = QString(65, QChar(u'a')) + QString::fromUtf8("😀") + QStringLiteral("b");
    // The 66th and 67th UTF-16 units form one character, so the cut falls after 65 and drops the
    // whole pair together with the trailing b.
    QTest::newRow("pair kept whole") << pair << QString(65, QChar(u'a'));
}

void TestXlsModel::titleIsTrimmedAndCut() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    TqelXLSWorkbook wb;
    // A workbook whose title was never set reports qel_Report; TestXlsReaders finds the same text
    // as the saved file's user name.
    if (input.isNull()) {
        QCOMPARE(wb.Title(), QStringLiteral("qel_Report"));
        return;
    }
    wb.SetTitle(input);
    QCOMPARE(wb.Title(), expected);
}

void TestXlsModel::sheetNamesAreNumberedAndCut_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Sheet names are cut to 31 characters: these 40 digits keep their first 31.
    QTest::newRow("40 characters") << QStringLiteral("0123456789012345678901234567890123456789")
                                   << QStringLiteral("0123456789012345678901234567890");
    // Cutting 30 x's, two spaces and "tail" to 31 leaves one trailing space, which is then trimmed
    // away, so the cut comes before the trim.
    QTest::newRow("cut then trimmed")
        << (QString(30, QChar(u'x')) + QStringLiteral("  tail")) << QString(30, QChar(u'x'));
    QTest::newRow("chinese") << QStringLiteral(" 已勾兑验收单 ") << QStringLiteral("已勾兑验收单");
}

void TestXlsModel::sheetNamesAreNumberedAndCut() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    TqelXLSWorkbook wb;
    // Sheets are named Sheet plus their one-based position at the time they are added.
    QCOMPARE(wb.AddSheet().Name(), QStringLiteral("Sheet1"));
    TqelXLSWorksheet& second = wb.AddSheet();
    QCOMPARE(second.Name(), QStringLiteral("Sheet2"));
    QCOMPARE(second.Workbook(), &wb);
    second.SetName(input);
    QCOMPARE(second.Name(), expected);
    // Clear removes every sheet, and the numbering then starts again from Sheet1.
    wb.Clear();
    QCOMPARE(wb.SheetCount(), 0);
    QCOMPARE(wb.AddSheet().Name(), QStringLiteral("Sheet1"));
}

void TestXlsModel::boundsFollowRangesColumnsAndRows() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    // A sheet with nothing in it reports -1 for its bounds.
    QCOMPARE(s.Bounds().minColumn, -1);
    QCOMPARE(s.Bounds().maxRow, -1);
    // The arguments are left column, top row, right column, bottom row, so this rectangle covers
    // columns 3 to 4 and rows 5 to 7.
    s.AddRange(3, 5, 4, 7);
    QCOMPARE(s.Bounds().minColumn, 3);
    QCOMPARE(s.Bounds().minRow, 5);
    QCOMPARE(s.Bounds().maxColumn, 4);
    QCOMPARE(s.Bounds().maxRow, 7);
    // A column object widens only the column bounds, and a row object only the row bounds.
    s.ColAt(9);
    QCOMPARE(s.Bounds().maxColumn, 9);
    QCOMPARE(s.Bounds().maxRow, 7); // a column does not widen the rows
    s.RowAt(1);
    QCOMPARE(s.Bounds().minRow, 1);
    QCOMPARE(s.Bounds().minColumn, 3);
    s.AddRange(0, 2, 0, 2);
    QCOMPARE(s.Bounds().minColumn, 0);
    // A rectangle given backwards is taken as its first cell's column and row.
    TqelXLSRange& back = s.AddRange(6, 20, 5, 19);
    // Right and bottom come from the first pair (6, 20); the smaller second pair is ignored, so
    // the range is a single cell.
    QCOMPARE(back.Rect().right, 6);
    QCOMPARE(back.Rect().bottom, 20);
    QVERIFY(!back.IsMerged());
}

void TestXlsModel::columnAndRowObjectsAreFoundOrAppended() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    TqelXLSCol& c5 = s.ColAt(5);
    // A new column starts at width 2048 and a new row at height 255.
    QCOMPARE(c5.Width(), 2048);
    c5.SetWidth(3000);
    s.ColAt(2);
    // Looking up an index that already has an object returns that object, so changes made through
    // the first reference stay visible.
    QCOMPARE(&s.ColAt(5), &c5);
    QCOMPARE(s.ColAt(5).Width(), 3000);
    QCOMPARE(s.Columns().size(), size_t(2));
    QCOMPARE(s.Columns().back().Index(), 2); // appended at the end, not sorted
    TqelXLSRow& r = s.RowAt(4);
    QCOMPARE(r.Height(), 255);
    for (int i = 0; i < 1000; ++i)
        s.RowAt(i);
    QCOMPARE(&s.RowAt(4), &r); // still the same object after many more rows
    QCOMPARE(s.Rows().size(), size_t(1000));
    // FindRow gives null for an index with no row object instead of creating one.
    QCOMPARE(s.FindRow(999)->Index(), 999);
    QVERIFY(!s.FindRow(1000));
}

void TestXlsModel::invalidIndicesAreRefused() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    // Each negative index throws kestrane::Error before anything is added, so the bounds stay at
    // -1 and the range list stays empty.
    QVERIFY_THROWS_EXCEPTION(kestrane::Error, s.AddRange(-1, 0, 0, 0));
    QVERIFY_THROWS_EXCEPTION(kestrane::Error, s.AddRange(0, -3, 0, 0));
    QVERIFY_THROWS_EXCEPTION(kestrane::Error, s.ColAt(-1));
    QVERIFY_THROWS_EXCEPTION(kestrane::Error, s.RowAt(-1));
    QVERIFY_THROWS_EXCEPTION(kestrane::Error, s.AddPageBreak(-2));
    QCOMPARE(s.Bounds().maxRow, -1);
    QVERIFY(s.Ranges().empty());
}

void TestXlsModel::pageBreaksAreListedOnce() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    // A break already listed is ignored; the others keep the order in which they were first added,
    // not sorted.
    s.AddPageBreak(40);
    s.AddPageBreak(10);
    s.AddPageBreak(40);
    QCOMPARE(s.PageBreaks(), (QList<int>{40, 10}));
}

void TestXlsModel::widthIsKeptWithinColumnLimit() {
    TqelXLSCol c(0);
    // Widths above TqelXLSCol::MaxWidth are clamped to it, 65280 is kept as given, and a negative
    // width becomes 0.
    c.SetWidth(70000);
    QCOMPARE(c.Width(), TqelXLSCol::MaxWidth);
    c.SetWidth(65280);
    QCOMPARE(c.Width(), 65280);
    c.SetWidth(-5);
    QCOMPARE(c.Width(), 0);
}

void TestXlsModel::pixelConversionsRound() {
    // Without a GUI application the classic screen applies: "x" is 7 pixels, 96 dpi.
    TqelXLSCol c(0);
    // One 7-pixel character is 256 units wide, so 7 pixels give exactly 256.
    c.SetWidthPixels(7);
    QCOMPARE(c.Width(), 256);
    c.SetWidthPixels(10); // 2560 / 7 = 365.71
    // 365.71 rounds to the nearest unit, 366, rather than being truncated to 365.
    QCOMPARE(c.Width(), 366);
    c.SetWidthPixels(100000); // beyond a column's widest
    QCOMPARE(c.Width(), TqelXLSCol::MaxWidth);
    TqelXLSRow r(0);
    r.SetHeightPixels(17); // 17 * 1440 / 96 = 255
    QCOMPARE(r.Height(), 255);
    r.SetHeightPixels(1); // 15
    QCOMPARE(r.Height(), 15);
}

void TestXlsModel::setValueTurnsCrLfIntoLf() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& sheet = wb.AddSheet();
    TqelXLSRange& r = sheet.AddRange(0, 0, 0, 0);
    // Each CR LF pair becomes one LF, the doubled pair included; the lone CR before the last
    // character is kept.
    r.SetValue(QStringLiteral("第一行\r\n第二行\r\n\r\n末\r行"));
    QCOMPARE(r.Value().toString(), QStringLiteral("第一行\n第二行\n\n末\r行"));
    QCOMPARE(r.Value().typeId(), int(QMetaType::QString));
    // A double value keeps its type and is not turned into text.
    r.SetValue(12.5);
    QCOMPARE(r.Value().typeId(), int(QMetaType::Double));
    QCOMPARE(r.Value().toDouble(), 12.5);
    // Texts are kept in large shared blocks: one longer than a block, and many after it, each
    // come back whole and unchanged.
    const QString longText(XlsTextStore::BlockChars + 3, QChar(u'长'));
    TqelXLSRange& big = sheet.AddRange(1, 0, 1, 0);
    big.SetText(longText);
    std::vector<TqelXLSRange*> small;
    // A thousand texts of 300 repetitions, each repetition ending in CR LF, must all come back
    // with LF only.
    for (int i = 0; i < 1000; ++i) {
        small.push_back(&sheet.AddRange(2, i, 2, i));
        small.back()->SetText(QStringLiteral("第%1行\r\n").arg(i).repeated(300));
    }
    // The long text is compared after all later texts were stored, so none of them may have
    // overwritten its characters.
    QCOMPARE(big.Text(), QStringView(longText));
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(small[size_t(i)]->Value().toString(),
                 QStringLiteral("第%1行\n").arg(i).repeated(300));
}

void TestXlsModel::cellKindFollowsValueType_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("kind");
    const int text = int(TqelXLSRange::Kind::Text), number = int(TqelXLSRange::Kind::Number);
    // 16-bit, 32-bit, unsigned 8-bit, float and double values count as numbers, while a 64-bit
    // integer does not.
    QTest::newRow("short") << QVariant::fromValue<short>(-3) << QString() << number;
    QTest::newRow("int") << QVariant(42) << QString() << number;
    QTest::newRow("uchar") << QVariant::fromValue<uchar>(200) << QString() << number;
    QTest::newRow("float") << QVariant::fromValue<float>(1.5f) << QString() << number;
    QTest::newRow("double") << QVariant(2.25) << QString() << number;
    QTest::newRow("int64 is text") << QVariant(qlonglong(7)) << QString() << text;
    // A string that looks like a number stays text, and an empty QVariant is text as well.
    QTest::newRow("string") << QVariant(QStringLiteral("12")) << QString() << text;
    QTest::newRow("empty") << QVariant() << QString() << text;
    // A non-empty formula makes the cell a formula whatever its value; every other row passes an
    // empty formula, which leaves the kind to the value.
    QTest::newRow("formula wins") << QVariant(1) << QStringLiteral("A1+1")
                                  << int(TqelXLSRange::Kind::Formula);
}

void TestXlsModel::cellKindFollowsValueType() {
    QFETCH(QVariant, value);
    QFETCH(QString, formula);
    QFETCH(int, kind);
    TqelXLSWorkbook wb;
    TqelXLSRange& r = wb.AddSheet().AddRange(0, 0, 0, 0);
    r.SetValue(value);
    r.SetFormula(formula);
    QCOMPARE(int(r.CellKind()), kind);
    // Value and formula come back exactly as set, whichever kind was chosen.
    QCOMPARE(r.Value(), value);
    QCOMPARE(r.Formula(), formula);
}

void TestXlsModel::rangeDefaults() {
    TqelXLSWorkbook wb;
    // Two columns wide, so the range is merged.
    TqelXLSRange& r = wb.AddSheet().AddRange(1, 1, 2, 1);
    QVERIFY(r.IsMerged());
    QCOMPARE(r.Style().font.name, QStringLiteral("Arial"));
    QCOMPARE(r.Style().font.size, 10);
    QCOMPARE(r.Style().font.color, 0u);
    QCOMPARE(r.Style().horizontalAlignment, quint8(0));
    QCOMPARE(r.Style().verticalAlignment, quint8(2));
    QCOMPARE(r.Style().rotation, quint8(0));
    for (int i = 0; i < TqelXLSBorders::Count; ++i)
        QCOMPARE(r.Style().borders[i].lineStyle, quint8(0));
    // The page setup defaults are those of a freshly added sheet.
    const TqelXLSPageSetup& ps = wb.Sheet(0).PageSetup();
    QCOMPARE(ps.paperSize, 9);
    QCOMPARE(ps.leftMargin, 2.0);
    QCOMPARE(ps.topMargin, 2.5);
    QCOMPARE(ps.scalePercent, 100);
}

void TestXlsModel::looksAreKeptOncePerWorkbook() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& first = wb.AddSheet();
    TqelXLSWorksheet& second = wb.AddSheet();
    TqelXLSStyle bold;
    bold.font.style = TqelXLSFont::Bold;
    TqelXLSStyle framed;
    framed.borders[TqelXLSBorders::Left] = {0x123456, 1, 0};
    std::vector<TqelXLSRange*> ranges;
    for (int i = 0; i < 12; ++i) {
        // Ranges alternate between the two sheets, while looks are counted for the workbook as a
        // whole.
        TqelXLSRange& r = (i % 2 ? second : first).AddRange(0, i, 0, i);
        // Five looks in turn: more than the workbook's short memory of recent looks.
        TqelXLSStyle look = i % 3 ? bold : framed;
        look.fillForeground = quint32(i % 5);
        r.SetStyle(look);
        ranges.push_back(&r);
    }
    // The default look and the nine combinations of frame/bold and fill 0..4 that occur
    // (ranges 7, 10 and 11 repeat those of ranges 2, 5 and 1).
    QCOMPARE(wb.Styles().size(), size_t(10));
    for (int i = 0; i < 12; ++i) {
        // Each range reads back its own look even though equal looks are pooled.
        QCOMPARE(ranges[size_t(i)]->Style().font.style, quint8(i % 3 ? TqelXLSFont::Bold : 0));
        QCOMPARE(ranges[size_t(i)]->Style().fillForeground, quint32(i % 5));
    }
    // Ranges 1 and 11 have equal looks and so share one; giving range 1 a new look leaves
    // range 11 alone.
    QCOMPARE(&ranges[1]->Style(), &ranges[11]->Style());
    // SetStyle on a shared look must give range 1 its own entry rather than edit the pooled one,
    // which would also change range 11.
    TqelXLSStyle changed = ranges[1]->Style();
    changed.wrap = true;
    ranges[1]->SetStyle(changed);
    QVERIFY(ranges[1]->Style().wrap);
    QVERIFY(!ranges[11]->Style().wrap);
    QCOMPARE(ranges[11]->Style().fillForeground, 1u);
}

void TestXlsModel::textsComeBackAsGiven_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString eight = QStringLiteral("12345678");
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("");
    QTest::newRow("amount") << QStringLiteral("12.50") << QStringLiteral("12.50");
    QTest::newRow("eight latin-1") << eight << eight;
    QTest::newRow("nine latin-1") << QString(eight + u'9') << QString(eight + u'9');
    // Accented Latin-1 letters keep their values while CR LF still becomes LF.
    QTest::newRow("accents and CR LF") << QStringLiteral("café\r\nñ") << QStringLiteral("café\nñ");
    QTest::newRow("eight after CR LF") << QStringLiteral("ab\r\ncd\r\nefgh")
                                       << QStringLiteral("ab\ncd\nefgh");
    // The NUL sits inside the text and must survive, so a text does not end at its first zero
    // character.
    const QString withNul = QStringLiteral("a\rb") + QChar(0) + u'c';
    QTest::newRow("lone CR and NUL") << withNul << withNul;
    QTest::newRow("chinese") << QStringLiteral("食品") << QStringLiteral("食品");
    // The euro sign lies outside Latin-1.
    QTest::newRow("beyond latin-1") << QStringLiteral("€5") << QStringLiteral("€5");
    QTest::newRow("long") << QStringLiteral("供应商 “日用百货”").repeated(5)
                          << QStringLiteral("供应商 “日用百货”").repeated(5);
}

// Whether a text is held in its range or in the store, and whether an equal text given just
// before is shared: each range gives back its own text, also after another range sharing it
// got a new one.
void TestXlsModel::textsComeBackAsGiven() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& sheet = wb.AddSheet();
    TqelXLSRange& first = sheet.AddRange(0, 0, 0, 0);
    TqelXLSRange& other = sheet.AddRange(1, 0, 1, 0);
    TqelXLSRange& again = sheet.AddRange(2, 0, 2, 0);
    first.SetText(text);
    // A nearly equal text is given between the two equal ones.
    other.SetText(QString(text + u'x'));
    // The same text again, this time through SetValue, which applies the same CR LF rule.
    again.SetValue(text);
    QVERIFY(first.HoldsText());
    QCOMPARE(first.Text(), expected);
    QCOMPARE(first.Value(), QVariant(expected));
    QCOMPARE(first.ValueText(), expected);
    // Text with a ShortText buffer returns a view that may point into that buffer, so the buffer
    // must outlive the comparison.
    TqelXLSRange::ShortText scratch;
    QCOMPARE(again.Text(scratch), QStringView(expected));
    QCOMPARE(other.Text(), QString(expected + u'x'));
    // Giving first a new text must leave again unchanged, whether or not the two shared their
    // storage.
    first.SetText(QStringLiteral("新的文本"));
    QCOMPARE(again.Text(), expected);
    QCOMPARE(first.Text(), QStringLiteral("新的文本"));
}

void TestXlsModel::rangesFarOutOrMergedKeepTheirCorners() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    // The largest row and column a compact range holds; the rectangles sit on that edge, just past
    // it and across it.
    constexpr int row = TqelXLSRange::MaxCompactRow, column = TqelXLSRange::MaxCompactColumn;
    const std::vector<TqelXLSRect> rects{{column, row, column, row},
                                         {column + 1, 0, column + 1, 0},
                                         {0, row + 1, 0, row + 1},
                                         {3, 4, 5, 4},
                                         {2, 7, 2, 9},
                                         {column, row, column + 2, row + 3}};
    std::vector<TqelXLSRange*> ranges;
    TqelXLSStyle bold;
    bold.font.style = TqelXLSFont::Bold;
    for (const TqelXLSRect& r : rects) {
        ranges.push_back(&s.AddRange(r.left, r.top, r.right, r.bottom));
        ranges.back()->SetText(QStringLiteral("第%1格").arg(ranges.size()));
        ranges.back()->SetStyle(bold);
    }
    for (size_t i = 0; i < rects.size(); ++i) {
        const TqelXLSRect got = ranges[i]->Rect();
        QCOMPARE(got.left, rects[i].left);
        QCOMPARE(got.top, rects[i].top);
        QCOMPARE(got.right, rects[i].right);
        QCOMPARE(got.bottom, rects[i].bottom);
        // Only the last three rectangles span more than one cell, so only they are merged.
        QCOMPARE(ranges[i]->IsMerged(), i >= 3);
        QCOMPARE(ranges[i]->Text(), QStringLiteral("第%1格").arg(i + 1));
        QCOMPARE(ranges[i]->Style().font.style, quint8(TqelXLSFont::Bold));
    }
    // The last rectangle reaches three rows and two columns past the compact limit, and the bounds
    // take that up.
    QCOMPARE(s.Bounds().maxRow, row + 3);
    QCOMPARE(s.Bounds().maxColumn, column + 2);
}

// Ranges of two sheets filled in turn, more than one chunk of ranges each: every range reaches
// its own sheet's texts, looks and values.
void TestXlsModel::rangesFindTheirSheetInEveryChunk() {
    using Ranges = XlsChunkedList<TqelXLSRange, TqelXLSWorksheet>;
    TqelXLSWorkbook wb;
    std::array<TqelXLSWorksheet*, 2> sheets{&wb.AddSheet(), &wb.AddSheet()};
    std::array<TqelXLSStyle, 2> looks;
    looks[1].fillForeground = 0x00FF00;
    // Ten more ranges than one chunk holds, so each sheet's list spills into a second chunk.
    const int count = int(Ranges::ChunkSize) + 10;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 2; ++k) {
            // Ranges fill 17 columns per row, so index i lies in row i / 17; the two sheets take
            // turns, so their chunks are filled interleaved.
            TqelXLSRange& r = sheets[size_t(k)]->AddRange(i % 17, i / 17, i % 17, i / 17);
            r.SetStyle(looks[size_t(k)]);
            // Two ranges in three get text; every third gets a number, a double on sheet 0 and a
            // 64-bit integer on sheet 1.
            if (i % 3)
                r.SetText(QStringLiteral("表%1第%2号").arg(k).arg(i));
            else
                r.SetValue(k ? QVariant(qlonglong(i)) : QVariant(double(i)));
        }
    }
    for (int k = 0; k < 2; ++k) {
        const Ranges& ranges = sheets[size_t(k)]->Ranges();
        QCOMPARE(ranges.size(), size_t(count));
        // The indices checked sit at the start, on both sides of the chunk boundary and at the
        // end.
        for (int i : {0, 1, 2, int(Ranges::ChunkSize) - 1, int(Ranges::ChunkSize),
                      int(Ranges::ChunkSize) + 1, count - 1}) {
            const TqelXLSRange& r = ranges[size_t(i)];
            QCOMPARE(r.Rect().top, i / 17);
            // Sheet 1's green fill against sheet 0's default shows which sheet's look each range
            // reaches.
            QCOMPARE(r.Style().fillForeground, looks[size_t(k)].fillForeground);
            const QVariant expected = i % 3 ? QVariant(QStringLiteral("表%1第%2号").arg(k).arg(i))
                                      : k   ? QVariant(qlonglong(i))
                                            : QVariant(double(i));
            QCOMPARE(r.Value(), expected);
        }
    }
}

void TestXlsModel::imagesCopyOrBorrowThePicture() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // true makes the image keep its own copy; false keeps only the pointer.
    TqelImage& own = s.AddImage(1, 2, 3, 4, &picture, true);
    TqelImage& borrowed = s.AddImage(0, 0, 1, 1, &picture, false);
    // Repainting the source after both were added shows the copy still red while the borrowed
    // image points at the repainted one.
    picture.fill(Qt::blue);
    QVERIFY(own.OwnsPicture());
    QCOMPARE(own.Picture()->pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(!borrowed.OwnsPicture());
    QCOMPARE(borrowed.Picture(), &picture);
    // Line colour and horizontal anchor start at their defaults; endRow takes the fourth position
    // argument.
    QCOMPARE(own.lineColor, 0xFFFFFFu);
    QCOMPARE(own.anchorX, 0);
    QCOMPARE(own.endRow, 4);
    QCOMPARE(s.Images().Count(), 2);
}

QTEST_GUILESS_MAIN(TestXlsModel)
#include "TestXlsModel.moc"
