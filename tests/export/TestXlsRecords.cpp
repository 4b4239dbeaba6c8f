// The record stream byte by byte: order of the globals and sheet records, the fixed byte
// tables, cell XFs, row blocks, value records, palette, shared strings and record framing.
#include "XlsTestSupport.h"

#include "export/xls/TqelExcelWriter.h"
#include "export/xls/XlsPalette.h"

#include "common/Error.h"

#include <QBuffer>
#include <QTest>

#include <cstdlib>
#include <cstring>

using namespace kestrane::xls;
using namespace xlstest;

namespace {

// Collects the record ids in stream order so a whole section can be compared against an expected
// sequence with one QCOMPARE.
QList<quint16> ids(const QList<Record>& records) {
    QList<quint16> out;
    for (const Record& r : records)
        out.append(r.id);
    return out;
}

// The cell records (NUMBER, LABELSST, BLANK, MULBLANK) of a sheet as (row, column, id).
struct Cell {
    // Row and column are read from the record as unsigned 16-bit values; for a MULBLANK each
    // covered column becomes its own Cell with the same row.
    int row, column;
    quint16 id;
    // Index of the cell's XF record, usable directly as a position in the list of 0x00E0 records
    // of the globals.
    quint16 xf;
};
// Single-cell records hold row at offset 0, column at 2 and XF at 4. A MULBLANK holds the row, the
// first column, one XF per column from offset 4, and the last column in its final two bytes. For
// columns 2 to 3 the data is 10 bytes, so the last column is read at offset 8 and the XFs at 4 and
// 6. Any other record id is skipped.
QList<Cell> cells(const QList<Record>& sheet) {
    QList<Cell> out;
    for (const Record& r : sheet) {
        if (r.id == 0x0203 || r.id == 0x00FD || r.id == 0x0201) {
            out.append({u16(r.data, 0), u16(r.data, 2), r.id, u16(r.data, 4)});
        } else if (r.id == 0x00BE) {
            const int first = u16(r.data, 2), last = u16(r.data, r.data.size() - 2);
            for (int c = first; c <= last; ++c)
                out.append({u16(r.data, 0), c, r.id, u16(r.data, 4 + 2 * (c - first))});
        }
    }
    return out;
}

// Reassembles the shared strings from the SST and CONTINUE records; fails on a split header.
QStringList sharedStrings(const QList<Record>& globals, bool* headersWhole) {
    // Starts as true and is only ever cleared, so the caller can check it after reading every
    // string, even when no SST record is present.
    QStringList out;
    *headersWhole = true;
    int i = 0;
    // Only the first 0x00FC record is used; without one an empty list comes back.
    while (i < globals.size() && globals[i].id != 0x00FC)
        ++i;
    if (i == globals.size())
        return out;
    // The count read at offset 4 drives the loop, and the string data starts at offset 8, after
    // the two 32-bit counts.
    const quint32 count = u32(globals[i].data, 4);
    QByteArray data = globals[i].data;
    int at = 8;
    for (quint32 s = 0; s < count; ++s) {
        // A record that ends exactly between two strings is continued in the next record with no
        // option byte, so reading resumes at its offset 0.
        if (at >= data.size()) {
            data = globals[++i].data;
            at = 0;
        }
        // Fewer than three bytes left means the 16-bit length and the option byte of this string
        // are split across two records.
        if (data.size() - at < 3)
            *headersWhole = false;
        int remaining = u16(data, at);
        // Every string header must carry option byte 1, meaning 16-bit characters; anything else
        // clears the flag, but the characters are still read as 16-bit.
        if (quint8(data[at + 2]) != 1)
            *headersWhole = false;
        at += 3;
        QString text;
        for (;;) {
            // Takes as many whole 16-bit characters as this record still holds; an odd trailing
            // byte is left unread.
            const int take = std::min(remaining, int(data.size() - at) / 2);
            for (int k = 0; k < take; ++k)
                text.append(QChar(u16(data, at + 2 * k)));
            at += 2 * take;
            remaining -= take;
            // The string is complete only when all characters announced in its header have been
            // read.
            if (!remaining)
                break;
            ++i;
            // A string that runs past its record must go on in a CONTINUE record; if it does not,
            // the strings read so far are returned without the unfinished one.
            if (globals[i].id != 0x003C)
                return out;
            data = globals[i].data;
            if (quint8(data[0]) != 1) // each continuation repeats the option byte
                *headersWhole = false;
            // Characters in a continuation start after its leading option byte.
            at = 1;
        }
        out.append(text);
    }
    return out;
}

// Writes each value as two little-endian bytes, low byte first, so 360 becomes 68 01. Only the low
// 16 bits are kept, so -1 becomes FF FF.
QByteArray le16s(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    }
    return b;
}

} // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows that the slot
// of the same name without the suffix fetches with QFETCH.
class TestXlsRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyWorkbookHasTheFixedRecordsInOrder();
    void fixedByteTables();
    void fontsAreSharedAndWeighted();
    void cellXfBytesAndSharing();
    void twoByTwoRangeMakesValueBlankMulblankAndMerge();
    void numberLookingTexts_data();
    void numberLookingTexts();
    void numberValuesAreCorrectlyRounded();
    void numbersAndEmptyTexts();
    void sixtyOneRowsMakeTwoBlocks();
    void paletteTakesFreeEntries_data();
    void paletteTakesFreeEntries();
    void equalTextsAreNotMerged();
    void longStringsContinueWithTheOptionByte();
    void manyStringsKeepExtSstSmall();
    void mergedAreasSpreadOverRecords();
    void overlappingRangesNeverShareACell();
    void labelsPointAtTheirOwnTexts_data();
    void labelsPointAtTheirOwnTexts();
    void longTitleFitsTheWriteAccessRecord();
    void pageSetupPageBreaksAndColumns();
    void picturesAndLongRecordFraming();
    void pageBreaksStayWithinTheFormat();
    void refusedWritesAreErrors();
};

