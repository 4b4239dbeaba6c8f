// Data packets: round trips of every field type, and damaged packets that must be refused with
// a message saying where, never crash and never allocate beyond what the bytes justify.
#include "SampleTables.h"
#include "common/Error.h"
#include "data/DataPacket.h"

#include <QtTest>

using namespace kestrane;

namespace {

// Little-endian builder for hand-made packets, following the documented layout.
struct Bytes {
    // The bytes built so far; every helper appends to this array and returns the builder, so calls
    // chain into one packet.
    QByteArray b;
    Bytes& raw(const char* s, int n) {
        b.append(s, n);
        return *this;
    }
    Bytes& u8(uint8_t v) {
        b.append(char(v));
        return *this;
    }
    // Each wider writer emits its low half first, so u16(0x1234) appends 0x34 then 0x12, giving
    // little-endian bytes whatever the host order.
    Bytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    Bytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    Bytes& u64(uint64_t v) { return u32(uint32_t(v)).u32(uint32_t(v >> 32)); }
    // A text is its length in UTF-16 code units as a u32, then each unit as a u16, with no
    // terminator: "ab" becomes 02 00 00 00 61 00 62 00.
    Bytes& text(const QString& s) {
        u32(uint32_t(s.size()));
        for (QChar c : s)
            u16(c.unicode());
        return *this;
    }
    // A dictionary: the count of texts and of their code units, where each ends, the units.
    Bytes& texts(const QStringList& list) {
        // The second count is the code units of all texts joined, so {"ab", "c"} writes 2, 3, then
        // the ends 2 and 3, then the units a, b, c.
        u32(uint32_t(list.size())).u32(uint32_t(list.join(QString()).size()));
        uint32_t end = 0;
        for (const QString& s : list)
            u32(end += uint32_t(s.size()));
        for (const QString& s : list) {
            for (QChar c : s)
                u16(c.unicode());
        }
        return *this;
    }
    Bytes& header(uint32_t fields, uint32_t rows) {
        // The header is 16 bytes: the four-byte magic, version 2, packet flags 0, the field count
        // and the row count. The first field definition therefore starts at byte 16, the offset
        // the damaged-packet messages name.
        return raw("KDPK", 4).u16(2).u16(0).u32(fields).u32(rows);
    }
    Bytes& field(const QString& name, FieldType type, uint8_t flags = 1) {
        // With the name "f" a definition is 6 + 4 + 1 + 1 + 4 + 4 + 4 = 24 bytes. After the
        // header, its type byte is at 26, its flags at 27, the first u32 at 28, and the column
        // data starts at byte 40.
        return text(name).text(QString()).u8(uint8_t(type)).u8(flags).u32(0).u32(0).text(QString());
    }
};

// Compares the null state of each cell as well as its value, so a cell decoded as a non-null value
// that merely compares equal is still caught.
void compareTables(const Table& a, const Table& b) {
    QCOMPARE(b.fields(), a.fields());
    QCOMPARE(b.rowCount(), a.rowCount());
    for (qsizetype r = 0; r < a.rowCount(); ++r) {
        for (int c = 0; c < a.columnCount(); ++c) {
            QCOMPARE(b.isNull(r, c), a.isNull(r, c));
            QCOMPARE(b.value(r, c), a.value(r, c));
        }
    }
}

} // namespace