void TestXlsRecords::emptyWorkbookHasTheFixedRecordsInOrder() {
    TqelXLSWorkbook wb;
    wb.AddSheet();
    // The whole stream is parsed once; section -1 is then compared against the globals and section
    // 0 against the first sheet.
    const QList<Record> all = parse(streamOf(wb));
    const QList<Record> globals = section(all, -1);
    // One sheet with no cells gives the globals a fixed order: the leading records, then 4 fonts,
    // 8 number formats, 21 XFs and 6 styles added by the loops below, then the closing records.
    QList<quint16> expected{0x0809, 0x00E1, 0x00C1, 0x00E2, 0x005C, 0x0042, 0x0161, 0x01C0,
                            0x013D, 0x009C, 0x0019, 0x0012, 0x0013, 0x01AF, 0x01BC, 0x003D,
                            0x0040, 0x008D, 0x0022, 0x000E, 0x01B7, 0x00DA};
    for (int i = 0; i < 4; ++i)
        expected.append(0x0031);
    for (int i = 0; i < 8; ++i)
        expected.append(0x041E);
    for (int i = 0; i < 21; ++i)
        expected.append(0x00E0);
    for (int i = 0; i < 6; ++i)
        expected.append(0x0293);
    expected << 0x0160 << 0x0085 << 0x008C << 0x000A; // no PALETTE, no SST, no EXTSST
    QCOMPARE(ids(globals), expected);

    const QList<Record> sheet = section(all, 0);
    // The sheet's fixed records, from its BOF up to its closing 0x000A; an empty sheet has no ROW,
    // cell or DBCELL records between them.
    const QList<quint16> sheetIds{0x0809, 0x020B, 0x000D, 0x000C, 0x000F, 0x0011, 0x0010,
                                  0x005F, 0x002A, 0x002B, 0x0082, 0x0080, 0x0225, 0x0081,
                                  0x0014, 0x0015, 0x0083, 0x0084, 0x0026, 0x0027, 0x0028,
                                  0x0029, 0x00A1, 0x0055, 0x0200, 0x023E, 0x001D, 0x000A};
    QCOMPARE(ids(sheet), sheetIds);
    QCOMPARE(sheet[1].data, QByteArray(16, '\0'));  // INDEX: rows 0 and 0, no blocks
    QCOMPARE(sheet[24].data, QByteArray(14, '\0')); // DIMENSIONS all zero
    // BOUNDSHEET points at the sheet's BOF.
    const Record bound = withId(globals, 0x0085).first();
    // The BOUNDSHEET offset must equal the sheet BOF's position as found by the parser, so offsets
    // in the stream are absolute positions in the stream.
    QCOMPARE(qint64(u32(bound.data, 0)), sheet[0].pos);
    // After the 32-bit offset come four fixed bytes and then the default sheet name "Sheet1" as
    // 16-bit characters.
    QCOMPARE(bound.data.mid(4), hex("00 00 06 01") + le16s({'S', 'h', 'e', 'e', 't', '1'}));
    // The last sheet also ends with 0x000A, so the stream as a whole closes with that record.
    QCOMPARE(all.last().id, quint16(0x000A));
}

void TestXlsRecords::fixedByteTables() {
    TqelXLSWorkbook wb;
    wb.AddSheet();
    // Two sheets, so the second one shows the records of a sheet that is not selected.
    wb.AddSheet();
    const QList<Record> all = parse(streamOf(wb));
    const QList<Record> g = section(all, -1);
    QCOMPARE(g[0].data, hex("00 06 05 00 BB 0D CC 07 00 00 00 00 00 06 00 00"));
    QCOMPARE(withId(g, 0x00E1).first().data, hex("E4 04"));
    QCOMPARE(withId(g, 0x013D).first().data, hex("01 00 02 00"));
    QCOMPARE(withId(g, 0x009C).first().data, hex("0E 00"));
    QCOMPARE(withId(g, 0x003D).first().data, le16s({360, 30, 7454, 6240, 0x38, 0, 0, 1, 600}));
    QCOMPARE(withId(g, 0x000E).first().data, hex("01 00"));
    QCOMPARE(withId(g, 0x008C).first().data, hex("56 00 56 00"));
    const QByteArray writeAccess = withId(g, 0x005C).first().data;
    // The 0x005C record is always 112 bytes: a 3-byte header, the default title "qel_Report" as 10
    // characters (20 bytes), then 112 - 23 = 89 spaces.
    QCOMPARE(writeAccess.size(), 112);
    QCOMPARE(writeAccess.left(3 + 20),
             hex("0A 00 01") + le16s({'q', 'e', 'l', '_', 'R', 'e', 'p', 'o', 'r', 't'}));
    QCOMPARE(writeAccess.mid(23), QByteArray(112 - 23, ' '));

    // Only selected XFs among the 21 fixed ones are checked byte for byte; the others are covered
    // by the record count in the first test.
    const QList<Record> xfs = withId(g, 0x00E0);
    QCOMPARE(xfs[0].data, hex("00 00 00 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"));
    QCOMPARE(xfs[2].data, hex("01 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"));
    QCOMPARE(xfs[3].data, hex("02 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"));
    QCOMPARE(xfs[14].data, hex("00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"));
    QCOMPARE(xfs[15].data, hex("00 00 00 00 01 00 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"));
    QCOMPARE(xfs[17].data, hex("01 00 B6 00 F5 FF 20 00 00 F8 00 00 00 00 00 00 00 00 C0 20"));
    QCOMPARE(xfs[20].data, hex("01 00 B5 00 F5 FF 20 00 00 F8 00 00 00 00 00 00 00 00 C0 20"));

    const QList<Record> styles = withId(g, 0x0293);
    const QByteArray expectedStyles[] = {hex("10 80 04 FF"), hex("11 80 07 FF"),
                                         hex("00 80 00 FF"), hex("12 80 05 FF"),
                                         hex("13 80 03 FF"), hex("14 80 06 FF")};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(styles[i].data, expectedStyles[i]);

    const QList<Record> formats = withId(g, 0x041E);
    // The format indices in the order their records appear, which is not ascending.
    const QList<int> formatIndex{5, 6, 7, 8, 42, 41, 44, 43};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(int(u16(formats[i].data, 0)), formatIndex[i]);
        const int len = u16(formats[i].data, 2);
        // Each format record is a 2-byte index, a 2-byte character count, one option byte and two
        // bytes per character, hence 5 + 2 * len.
        QCOMPARE(formats[i].data.size(), 5 + 2 * len);
        QString text;
        for (int k = 0; k < len; ++k)
            text.append(QChar(u16(formats[i].data, 5 + 2 * k)));
        // Every built-in format text must contain the Cyrillic letter "р".
        QVERIFY2(text.contains(QStringLiteral("р")), qPrintable(text));
    }
    // The second format's stored length must match this exact format text, so the text itself is
    // pinned down through its length.
    QCOMPARE(u16(formats[1].data, 2),
             quint16(QStringLiteral("#,##0\"р.\";[Red]\\-#,##0\"р.\"").size()));

    const QList<Record> sheet1 = section(all, 1);
    // The BOF of a sheet differs from the BOF of the globals in its second 16-bit word.
    QCOMPARE(sheet1[0].data, hex("00 06 10 00 BB 0D CC 07 00 00 00 00 00 00 00 00"));
    // The eight bytes of record 0x0010 are fixed, checked byte for byte.
    QCOMPARE(withId(sheet1, 0x0010).first().data, hex("FC A9 F1 D2 4D 62 50 3F"));
    QCOMPARE(withId(sheet1, 0x0225).first().data, hex("00 00 FF 00"));
    QCOMPARE(withId(sheet1, 0x0081).first().data, hex("C1 04"));
    QCOMPARE(withId(sheet1, 0x0014).first().data, QByteArray());
    QCOMPARE(withId(sheet1, 0x001D).first().data,
             hex("03 00 00 00 00 00 00 01 00 00 00 00 00 00 00"));
    // Only the first sheet is selected.
    QCOMPARE(withId(section(all, 0), 0x023E).first().data,
             hex("B6 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"));
    // The second sheet differs from the first only in the second byte of 0x023E.
    QCOMPARE(withId(sheet1, 0x023E).first().data,
             hex("B6 04 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"));
    // SETUP with the defaults: A4, 100 %, page 1, fit 1 x 1, portrait.
    QCOMPARE(withId(sheet1, 0x00A1).first().data,
             hex("09 00 64 00 01 00 01 00 01 00 02 00 00 00 00 00") + QByteArray(16, '\0') +
                 hex("00 00"));
    // The 0x0028 record holds a single 64-bit float, 2.5.
    QCOMPARE(f64(withId(sheet1, 0x0028).first().data, 0), 2.5);
}

void TestXlsRecords::fontsAreSharedAndWeighted() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    TqelXLSRange& plain = s.AddRange(0, 0, 0, 0);
    plain.SetValue(QStringLiteral("a"));
    // The second range in row 1 carries every font attribute at once, a non-Latin name and a
    // non-default charset, so each font field differs from the defaults.
    TqelXLSRange& bold = s.AddRange(1, 0, 1, 0);
    bold.SetValue(QStringLiteral("b"));
    TqelXLSStyle boldLook;
    boldLook.font.style =
        TqelXLSFont::Bold | TqelXLSFont::Italic | TqelXLSFont::Underline | TqelXLSFont::StrikeOut;
    boldLook.font.name = QStringLiteral("宋体");
    boldLook.font.size = 12;
    boldLook.font.charset = 134;
    boldLook.font.color = 0x0000FF; // red
    bold.SetStyle(boldLook);
    TqelXLSRange& plainAgain = s.AddRange(2, 0, 2, 0);
    plainAgain.SetValue(QStringLiteral("c"));

    // The three ranges have only two distinct looks, so only two fonts are added after the four
    // leading ones.
    const QList<Record> all = parse(streamOf(wb));
    const QList<Record> fonts = withId(section(all, -1), 0x0031);
    QCOMPARE(fonts.size(), 6); // four leading fonts, then the two distinct range fonts
    for (int i = 0; i < 4; ++i)
        QCOMPARE(fonts[i].data, fonts[0].data);
    // Leading: Arial 10 pt, window-text colour (black, index 8), weight 100, default charset.
    QCOMPARE(fonts[0].data, hex("C8 00 00 00 08 00 64 00 00 00 00 00 01 00 05 01") +
                                le16s({'A', 'r', 'i', 'a', 'l'}));
    // A range with the default look gets its own font record, byte-equal to the leading font.
    QCOMPARE(fonts[4].data, fonts[0].data); // the range's black Arial
    const QByteArray b = fonts[5].data;
    // Heights are stored in twentieths of a point: 12 pt gives 240, as 10 pt gives 200 (C8) in the
    // leading font.
    QCOMPARE(u16(b, 0), quint16(240));
    QCOMPARE(u16(b, 2), quint16(0x000A)); // italic + strike-out
    QCOMPARE(u16(b, 4), quint16(10));     // red
    // Bold raises the weight word to 1000, against 100 in the leading font.
    QCOMPARE(u16(b, 6), quint16(1000));
    QCOMPARE(quint8(b[10]), quint8(1));   // underline
    QCOMPARE(quint8(b[12]), quint8(134)); // charset
    QCOMPARE(quint8(b[14]), quint8(2));   // name length
    // 16 fixed bytes plus two 16-bit characters for the two-character name.
    QCOMPARE(b.size(), 16 + 4);
    QCOMPARE(QChar(u16(b, 16)), QChar(u'宋'));

    // The ranges' XFs point at fonts 5, 6, 5 (list position + 1; index 4 is never used).
    const QList<Record> xfs = withId(section(all, -1), 0x00E0);
    const QList<Cell> c = cells(section(all, 0));
    QCOMPARE(c.size(), 3);
    QCOMPARE(u16(xfs[c[0].xf].data, 0), quint16(5));
    QCOMPARE(u16(xfs[c[1].xf].data, 0), quint16(6));
    // The third range has the same look as the first, so it reuses that XF rather than adding a
    // new one.
    QCOMPARE(c[2].xf, c[0].xf);
}

void TestXlsRecords::cellXfBytesAndSharing() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    TqelXLSRange& one = s.AddRange(0, 0, 0, 0);
    one.SetValue(QStringLiteral("x"));
    // This range covers columns 1 and 2 of row 0, so it is merged and its second cell is written
    // right after its first.
    TqelXLSRange& framed = s.AddRange(1, 0, 2, 0);
    framed.SetValue(QStringLiteral("y"));
    TqelXLSStyle look;
    look.horizontalAlignment = 3;
    look.verticalAlignment = 1;
    look.wrap = true;
    look.rotation = 90;
    look.borders[TqelXLSBorders::Left] = {0x0000FF, 1, 0};       // thin red
    look.borders[TqelXLSBorders::Right] = {0xFF0000, 3, 0};      // dashed blue
    look.borders[TqelXLSBorders::Top] = {0x00FF00, 4, 0};        // dotted lime
    look.borders[TqelXLSBorders::Bottom] = {0x000000, 11, 0};    // dash-dot-dot black
    look.borders[TqelXLSBorders::DiagonalUp] = {0x00FFFF, 1, 0}; // never written
    look.fillPattern = TqelXLSStyle::PatternSolid;
    look.fillForeground = 0xFFFF00; // aqua
    look.fillBackground = 0xFFFFFF;
    framed.SetStyle(look);
    // Same look as the first range, so no new XF is added for it.
    TqelXLSRange& same = s.AddRange(0, 1, 0, 1);
    same.SetValue(QStringLiteral("z"));

    const QList<Record> all = parse(streamOf(wb));
    const QList<Record> xfs = withId(section(all, -1), 0x00E0);
    // The 21 fixed XFs, then one per distinct range look.
    QCOMPARE(xfs.size(), 15 + 6 + 2); // the third range shares the first one's XF
    // One cell, default look: font 5, General, bottom alignment, attribute word FC00, no
    // borders, fill colours black (index 8) as mapped.
    QCOMPARE(xfs[21].data, hex("05 00 00 00 01 00 20 00 00 FC 00 00 00 00 00 00 00 00 08 04"));
    // Merged, right + centre + wrap, rotated 90: borders left 1, right 3, top 4, bottom 11;
    // colours red 10, blue 12, lime 11, black 8; solid aqua 15 on white 9.
    QByteArray expected;
    expected += hex("05 00 00 00 01 00");
    // Horizontal alignment 3 in the low three bits, wrap as 8, vertical alignment 1 shifted left
    // by 4: 3 + 8 + 16 = 0x1B.
    expected += char(3 | 8 | (1 << 4));
    expected += char(90);
    expected += hex("20 FC");
    // The four border styles take 4 bits each: left 1, right 3 << 4, top 4 << 8, bottom 11 << 12,
    // giving 0xB431. The next word holds left colour 10 and right colour 12 << 7, which is 1546.
    expected += le16s({1 | (3 << 4) | (4 << 8) | (11 << 12), 10 | (12 << 7)});
    // Top colour 11, bottom colour 8 shifted by 7, and the solid fill pattern 1 at bit 26, written
    // below as two 16-bit halves. Nothing in these words comes from the diagonal border.
    const quint32 tb = 11 | (8 << 7) | (1u << 26);
    // Fill foreground 15 and background 9 << 7, which is 1167.
    expected += le16s({int(tb & 0xFFFF), int(tb >> 16), 15 | (9 << 7)});
    QCOMPARE(xfs[22].data, expected);
    // Cells come row by row: (0,0) first range, (0,1) and (0,2) the merged range, (1,0) the third
    // range.
    const QList<Cell> c = cells(section(all, 0));
    QCOMPARE(c[0].xf, quint16(21));
    QCOMPARE(c[1].xf, quint16(22));
    QCOMPARE(c[2].xf, quint16(22)); // the merged area's second cell
    QCOMPARE(c[3].xf, quint16(21));
}