class TestDataPacket : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripOfEveryType() {
        // The checks at the end read the fifth, sixth and eighth entries of these field tuples
        // back as visible, tag and calculated.
        Table t({{"f_Text", "文本", FieldType::String, 20, true, 3, ""},
                 {"f_Int", "", FieldType::Integer, 0, false, -7, "0"},
                 {"f_Float", "金额", FieldType::Float, 0, true, 0, "####0.00"},
                 {"f_Bool", "", FieldType::Boolean},
                 {"f_Date", "", FieldType::Date},
                 {"f_Time", "", FieldType::DateTime},
                 {"f_Memo", "备注", FieldType::Memo, 0, true, 0, "", true}});
        // A default QVariant is how appendRow is told a cell is null.
        const QVariant null;
        // Row 0 holds extremes: INT64_MIN, a time with milliseconds, and CR LF inside the memo.
        t.appendRow({"总店一部", qlonglong(INT64_MIN), 1234.5, true, QDate(2005, 1, 31),
                     QDateTime(QDate(2005, 1, 31), QTime(23, 59, 58, 7)), "第一行\r\n第二行"});
        // Row 1 is null in every column.
        t.appendRow({null, null, null, null, null, null, null});
        t.appendRow({"", qlonglong(INT64_MAX), -0.001, false, QDate(1900, 1, 1),
                     QDateTime(QDate(1970, 1, 1), QTime(0, 0)), QString(3000, u'长')});
        // Row 3 holds infinity, the date 9999-12-31 and a character outside the BMP, which takes
        // two UTF-16 code units.
        t.appendRow({"it's \"quoted\"", 0, std::numeric_limits<double>::infinity(), null,
                     QDate(9999, 12, 31), null, "𠀀 surrogate pair"});
        // Null cells that held a value before.
        const qsizetype last = t.appendRow({"旧文本", 5, 1.5, true, QDate(2000, 1, 1)});
        // The last row first holds values and is then set to null, so the round trip must keep the
        // null and not the former value.
        for (int c = 0; c < 5; ++c)
            t.setNull(last, c);
        const Table back = decodePacket(encodePacket(t));
        compareTables(t, back);
        // The row list gives both order and selection: the decoded row 0 is source row 4 and
        // decoded row 1 is source row 0.
        const Table chosen = decodePacket(encodePacket(t, {4, 0}));
        QCOMPARE(chosen.rowCount(), 2);
        for (int c = 0; c < t.columnCount(); ++c) {
            QCOMPARE(chosen.value(0, c), t.value(4, c));
            QCOMPARE(chosen.value(1, c), t.value(0, c));
        }
        // The empty text stays an empty text, not a null.
        QVERIFY(!back.isNull(2, 0));
        QCOMPARE(back.fields()[6].calculated, true);
        QCOMPARE(back.fields()[1].visible, false);
        QCOMPARE(back.fields()[1].tag, -7);
    }

    void roundTripOfSelectedRowsAndEmptyTables() {
        const Table t = testing::sampleTable();
        // Row 0 appears twice and the order is not ascending, so the packet holds four rows in
        // exactly this order.
        const std::vector<uint32_t> rows{4, 0, 3, 0};
        const Table back = decodePacket(encodePacket(t, rows));
        QCOMPARE(back.rowCount(), 4);
        for (int i = 0; i < 4; ++i) {
            for (int c = 0; c < t.columnCount(); ++c)
                QCOMPARE(back.value(i, c), t.value(rows[std::size_t(i)], c));
        }
        // Only the texts the chosen rows use travel.
        QCOMPARE(back.dictionary(1).size(), 2u);
        // A row index beyond the table makes encodePacket throw an Error instead of writing a
        // packet.
        QVERIFY_THROWS_EXCEPTION(Error, encodePacket(t, {99}));

        // A table with fields but no rows, and then one with neither, must both survive the round
        // trip.
        const Table empty(t.fields());
        compareTables(empty, decodePacket(encodePacket(empty)));
        compareTables(Table(), decodePacket(encodePacket(Table())));
    }

    void wideDictionariesUseWiderCodes() {
        Table t({{"f_Code", "", FieldType::String}});
        // The 70000 rows hold 66000 distinct texts, more than the 65536 values a two-byte code can
        // tell apart.
        for (int i = 0; i < 70000; ++i)
            t.appendRow({QString::number(i % 66000)});
        const Table back = decodePacket(encodePacket(t));
        QCOMPARE(back.rowCount(), t.rowCount());
        // Row 65999 holds the largest text; row 69999 wraps around to "3999".
        QCOMPARE(back.text(65999, 0), u"65999");
        QCOMPARE(back.text(69999, 0), QString::number(69999 % 66000));
    }

    void travelsInAVariant() {
        const Table t = testing::sampleTable();
        // decodePacket also accepts the packet wrapped in a QVariant. A QVariant holding a string,
        // even the magic, or holding nothing is refused with an Error.
        const QVariant v(encodePacket(t));
        compareTables(t, decodePacket(v));
        QVERIFY_THROWS_EXCEPTION(Error, decodePacket(QVariant(QStringLiteral("KDPK"))));
        QVERIFY_THROWS_EXCEPTION(Error, decodePacket(QVariant()));
    }

    // A packet made by hand from the documented layout reads as documented.
    void readsTheDocumentedLayout() {
        Bytes p;
        p.header(2, 3);
        p.field("f_zymc", FieldType::String).field("f_n", FieldType::Integer);
        // One bitmap byte covers the three rows. Bit 1 set makes row 1 null; 0b010 is 2.
        p.u8(0b010);                                 // row 1 of f_zymc is null
        p.u32(2).u32(5).u32(2).u32(5);               // 2 texts of 5 units, ending at 2 and 5
        p.u16(u'张').u16(u'三').raw("a\0b\0c\0", 6); // "张三", "abc"
        // Code width 1, then one code per row: row 0 gets code 1 ("abc"), row 2 gets code 0
        // ("张三"), and null row 1 carries 9.
        p.u8(1).u8(1).u8(9).u8(0);                   // codes, width 1; a null row's is ignored
        p.u8(0);                                     // no nulls in f_n
        // Integer values take eight bytes each; -6 is written as its two's complement.
        p.u64(5).u64(uint64_t(-6)).u64(7);
        const Table t = decodePacket(QByteArrayView(p.b));
        QCOMPARE(t.rowCount(), 3);
        QCOMPARE(t.text(0, 0), u"abc");
        QVERIFY(t.isNull(1, 0));
        // Whoever walks the codes (filter, sort) still finds a text behind every one.
        QVERIFY(t.codes(0)[1] < t.dictionary(0).size());
        QCOMPARE(t.text(2, 0), u"张三");
        QCOMPARE(t.integer(1, 1), -6);
    }

    void damagedPacketsAreRefusedWithTheirOffset_data() {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QString>("message");
        // Builds a packet by running the given filler on a fresh builder.
        auto one = [](auto fill) {
            Bytes p;
            fill(p);
            return p.b;
        };
        QTest::newRow("empty") << QByteArray() << "byte 0: 0 bytes are too short";
        QTest::newRow("wrong magic") << QByteArray("XXXX\1\0\0\0") << "byte 0: not a data packet";
        QTest::newRow("future version")
            << one([](Bytes& p) { p.raw("KDPK", 4).u16(3).u16(0).u32(0).u32(0); })
            << "byte 4: format version 3 is not supported";
        QTest::newRow("former version")
            << one([](Bytes& p) { p.raw("KDPK", 4).u16(1).u16(0).u32(0).u32(0); })
            << "byte 4: format version 1 is not supported (expected 2)";
        QTest::newRow("unknown flags")
            << one([](Bytes& p) { p.raw("KDPK", 4).u16(2).u16(8).u32(0).u32(0); })
            << "byte 6: unknown packet flags";
        // After the magic, version and flags (byte 8) only the two bytes of u16(1) remain, too few
        // for the four-byte field count.
        QTest::newRow("header cut") << one([](Bytes& p) { p.raw("KDPK", 4).u16(2).u16(0).u16(1); })
                                    << "byte 8: field count needs 4 bytes but 2 remain";
        // 5000 fields is refused at the count itself, byte 8. The 100 fields of a later row pass
        // that check and fail only at byte 16, where their definitions are missing.
        QTest::newRow("too many fields")
            << one([](Bytes& p) { p.header(5000, 0); }) << "byte 8: 5000 fields";
        QTest::newRow("rows without fields")
            << one([](Bytes& p) { p.header(0, 10); }) << "byte 12: 10 rows but no fields";
        // 0x7fffffff rows pass the int32 check but are refused at byte 40, where the column would
        // need far more bytes than remain, before anything is sized by the count. One more row,
        // 0x80000000, is refused at the count, byte 12.
        QTest::newRow("huge row count")
            << one([](Bytes& p) { p.header(1, 0x7fffffff).field("f", FieldType::Float); })
            << "byte 40: 2147483647 rows of 1 fields need at least";
        QTest::newRow("row count above int32")
            << one([](Bytes& p) { p.header(1, 0x80000000u).field("f", FieldType::Float); })
            << "byte 12: 2147483648 rows";
        QTest::newRow("field count beyond the bytes")
            << one([](Bytes& p) { p.header(100, 0); }) << "byte 16: 100 field definitions";
        QTest::newRow("name longer than the packet") << one([](Bytes& p) {
            // The name claims 60000 units, 120000 bytes, but only 20 bytes follow: 2 for 'a' and
            // 18 more.
            p.header(1, 0).u32(60000).u16('a').raw("123456789012345678", 18);
        }) << "byte 16: field name of 60000 code units needs 120000 bytes but 20 remain";
        QTest::newRow("empty field name")
            << one([](Bytes& p) { p.header(1, 0).field("", FieldType::String); })
            << "byte 16: field 1 has an empty name";
        QTest::newRow("unknown type")
            << one([](Bytes& p) { p.header(1, 0).field("f", FieldType(9)); })
            << "byte 26: field 1 (f) has unknown type 9";
        QTest::newRow("unknown field flags")
            << one([](Bytes& p) { p.header(1, 0).field("f", FieldType::String, 0x81); })
            << "byte 27: field 1 (f) has unknown flags 0x81";
        QTest::newRow("negative size") << one([](Bytes& p) {
            // The size -3 is written as the u32 0xFFFFFFFD and must be read back as signed to be
            // refused.
            p.header(1, 0).text("f").text("").u8(1).u8(1).u32(uint32_t(-3)).u32(0).text("");
        }) << "byte 28: field 1 (f) has negative size -3";
        QTest::newRow("values cut") << one([](Bytes& p) {
            // The bitmap byte is at 40 and the values start at 41. Three Integer rows need 3 * 8 =
            // 24 bytes, but two u64 give 16.
            p.header(1, 3).field("f", FieldType::Integer).u8(0).u64(1).u64(2);
        }) << "byte 41: values of field f of 3 rows needs 24 bytes but 16 remain";
        QTest::newRow("null bits beyond the last row") << one([](Bytes& p) {
            // With two rows only bits 0 and 1 are used; 0x04 sets bit 2.
            p.header(1, 2).field("f", FieldType::Boolean).u8(0x04).u8(0).u8(1);
        }) << "byte 40: null bitmap of field f has bits set beyond the last row";
        QTest::newRow("boolean not 0 or 1") << one([](Bytes& p) {
            // The bitmap is at 40, so row 1's boolean is at 41 and row 2's 7 is at 42; the message
            // counts rows from 1.
            p.header(1, 2).field("f", FieldType::Boolean).u8(0).u8(1).u8(7);
        }) << "byte 42: boolean of field f in row 2 is 7";
        // A text column starts at byte 40: its bitmap, then the counts of texts (41) and of
        // code units (45), the ends of the texts (49, ...), the units, the code width, the codes.
        auto textColumn = [](uint32_t rows, auto dictionary) {
            Bytes p;
            p.header(1, rows).field("f", FieldType::String).u8(0);
            dictionary(p);
            return p;
        };
        QTest::newRow("dictionary larger than the packet")
            << textColumn(1, [](Bytes& p) { p.u32(1000000).u32(0).u8(1).u8(0); }).b
            << "byte 41: 1000000 distinct texts of field f of 0 code units need 4000000 bytes";
        QTest::newRow("code units beyond the packet")
            << textColumn(1, [](Bytes& p) { p.u32(1).u32(1000).u32(1000).u16('a').u8(1).u8(0); }).b
            << "byte 41: 1 distinct texts of field f of 1000 code units need 2004 bytes but 8";
        QTest::newRow("text ends before the text ahead of it")
            << textColumn(1, [](Bytes& p) { p.u32(2).u32(2).u32(2).u32(1).u16('a').u16('b'); }).b
            << "byte 53: text 2 of field f ends at code unit 1, before the text ahead of it";
        QTest::newRow("text ends beyond the code units")
            << textColumn(1, [](Bytes& p) { p.u32(1).u32(1).u32(5).u16('a').u8(1).u8(0); }).b
            << "byte 49: text 1 of field f ends at code unit 5, beyond the 1 code units";
        QTest::newRow("texts end short of the code units")
            << textColumn(1, [](Bytes& p) { p.u32(1).u32(2).u32(1).u16('a').u16('b'); }).b
            << "byte 49: the texts of field f end at code unit 1, not at the 2 code units";
        QTest::newRow("bad code width")
            << textColumn(1, [](Bytes& p) { p.texts({"a"}).u8(3).u8(0); }).b
            << "byte 55: code width of field f is 3";
        QTest::newRow("codes cut")
            << textColumn(3, [](Bytes& p) { p.texts({"a"}).u8(2).u16(0).u16(0); }).b
            << "byte 56: text codes of field f of 3 rows needs 6 bytes but 4 remain";
        QTest::newRow("code beyond the dictionary")
            << textColumn(2, [](Bytes& p) { p.texts({"a"}).u8(1).u8(0).u8(1); }).b
            << "byte 57: text code 1 of field f in row 2 is not below the 1 distinct texts";
        QTest::newRow("trailing bytes") << one([](Bytes& p) {
            // One Boolean row ends at 41 (bitmap 40, value 41), leaving the extra byte at 42.
            p.header(1, 1).field("f", FieldType::Boolean).u8(0).u8(1).u8(0xEE);
        }) << "byte 42: 1 bytes follow the last column";
    }

    void damagedPacketsAreRefusedWithTheirOffset() {
        QFETCH(QByteArray, packet);
        QFETCH(QString, message);
        try {
            decodePacket(QByteArrayView(packet));
            QFAIL("a damaged packet was accepted");
        } catch (const Error& e) {
            // The message need only contain the expected part; the prefix is checked separately.
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            QVERIFY(e.message().startsWith(u"data packet, byte "));
        }
    }

    // Every cut of a real packet, and every single flipped byte, is either refused with an
    // Error or (for flips inside values) read as another valid packet; nothing else happens.
    void everyCutAndEveryFlipIsHandled() {
        // Every strict prefix of a valid packet, down to zero bytes, must throw an Error.
        const QByteArray good = encodePacket(testing::sampleTable());
        for (qsizetype n = 0; n < good.size(); ++n)
            QVERIFY_THROWS_EXCEPTION(Error, decodePacket(QByteArrayView(good.left(n))));
        int refused = 0;
        for (qsizetype i = 0; i < good.size(); ++i) {
            QByteArray bad = good;
            // XOR with 0xA5 changes four of the eight bits, so each byte always differs from the
            // original.
            bad[i] = char(bad[i] ^ 0xA5);
            try {
                const Table t = decodePacket(QByteArrayView(bad));
                // Whatever was read must be readable cell by cell.
                for (qsizetype r = 0; r < t.rowCount(); ++r) {
                    for (int c = 0; c < t.columnCount(); ++c)
                        (void)t.displayText(r, c);
                }
            } catch (const Error&) {
                ++refused;
            }
        }
        // At least one flip must be refused; flips in the magic, for example, cannot decode.
        QVERIFY(refused > 0);
    }
};

QTEST_GUILESS_MAIN(TestDataPacket)
#include "TestDataPacket.moc"