void TestXlsRecords::twoByTwoRangeMakesValueBlankMulblankAndMerge() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    // Arguments are first column, first row, last column, last row, so this covers rows 3 to 4 and
    // columns 2 to 3.
    TqelXLSRange& r = s.AddRange(2, 3, 3, 4);
    r.SetValue(QStringLiteral("合并"));
    const QList<Record> sheet = section(parse(streamOf(wb)), 0);
    const QList<Cell> c = cells(sheet);
    QCOMPARE(c.size(), 4);
    // Only the area's first cell holds the label; its other cells are written as formatted blanks.
    QCOMPARE(c[0].id, quint16(0x00FD));
    QCOMPARE((QList<int>{c[0].row, c[0].column}), (QList<int>{3, 2}));
    QCOMPARE(c[1].id, quint16(0x0201));
    QCOMPARE((QList<int>{c[1].row, c[1].column}), (QList<int>{3, 3}));
    // The two cells of row 4 come as one MULBLANK, which cells() splits into c[2] and c[3].
    QCOMPARE(c[2].id, quint16(0x00BE));
    QCOMPARE((QList<int>{c[2].row, c[2].column, c[3].row, c[3].column}), (QList<int>{4, 2, 4, 3}));
    const QList<Record> merged = withId(sheet, 0x00E5);
    QCOMPARE(merged.size(), 1);
    // One merged area: count 1, then first row 3, last row 4, first column 2, last column 3.
    QCOMPARE(merged[0].data, le16s({1, 3, 4, 2, 3}));
    const QList<Record> rows = withId(sheet, 0x0208);
    QCOMPARE(rows.size(), 2);
    // Each ROW record gives its row, first column 2 and last column plus one (4), then the default
    // height 255.
    QCOMPARE(rows[0].data, le16s({3, 2, 4, 255, 0, 0, 0, 0}));
    // DIMENSIONS holds rows 3 up to 5 (exclusive) as 32-bit values, then columns 2 up to 4
    // (exclusive).
    QCOMPARE(withId(sheet, 0x0200).first().data, hex("03 00 00 00 05 00 00 00 02 00 04 00 00 00"));
}

void TestXlsRecords::numberLookingTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    // A row marked as a number must end up as a NUMBER record holding the given value; any other
    // row stays a LABELSST.
    QTest::newRow("leading zeros") << "000123" << true << 123.0;
    QTest::newRow("negative") << "-5" << true << -5.0;
    QTest::newRow("spaces around") << "  12  " << true << 12.0;
    QTest::newRow("decimals") << "12.50" << true << 12.5;
    QTest::newRow("trailing stop") << "7." << true << 7.0;
    QTest::newRow("leading stop") << "-.25" << true << -0.25;
    QTest::newRow("lone minus") << "-" << false << 0.0;
    QTest::newRow("grouping") << "1,234" << false << 0.0;
    QTest::newRow("inner minus") << "1-2" << false << 0.0;
    QTest::newRow("two stops") << "1.2.3" << false << 0.0;
    QTest::newRow("two minus") << "--1" << false << 0.0;
    QTest::newRow("exponent") << "1e5" << false << 0.0;
    QTest::newRow("full-width digits") << "１２" << false << 0.0;
    // 400 nines overflow a double, so the text is not turned into a number.
    QTest::newRow("too large for a double") << QString(400, QChar(u'9')) << false << 0.0;
    // A value below what a double can represent is likewise kept as text instead of turning into
    // zero.
    QTest::newRow("too small for a double")
        << QStringLiteral("0.") + QString(400, QChar(u'0')) + QStringLiteral("1") << false << 0.0;
    // Only ordinary spaces around the text are dropped; any other blank is part of the text.
    QTest::newRow("tab before") << "\t5" << false << 0.0;
    QTest::newRow("line feed after") << "5\n" << false << 0.0;
    QTest::newRow("ideographic space") << QStringLiteral("\u30005") << false << 0.0;
    QTest::newRow("no-break space") << QStringLiteral("5\u00A0") << false << 0.0;
    // Length alone does not make a text: long digit runs that fit a double are numbers.
    QTest::newRow("450 leading zeros")
        << QString(450, QChar(u'0')) + QStringLiteral("123") << true << 123.0;
    QTest::newRow("500 trailing zeros")
        << QStringLiteral("-0.25") + QString(500, QChar(u'0')) << true << -0.25;
}

void TestXlsRecords::numberLookingTexts() {
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(double, value);
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    s.AddRange(0, 0, 0, 0).SetValue(text);
    const QList<Record> all = parse(streamOf(wb));
    const QList<Record> sheet = section(all, 0);
    bool whole = false;
    // The text keeps its shared string either way.
    QCOMPARE(sharedStrings(section(all, -1), &whole), QStringList{text});
    if (number) {
        const QList<Record> n = withId(sheet, 0x0203);
        QCOMPARE(n.size(), 1);
        // A NUMBER record holds its 64-bit value at offset 6, after row, column and XF.
        QCOMPARE(f64(n[0].data, 6), value);
        QVERIFY(withId(sheet, 0x00FD).isEmpty());
    } else {
        const QList<Record> l = withId(sheet, 0x00FD);
        QCOMPARE(l.size(), 1);
        // The LABELSST index at offset 6 points at string 0, the only one in the SST.
        QCOMPARE(u32(l[0].data, 6), 0u);
        QVERIFY(withId(sheet, 0x0203).isEmpty());
    }
}

// Number-looking texts of every length and decimal position become exactly the double the C
// library reads from them (bit for bit, not nearly).
void TestXlsRecords::numberValuesAreCorrectlyRounded() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    QStringList texts{QStringLiteral("0.1"),
                      QStringLiteral("0.3"),
                      QStringLiteral("123456789012345"),
                      QStringLiteral("1234567890123456"),
                      QStringLiteral("9007199254740993"),
                      QStringLiteral("0.0000000000000000000001"),
                      QStringLiteral("0.00000000000000000000001"),
                      QStringLiteral("-0"),
                      QStringLiteral("99999999999999.95"),
                      QStringLiteral("-000.000123450")};
    // Fixed seed, so every run builds the same 3000 texts.
    quint64 seed = 12345;
    // A linear congruential step; the bits above bit 33 are reduced modulo n, giving 0 to n - 1.
    auto next = [&seed](int n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return int((seed >> 33) % quint64(n));
    };
    while (texts.size() < 3000) {
        // About one text in four starts with a minus sign.
        QString t = next(4) == 0 ? QStringLiteral("-") : QString();
        const int length = 1 + next(24);
        // next(length + 2) - 1 gives -1 to length; both -1 and length leave the text without a
        // full stop, since the loop only reaches i = length - 1, and 0 puts the stop first, as in
        // ".5".
        const int stop = next(length + 2) - 1; // -1: no full stop
        for (int i = 0; i < length; ++i) {
            if (i == stop)
                t += QLatin1Char('.');
            t += QLatin1Char(char('0' + next(10)));
        }
        texts << t;
    }
    // Each text goes into its own column of row 0, so the NUMBER records come out in text order.
    for (int i = 0; i < texts.size(); ++i)
        s.AddRange(0, i, 0, i).SetValue(texts[i]);
    const QList<Record> numbers = withId(section(parse(streamOf(wb)), 0), 0x0203);
    // Every generated text is number-looking, so each one must give exactly one NUMBER record.
    QCOMPARE(numbers.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        // strtod on the same text is the reference value.
        const double expected = std::strtod(texts[i].toLatin1().constData(), nullptr);
        const double written = f64(numbers[i].data, 6);
        // Comparing bits rather than values makes "-0" require a negative zero and rules out any
        // value one unit of precision off.
        QVERIFY2(std::memcmp(&expected, &written, sizeof(double)) == 0,
                 qPrintable(texts[i] + QStringLiteral(" -> %1").arg(written, 0, 'g', 17)));
    }
}

void TestXlsRecords::numbersAndEmptyTexts() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    s.AddRange(0, 0, 0, 0).SetValue(0.1 + 0.2); // written exactly, no SST entry
    // An empty text gives a BLANK cell and adds no shared string.
    s.AddRange(1, 0, 1, 0).SetValue(QString()); // empty text: formatted blank cell
    s.AddRange(2, 0, 2, 0).SetValue(qQNaN());   // no finite value: kept as its text
    // A lone space is not number-looking, so it stays a label.
    s.AddRange(3, 0, 3, 0).SetValue(QStringLiteral(" "));
    const QList<Record> all = parse(streamOf(wb));
    const QList<Cell> c = cells(section(all, 0));
    QCOMPARE(c.size(), 4);
    QCOMPARE(c[0].id, quint16(0x0203));
    QCOMPARE(f64(withId(section(all, 0), 0x0203).first().data, 6), 0.1 + 0.2);
    QCOMPARE(c[1].id, quint16(0x0201));
    QCOMPARE(c[2].id, quint16(0x00FD));
    QCOMPARE(c[3].id, quint16(0x00FD));
    bool whole = false;
    const QStringList strings = sharedStrings(section(all, -1), &whole);
    // Only the NaN's text and the space become shared strings, in that order.
    QCOMPARE(strings.size(), 2);
    QCOMPARE(strings[1], QStringLiteral(" "));
    const QList<Record> labels = withId(section(all, 0), 0x00FD);
    // The NaN label comes first and points at string 0; the space points at string 1.
    QCOMPARE(u32(labels[0].data, 6), 0u);
    QCOMPARE(u32(labels[1].data, 6), 1u);
}

void TestXlsRecords::sixtyOneRowsMakeTwoBlocks() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    // Rows 2 to 62, three cells each; odd rows get digit texts, written as NUMBER, and even rows
    // get labels.
    for (int r = 0; r < 61; ++r)
        for (int col = 0; col < 3; ++col)
            s.AddRange(col, r + 2, col, r + 2)
                .SetValue(r % 2 ? QString::number(r) : QStringLiteral("行%1").arg(r));
    // Row 5 is the fourth row written, so its ROW record is rows[3].
    s.RowAt(5).SetHeight(400);
    const QByteArray stream = streamOf(wb);
    const QList<Record> sheet = section(parse(stream), 0);
    const QList<Record> dbcells = withId(sheet, 0x00D7);
    // A block holds at most 60 rows here, so 61 rows need two blocks and two DBCELL records.
    QCOMPARE(dbcells.size(), 2);
    const Record index = withId(sheet, 0x020B).first();
    // INDEX grows by one 32-bit DBCELL position per block, 16 + 4 * 2 bytes.
    QCOMPARE(index.data.size(), 16 + 8);
    QCOMPARE(u32(index.data, 4), 2u);
    // First row 2 and last row plus one, 63.
    QCOMPARE(u32(index.data, 8), 63u);
    QCOMPARE(qint64(u32(index.data, 16)), dbcells[0].pos);
    QCOMPARE(qint64(u32(index.data, 20)), dbcells[1].pos);
    // A DBCELL is a 32-bit offset back to its first ROW record plus one 16-bit offset per row of
    // the block, 60 in the first and 1 in the second.
    QCOMPARE(dbcells[0].data.size(), 4 + 2 * 60);
    QCOMPARE(dbcells[1].data.size(), 4 + 2);

    const QList<Record> rows = withId(sheet, 0x0208);
    QCOMPARE(rows.size(), 61);
    QCOMPARE(u16(rows[3].data, 6), quint16(400)); // row 5 has its own height
    // Row 5 also carries 0x40 at offset 12, which rows of default height do not.
    QCOMPARE(u16(rows[3].data, 12), quint16(0x40));
    QCOMPARE(u16(rows[4].data, 6), quint16(255));
    // Each block: the ROW records, then the cells, then DBCELL; its offsets lead back to the
    // block's first ROW record and to each row's first cell record.
    for (int b = 0; b < 2; ++b) {
        const Record& db = dbcells[b];
        // The DBCELL's first word is the distance back from the DBCELL to its block's first ROW
        // record.
        const qint64 firstRow = db.pos - u32(db.data, 0);
        QCOMPARE(firstRow, rows[b * 60].pos);
        const int n = (db.data.size() - 4) / 2;
        // Each ROW record here takes 20 bytes, a 4-byte header plus 16 bytes of data, so this is
        // where the second one starts; the first row offset is counted from there.
        qint64 at = firstRow + 20; // the block's second ROW record
        for (int k = 0; k < n; ++k) {
            // Each following offset is added to the previous row's first cell, so at steps from
            // one row's first cell to the next.
            at += u16(db.data, 4 + 2 * k);
            QVERIFY(at < stream.size());
            const quint16 id = u16(stream, int(at));
            QVERIFY2(id == 0x0203 || id == 0x00FD, qPrintable(QString::number(id, 16)));
            // In the raw stream the record data starts after the 4-byte header, so offset 4 is the
            // row and offset 6 the column.
            QCOMPARE(int(u16(stream, int(at) + 4)), 2 + b * 60 + k); // that row's first cell
            QCOMPARE(int(u16(stream, int(at) + 6)), 0);
        }
    }
}

void TestXlsRecords::paletteTakesFreeEntries_data() {
    QTest::addColumn<QList<quint32>>("colours"); // font colours of successive ranges
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<bool>("changed");
    QTest::newRow("only known colours")
        << QList<quint32>{0x000000, 0x0000FF, 0xFF9999} << QList<int>{8, 10, 24} << false;
    QTest::newRow("one new colour") << QList<quint32>{0x123456} << QList<int>{24} << true;
    QTest::newRow("two new colours")
        << QList<quint32>{0x123456, 0x654321} << QList<int>{24, 25} << true;
    // 0xFF9999 is the default entry 24 and in use, so a new colour skips it.
    QTest::newRow("entry in use is kept")
        << QList<quint32>{0xFF9999, 0x123456} << QList<int>{24, 25} << true;
    // A system colour word resolves to index 9 without changing the palette.
    QTest::newRow("system window colour") << QList<quint32>{0xFF000005} << QList<int>{9} << false;
}

void TestXlsRecords::paletteTakesFreeEntries() {
    QFETCH(QList<quint32>, colours);
    QFETCH(QList<int>, indices);
    QFETCH(bool, changed);
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    for (int i = 0; i < colours.size(); ++i) {
        TqelXLSRange& r = s.AddRange(i, 0, i, 0);
        r.SetValue(QStringLiteral("t"));
        TqelXLSStyle look;
        look.font.color = colours[i];
        r.SetStyle(look);
    }
    const QList<Record> globals = section(parse(streamOf(wb)), -1);
    const QList<Record> fonts = withId(globals, 0x0031);
    // Each colour differs, so each range adds its own font after the four leading ones.
    QCOMPARE(fonts.size(), 4 + colours.size());
    for (int i = 0; i < colours.size(); ++i)
        QCOMPARE(int(u16(fonts[4 + i].data, 4)), indices[i]);
    const QList<Record> palette = withId(globals, 0x0092);
    QCOMPARE(palette.size(), changed ? 1 : 0);
    if (!changed)
        return;
    QCOMPARE(palette[0].data.size(), 2 + 56 * 4);
    QCOMPARE(u16(palette[0].data, 0), quint16(56));
    for (int i = 0; i < colours.size(); ++i) {
        // The palette's entries start at index 8 after its 2-byte count, so index 24 sits at 2 + 4
        // * 16 = 66.
        const int at = 2 + 4 * (indices[i] - 8);
        // The palette stores the resolved colour, checked as two 16-bit halves of one
        // little-endian 32-bit word.
        const quint32 c = XlsPalette::resolveSystemColor(colours[i]);
        QCOMPARE(palette[0].data.mid(at, 4), le16s({int(c & 0xFFFF), int(c >> 16)}));
    }
    // Untouched entries keep the default colours.
    const quint32 black = XlsPalette::defaults()[0];
    // Entry 8, the first one, still holds the first default colour.
    QCOMPARE(u32(palette[0].data, 2), black);
}

void TestXlsRecords::equalTextsAreNotMerged() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    for (int i = 0; i < 3; ++i)
        s.AddRange(i, 0, i, 0).SetValue(QStringLiteral("同一文本"));
    const QList<Record> all = parse(streamOf(wb));
    const QList<Record> g = section(all, -1);
    const Record sst = withId(g, 0x00FC).first();
    // Total and unique string counts are both 3: equal texts are not deduplicated.
    QCOMPARE(u32(sst.data, 0), 3u);
    QCOMPARE(u32(sst.data, 4), 3u);
    bool whole = false;
    QCOMPARE(sharedStrings(g, &whole), QStringList(3, QStringLiteral("同一文本")));
    const QList<Record> labels = withId(section(all, 0), 0x00FD);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(u32(labels[i].data, 6), quint32(i));
    const Record ext = withId(g, 0x00FF).first();
    // EXTSST is a 2-byte bucket size and 8 bytes per bucket; three strings fit in one bucket of 8.
    QCOMPARE(ext.data.size(), 2 + 8);
    QCOMPARE(u16(ext.data, 0), quint16(8));
    // The first string starts after the 4-byte record header and the two 32-bit counts.
    QCOMPARE(qint64(u32(ext.data, 2)), sst.pos + 12); // first string after the two counts
    // The in-record offset, 12, is counted from the start of the record header, not from the start
    // of its data.
    QCOMPARE(u16(ext.data, 6), quint16(12));
}

void TestXlsRecords::longStringsContinueWithTheOptionByte() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    QStringList texts;
    // Lengths chosen so record ends fall inside strings, right after them and near a header.
    const QList<int> lengths{5000, 4000, 4105, 1, 8000, 12000, 2, 4109, 32767};
    for (int i = 0; i < lengths.size(); ++i) {
        QString t;
        // Characters cycle through 500 consecutive CJK code points, shifted by i so that no two
        // texts are equal.
        for (int k = 0; k < lengths[i]; ++k)
            t.append(QChar(u'一' + (k + i) % 500));
        texts.append(t);
        s.AddRange(0, i, 0, i).SetValue(t);
    }
    const QByteArray stream = streamOf(wb);
    const QList<Record> g = section(parse(stream), -1);
    bool whole = false;
    QCOMPARE(sharedStrings(g, &whole), texts);
    // No string header was split and every continuation began with option byte 1.
    QVERIFY(whole);
    int continues = 0;
    for (const Record& r : g) {
        // No record in the globals, SST or CONTINUE alike, holds more than 8224 bytes of data.
        QVERIFY(r.data.size() <= 8224);
        if (r.id == 0x003C)
            ++continues;
    }
    QVERIFY(continues >= 10);
    // EXTSST: the 1st and 9th strings; each position is a string header inside its record.
    const Record ext = withId(g, 0x00FF).first();
    // Nine strings with a bucket size of 8 give two buckets, for strings 0 and 8.
    QCOMPARE(ext.data.size(), 2 + 2 * 8);
    for (int b = 0; b < 2; ++b) {
        const quint32 pos = u32(ext.data, 2 + 8 * b);
        const quint16 offset = u16(ext.data, 6 + 8 * b);
        // The stored position is absolute and lands on the string's 16-bit length, followed by
        // option byte 1.
        QCOMPARE(int(u16(stream, int(pos))), lengths[b * 8]);
        QCOMPARE(quint8(stream[pos + 2]), quint8(1));
        // Going back by the in-record offset reaches the id of the record holding that header, SST
        // or CONTINUE.
        const quint16 recordId = u16(stream, int(pos - offset));
        QVERIFY(recordId == 0x00FC || recordId == 0x003C);
    }
}

void TestXlsRecords::manyStringsKeepExtSstSmall() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    const int n = 3000;
    for (int i = 0; i < n; ++i)
        s.AddRange(i % 10, i / 10, i % 10, i / 10).SetValue(QStringLiteral("文本%1").arg(i));
    const QByteArray stream = streamOf(wb);
    const QList<Record> g = section(parse(stream), -1);
    const Record ext = withId(g, 0x00FF).first();
    const int bucket = u16(ext.data, 0);
    const int buckets = (ext.data.size() - 2) / 8;
    // With 3000 strings and at most 128 buckets the bucket size must be at least 24; the test only
    // requires 8 or more.
    QVERIFY(bucket >= 8);
    QVERIFY(buckets <= 128);
    // One bucket per started group of bucket strings, that is, the count rounded up.
    QCOMPARE(buckets, (n + bucket - 1) / bucket);
    for (int b = 0; b < buckets; ++b) {
        const quint32 pos = u32(ext.data, 2 + 8 * b);
        const QString expected = QStringLiteral("文本%1").arg(b * bucket);
        QCOMPARE(int(u16(stream, int(pos))), expected.size());
        // The first character follows the 2-byte length and the option byte.
        QCOMPARE(QChar(u16(stream, int(pos) + 3)), QChar(u'文'));
    }
}

void TestXlsRecords::mergedAreasSpreadOverRecords() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    const int n = 2100;
    // Area i covers columns 0 to 1 and rows 2i to 2i + 1, so all 2100 areas stay merged.
    for (int i = 0; i < n; ++i)
        s.AddRange(0, 2 * i, 1, 2 * i + 1).SetValue(QString::number(i));
    const QList<Record> merged = withId(section(parse(streamOf(wb)), 0), 0x00E5);
    QCOMPARE(merged.size(), 3);
    // 1027 areas take 2 + 8 * 1027 = 8218 bytes; one more would need 8226, over the 8224-byte
    // limit.
    QCOMPARE(u16(merged[0].data, 0), quint16(1027));
    QCOMPARE(u16(merged[1].data, 0), quint16(1027));
    // The last record holds the remaining 2100 - 2054 = 46 areas.
    QCOMPARE(u16(merged[2].data, 0), quint16(n - 2054));
    QCOMPARE(merged[0].data.size(), 2 + 8 * 1027);
    // Range order continues across the records.
    QCOMPARE(u16(merged[1].data, 2), quint16(2 * 1027));
    // The last area written is area 2099, with first row 4198.
    QCOMPARE(u16(merged[2].data, 2 + 8 * (n - 2054 - 1)), quint16(2 * (n - 1)));
}

void TestXlsRecords::overlappingRangesNeverShareACell() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    s.AddRange(0, 0, 2, 1).SetValue(QStringLiteral("first"));  // A1:C2
    s.AddRange(1, 1, 3, 2).SetValue(QStringLiteral("second")); // B2:D3, overlaps B2:C2
    s.AddRange(5, 0, 6, 0).SetValue(QStringLiteral("third"));  // F1:G1, alone
    // F1 is already held by the third range, so this range writes nothing.
    s.AddRange(5, 0, 5, 0).SetValue(QStringLiteral("fourth")); // F1 again
    const QList<Record> sheet = section(parse(streamOf(wb)), 0);
    QSet<QPair<int, int>> seen;
    int lastRow = -1, lastColumn = -1;
    // Each cell may appear only once, and cells come row by row with columns ascending.
    for (const Cell& c : cells(sheet)) {
        QVERIFY2(!seen.contains({c.row, c.column}), "a cell written twice");
        seen.insert({c.row, c.column});
        if (c.row == lastRow)
            QVERIFY(c.column > lastColumn); // columns ascend within a row
        lastRow = c.row;
        lastColumn = c.column;
    }
    QCOMPARE(seen.size(), 6 + 4 + 2); // A1:C2, the free part of B2:D3 (D2, B3:D3), F1:G1
    const QList<Record> merged = withId(sheet, 0x00E5);
    QCOMPARE(merged.size(), 1);
    // Only the areas that kept all their cells stay merged: A1:C2 and F1:G1.
    QCOMPARE(merged[0].data, le16s({2, 0, 1, 0, 2, 0, 0, 5, 6}));
}

void TestXlsRecords::labelsPointAtTheirOwnTexts_data() {
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<bool>("columnsReversed");
    QTest::newRow("reading order") << false << false;
    QTest::newRow("last cell first") << true << true;
    QTest::newRow("rows in order, columns reversed") << false << true;
}

// Two sheets of texts, number-looking texts, empty texts and numbers, filled in different
// orders, with a merged area that gives up its first cell: the shared strings are the texts in the
// order the ranges were made, and every label shows the text given for its cell.
void TestXlsRecords::labelsPointAtTheirOwnTexts() {
    QFETCH(bool, reversed);
    QFETCH(bool, columnsReversed);
    constexpr int kRows = 5, kColumns = 4;
    // By n modulo 5: a number-looking text, which gives a NUMBER but keeps its string, an empty
    // text (BLANK, no string), a double (NUMBER, no string), and two kinds of plain text
    // (LABELSST).
    auto valueOf = [](int sheet, int row, int column) -> QVariant {
        const int n = sheet * 100 + row * kColumns + column;
        switch (n % 5) {
        case 0: return QString(QString::number(n) + QStringLiteral(".50"));
        case 1: return QString();
        case 2: return double(n);
        case 3: return QStringLiteral("格%1").arg(n);
        default: return QStringLiteral("cell %1 text").arg(n);
        }
    };
    TqelXLSWorkbook wb;
    QStringList expectedStrings;
    std::array<QHash<QPair<int, int>, QString>, 2> textAt;
    for (int k = 0; k < 2; ++k) {
        TqelXLSWorksheet& sheet = wb.AddSheet();
        // A merged area whose first cell an earlier range holds: it keeps its shared string
        // but shows no label.
        sheet.AddRange(1, 0, 1, 0).SetValue(QStringLiteral("先"));
        // Columns 1 to 2, rows 0 to 1; its first cell is held by the range above, so it is written
        // without a label and is not merged.
        sheet.AddRange(1, 0, 2, 1).SetValue(QStringLiteral("合并"));
        expectedStrings << QStringLiteral("先") << QStringLiteral("合并");
        // The label at row 0, column 1 belongs to the earlier range and shows "先".
        textAt[size_t(k)].insert({0, 1}, QStringLiteral("先"));
        for (int i = 0; i < kRows * kColumns; ++i) {
            // Either reading order or the last cell first, and within a row either ascending or
            // descending columns.
            const int at = reversed ? kRows * kColumns - 1 - i : i;
            const int row = 2 + at / kColumns;
            const int column = columnsReversed ? kColumns - 1 - at % kColumns : at % kColumns;
            const QVariant value = valueOf(k, row, column);
            sheet.AddRange(column, row, column, row).SetValue(value);
            // Every non-empty text is expected in the SST, number-looking ones included; only the
            // two plain kinds get a label in textAt.
            if (value.typeId() == QMetaType::QString && !value.toString().isEmpty()) {
                expectedStrings.append(value.toString());
                textAt[size_t(k)].insert({row, column}, value.toString());
            }
        }
    }
    const QList<Record> all = parse(streamOf(wb));
    bool whole = false;
    const QStringList strings = sharedStrings(section(all, -1), &whole);
    QCOMPARE(strings, expectedStrings);
    for (int k = 0; k < 2; ++k) {
        int labels = 0;
        for (const Record& r : withId(section(all, k), 0x00FD)) {
            const QPair<int, int> cell{u16(r.data, 0), u16(r.data, 2)};
            // A label whose index or cell has no expected text compares two empty strings, so a
            // label on a cell without text would only fail if it pointed at a real string.
            QCOMPARE(strings.value(int(u32(r.data, 6))), textAt[size_t(k)].value(cell));
            ++labels;
        }
        // Each sheet's 20 cells have consecutive n (8 to 27, then 108 to 127), so n modulo 5 is 3
        // or 4 eight times; add the label "先" for 9.
        QCOMPARE(labels, 2 * kRows * kColumns / 5 + 1);
        QVERIFY(withId(section(all, k), 0x00E5).isEmpty()); // the merged area gave up a cell
    }
}

void TestXlsRecords::longTitleFitsTheWriteAccessRecord() {
    TqelXLSWorkbook wb;
    wb.SetTitle(QString(60, QChar(u'题')));
    // Title() keeps all 60 characters; only the written record is cut.
    QCOMPARE(wb.Title().size(), 60);
    wb.AddSheet();
    const QByteArray d = withId(section(parse(streamOf(wb)), -1), 0x005C).first().data;
    QCOMPARE(d.size(), 112);
    // A 3-byte header plus 54 characters (108 bytes) is 111 bytes, which leaves one padding space
    // in the 112-byte record.
    QCOMPARE(int(u16(d, 0)), 54);
    QCOMPARE(QChar(u16(d, 3 + 2 * 53)), QChar(u'题'));
    QCOMPARE(d.mid(3 + 108), QByteArray(1, ' '));
}

void TestXlsRecords::pageSetupPageBreaksAndColumns() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    s.AddRange(0, 0, 0, 0).SetValue(QStringLiteral("a"));
    // Breaks are given out of order and must come out sorted.
    s.AddPageBreak(30);
    s.AddPageBreak(10);
    s.ColAt(4).SetWidth(5000);
    s.ColAt(1).SetWidth(300);
    TqelXLSPageSetup& ps = s.PageSetup();
    ps.landscape = true;
    ps.paperSize = 8;
    ps.firstPageNumber = 3;
    ps.blackAndWhite = true;
    ps.leftToRight = true;
    ps.headerCenter = QStringLiteral("页眉");
    ps.footerLeft = QStringLiteral("L");
    ps.footerRight = QStringLiteral("R");
    ps.printGridLines = true;
    ps.centerHorizontally = true;
    const QList<Record> sheet = section(parse(streamOf(wb)), 0);
    // Count 2, then per break the row, first column 0 and last column 255: row 10 first, then row
    // 30.
    QCOMPARE(withId(sheet, 0x001B).first().data, le16s({2, 10, 0, 255, 30, 0, 255}));
    const QList<Record> cols = withId(sheet, 0x007D);
    QCOMPARE(cols.size(), 2);
    // Column records come in column order, column 1 before column 4, each holding first and last
    // column, width and two zero words, then a zero byte.
    QCOMPARE(cols[0].data, le16s({1, 1, 300, 0, 0}) + QByteArray(1, '\0'));
    QCOMPARE(cols[1].data, le16s({4, 4, 5000, 0, 0}) + QByteArray(1, '\0'));
    // The header text is prefixed with "&C" for the centre section; the footer joins "&L" and "&R"
    // sections, six characters in all.
    QCOMPARE(withId(sheet, 0x0014).first().data, hex("04 00 01") + le16s({'&', 'C', u'页', u'眉'}));
    QCOMPARE(withId(sheet, 0x0015).first().data,
             hex("06 00 01") + le16s({'&', 'L', 'L', '&', 'R', 'R'}));
    QCOMPARE(withId(sheet, 0x002B).first().data, hex("01 00"));
    QCOMPARE(withId(sheet, 0x002A).first().data, hex("00 00"));
    QCOMPARE(withId(sheet, 0x0083).first().data, hex("01 00"));
    const QByteArray setup = withId(sheet, 0x00A1).first().data;
    QCOMPARE(setup.size(), 34);
    QCOMPARE(u16(setup, 0), quint16(8));
    QCOMPARE(u16(setup, 4), quint16(3));
    QCOMPARE(u16(setup, 10), quint16(0x0001 | 0x0008 | 0x0080)); // landscape: no 0x0002
    // DIMENSIONS covers the columns too.
    QCOMPARE(withId(sheet, 0x0200).first().data, hex("00 00 00 00 01 00 00 00 00 00 05 00 00 00"));
}

void TestXlsRecords::picturesAndLongRecordFraming() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    s.AddRange(0, 0, 0, 0).SetValue(QStringLiteral("图"));
    QImage picture(120, 50, QImage::Format_RGB32); // 120 * 3 = 360 bytes a row, 18000 in all
    picture.fill(QColor(10, 20, 30));
    // Columns 1 to 4 and rows 2 to 6 appear as the anchor words of the OBJ record.
    TqelImage& im = s.AddImage(1, 2, 4, 6, &picture, true);
    im.lineColor = 0x123456;
    const QList<Record> all = parse(streamOf(wb));
    const QList<Record> sheet = section(all, 0);
    int i = 0;
    // Finds the picture's OBJ record, 0x005D; the sheet must contain one.
    while (sheet[i].id != 0x005D)
        ++i;
    const QByteArray obj = sheet[i].data;
    QCOMPARE(obj.size(), 60);
    QCOMPARE(obj.left(34), hex("01 00 00 00 08 00 01 00 14 06") +
                               le16s({1, 0, 2, 0, 4, 0, 6, 0, 0}) + QByteArray(6, '\0'));
    // Background and foreground white (9), line colour: the first free entry (24).
    QCOMPARE(obj.mid(34, 8), hex("09 09 01 00 18 00 00 00"));
    QCOMPARE(obj.mid(42), hex("00 00 02 00") + QByteArray(14, '\0'));
    // IMDATA, cut into 8224-byte pieces.
    QCOMPARE(sheet[i + 1].id, quint16(0x007F));
    QByteArray imdata = sheet[i + 1].data;
    // The picture data fills its first 0x007F record to the 8224-byte limit and goes on in
    // CONTINUE records.
    QCOMPARE(imdata.size(), 8224);
    int k = i + 2;
    while (sheet[k].id == 0x003C) {
        QVERIFY(sheet[k].data.size() <= 8224);
        imdata += sheet[k++].data;
    }
    // The picture's records end right before 0x023E.
    QCOMPARE(sheet[k].id, quint16(0x023E));
    QCOMPARE(u16(imdata, 0), quint16(2));
    QCOMPARE(u16(imdata, 2), quint16(1));
    const QByteArray emf = imdata.mid(8);
    // After an 8-byte header comes the EMF, whose length is the 32-bit word at offset 4.
    QCOMPARE(qsizetype(u32(imdata, 4)), emf.size());
    QCOMPARE(u32(emf, 0), 1u);           // EMR_HEADER
    QCOMPARE(u32(emf, 40), 0x464D4520u); // " EMF"
    QCOMPARE(qsizetype(u32(emf, 48)), emf.size());
    // Bounds are inclusive, so 120 by 50 pixels give right 119 and bottom 49.
    QCOMPARE(u32(emf, 16), 119u); // bounds right
    QCOMPARE(u32(emf, 20), 49u);  // bounds bottom
    QCOMPARE(u32(emf, 88), 81u);  // EMR_STRETCHDIBITS
    const int bits = 88 + 120;
    // QColor(10, 20, 30) appears as bytes 30, 20, 10, blue first.
    QCOMPARE(QByteArray(emf.mid(bits, 3)), QByteArray("\x1E\x14\x0A", 3)); // blue, green, red
    // The closing EMF record takes the last 20 bytes.
    QCOMPARE(u32(emf, emf.size() - 20), 14u);                              // EMR_EOF
    // The line colour 0x123456 is new, so a PALETTE record is written.
    QCOMPARE(withId(section(all, -1), 0x0092).size(), 1);
}

void TestXlsRecords::pageBreaksStayWithinTheFormat() {
    TqelXLSWorkbook wb;
    TqelXLSWorksheet& s = wb.AddSheet();
    // One range spanning every row from 0 to 65535, so each break row below 65536 lies within the
    // used rows.
    s.AddRange(0, 0, 0, 65535).SetValue(QStringLiteral("tall"));
    // Added from the bottom up; one more than a sheet can hold, plus one below the last row.
    s.AddPageBreak(65536);
    // 1100 breaks at rows 55000 down to 50, added in descending order.
    for (int i = 1100; i >= 1; --i)
        s.AddPageBreak(i * 50);
    const QList<Record> sheet = section(parse(streamOf(wb)), 0);
    const QByteArray d = withId(sheet, 0x001B).first().data;
    // The written count is capped at MaxPageBreaks; the row 65536 is not written.
    QCOMPARE(int(u16(d, 0)), TqelExcelWriter::MaxPageBreaks);
    QCOMPARE(d.size(), 2 + 6 * TqelExcelWriter::MaxPageBreaks);
    for (int i = 0; i < TqelExcelWriter::MaxPageBreaks; ++i)
        QCOMPARE(int(u16(d, 2 + 6 * i)), (i + 1) * 50); // ascending, the first ones kept
}

void TestXlsRecords::refusedWritesAreErrors() {
    TqelXLSWorkbook wb;
    wb.AddSheet().AddRange(0, 0, 0, 0).SetValue(QStringLiteral("x"));
    QByteArray bytes;
    // A buffer opened read-only makes every write fail.
    QBuffer readOnly(&bytes);
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    // The failed write must surface as a kestrane::Error exception rather than a silently short
    // stream.
    QVERIFY_THROWS_EXCEPTION(kestrane::Error, TqelExcelWriter().WriteStream(wb, readOnly));
}

// Builds a main on QCoreApplication that runs every slot of the test class.
QTEST_GUILESS_MAIN(TestXlsRecords)
#include "TestXlsRecords.moc"
